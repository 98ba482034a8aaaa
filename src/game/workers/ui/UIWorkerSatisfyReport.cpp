/*
 * Shows the daily satisfaction report: OnLoad builds the chart part, OnRefresh hands it the
 * history and lays out the reward cells, and OnHidden passes the reading on to the model.
 */
#include "game/workers/ui/UIWorkerSatisfyReport.h"

#include "core/time/TimeUtil.h"
#include "engine/scene/Node.h"
#include "game/city/worker/CityWorkerModel.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "game/workers/ui/UISatisfactionRecord.h"
#include "protocol/messages/city.h"
#include "ui/UIHelper.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame {

UIWorkerSatisfyReport::UIWorkerSatisfyReport()
{
    m_WndType = WndType::PopUp;
}

void UIWorkerSatisfyReport::OnLoad()
{
    V->OnCloseBtnClick = {this, &UIWorkerSatisfyReport::Close};
    V->OnBtnConfirmClick = {this, &UIWorkerSatisfyReport::Close};
    // OnRefresh uses m_Record without a check, so it has to exist before the first refresh.
    m_Record = New<UISatisfactionRecord>(V->GoRecord);
}

void UIWorkerSatisfyReport::Close()
{
    UI::WndMgr::Hide(Name);
}

void UIWorkerSatisfyReport::OnRefresh()
{
    const Ptr<UIWorkerSatisfyReportData> data = GetData();
    if (!data || !data->Report) {
        return;
    }
    // A reference, not a copy: Refresh sorts this list by time, so the message itself is
    // reordered.
    std::vector<Ptr<cspb::DissatisfactionHistory>>& history = data->Report->history;
    // front() on an empty vector is undefined, hence the 0. The day comes from the first record as
    // received, before the sort.
    const std::int64_t dayTs = history.empty() ? 0 : TimeUtil::GetUTC0ByTimeStamp(history.front()->time);
    m_Record->Refresh(history, dayTs, true);
    UIHelper::SetItemList(data->Report->rewards, V->GoRewardItem, m_Rewards,
                          [](const Ref<Node>& cell, const Ptr<cspb::IDVal>& reward) {
                              if (const Ref<UIItemComponent> item = cell->GetComponent<UIItemComponent>()) {
                                  item->SetItem(reward->id, reward->val);
                              }
                          });
}

void UIWorkerSatisfyReport::OnHidden()
{
    // Sent on every hide, even when OnRefresh returned early without a report.
    City::CityWorkerModel::I().RequestReadDailyReport();
}

} // namespace Q7::ScriptGame
