/*
 * Lists the satisfaction levels with their ranges and rewards and lights the one the city has
 * reached. OnRefresh turns the model's dissatisfaction into a satisfaction value, looks up its
 * level row, and then fills a list of levels whose callback fills a nested list of rewards.
 */
#include "game/workers/ui/UIWorkerSatisfyReward.h"

#include "base/text/Format.h"
#include "config/tables/common.h"
#include "config/tables/workers.h"
#include "core/resource/DisplayKeyExtension.h"
#include "engine/scene/Node.h"
#include "game/city/worker/CityWorkerModel.h"
#include "game/workers/WorkerUtil.h"
#include "game/workers/ui/SatisfactionDisplay.h"
#include "protocol/messages/city.h"
#include "ui/UIHelper.h"
#include "ui/widgets/images/QELImage.h"

namespace Q7::ScriptGame {

namespace WorkerUtil = Worker::WorkerUtil;

UIWorkerSatisfyReward::UIWorkerSatisfyReward()
{
    m_WndType = WndType::PopUp;
}

void UIWorkerSatisfyReward::OnLoad()
{
    V->OnCloseBtnClick = {this, &UIWorkerSatisfyReward::OnCloseClickSelf};
}

void UIWorkerSatisfyReward::OnRefresh()
{
    // Without the worker system information the city counts as content.
    const Ptr<cspb::WorkerSysInfo>& info = City::CityWorkerModel::I().GetSysInfo();
    const std::int32_t satisfaction =
        DayBestSatisfaction(WorkerUtil::ToSatisfaction(info ? info->DissatisfactionVal : 0));
    const Ptr<XCfg::WorkerSatisfaction> best = WorkerUtil::GetWorkerSatisfactionCfg(satisfaction);
    const auto& levels = WorkerUtil::SortedWorkerSatisfactionCfg();
    UIHelper::SetItemList(
        levels, V->GoLevelItem, m_Levels,
        [this, &best](const Ref<Node>& item, int index, const Ptr<XCfg::WorkerSatisfaction>& level) {
            if (const Ref<Node> light = item->Find("Light")) {
                // Rows are matched by Id, not by pointer. If no row fits the value, best is null
                // and the lights are switched off.
                light->SetActive(best && level->Id == best->Id);
            }
            if (const Ref<Node> icon = item->Find("Icon")) {
                UIHelper::SetImage(icon->GetComponent<QELImage>(), ToDisplayKeyAssetPath(level->Icon));
            }
            // Left and Right count hundredths of a percent: 8000 and 10000 read as 80-100%.
            UIHelper::SetText(item, "Text", Format("{0}-{1}%", level->Left / 100, level->Right / 100));
            // Each level keeps its own reward cells. The vector must grow before the reference
            // below is taken, since a resize can move the inner vectors.
            if (m_LevelRewards.size() <= static_cast<std::size_t>(index)) {
                m_LevelRewards.resize(static_cast<std::size_t>(index) + 1);
            }
            UIHelper::SetItemList(DropContent(level->RewardId), item->Find("Rewards/Item"),
                                  m_LevelRewards[static_cast<std::size_t>(index)], &FillRewardCell, true);
        });
}

} // namespace Q7::ScriptGame
