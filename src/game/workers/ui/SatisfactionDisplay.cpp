/*
 * Small helpers that turn worker satisfaction and drop data into what the report windows show.
 */
#include "game/workers/ui/SatisfactionDisplay.h"

#include "base/text/Format.h"
#include "config/tables/assets.h"
#include "engine/scene/Node.h"
#include "game/city/worker/CityWorkerModel.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "game/workers/WorkerUtil.h"
#include "protocol/messages/city.h"

namespace Q7::ScriptGame {

std::string SatisfactionPercent(std::int32_t satisfaction)
{
    // Integer division drops the fraction, so 8899 gives "88%" and not "89%".
    return Format("{0}%", satisfaction / 100);
}

std::int32_t DayBestSatisfaction(std::int32_t current)
{
    const Ptr<cspb::DissatisfactionHistory>& best = City::CityWorkerModel::I().DailyBestDissatisfaction;
    // A record whose time is 0 counts as none. The record holds dissatisfaction, so it is
    // converted first.
    return best && best->time != 0 ? Worker::WorkerUtil::ToSatisfaction(best->val) : current;
}

std::vector<XCfg::DropItem> DropContent(std::int64_t dropId)
{
    XCfg::DropAsset::Container& drops = XCfg::DropAsset::I();
    // Looked up only once the table is known to hold the id; the caller gets its own copy.
    return drops.Contains(dropId) ? drops.Get(dropId)->Content : std::vector<XCfg::DropItem>();
}

void FillRewardCell(const Ref<Node>& cell, const XCfg::DropItem& item)
{
    // A cell without the component is left as it is.
    if (const Ref<UIItemComponent> component = cell->GetComponent<UIItemComponent>()) {
        component->SetItem(item.Id, item.Num);
    }
}

} // namespace Q7::ScriptGame
