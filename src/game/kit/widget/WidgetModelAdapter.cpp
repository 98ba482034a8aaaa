/*
 * Answers the bubbles' polling with live values from the queue, canteen, gather and storm
 * managers, so the model structs hold no state of their own. Gathering is the exception: between
 * Init and DeInit the adapter listens for group events and keeps each group's start time.
 * GatherGroupBubbleModelStruct then asks the adapter singleton for the time gathered, which is
 * worked out at the moment of the call.
 */
#include "game/kit/widget/WidgetModelAdapter.h"

#include "config/tables/buildings.h"
#include "core/events/EventMgr.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/RCityEntity.h"
#include "game/city/gather/CityGatherMgr.h"
#include "game/management/CityCanteenMgr.h"
#include "game/storm/RepairSystem.h"
#include "game/storm/StormGamePlayModule.h"
#include "game/storm/StormGameUtil.h"
#include "game/workers/queue/PlayerQueueMgr.h"
#include "game/workers/queue/PlayerQueueUtil.h"
#include "net/time/GameTime.h"
#include "protocol/messages/queue.h"

#include <cmath>

namespace Q7::ScriptGame {

void WidgetModelAdapter::Init()
{
    m_GatherStartTime.clear();
    m_GatherCurProgress.clear();
    EventMgr::I().RegisterEvent(this, &WidgetModelAdapter::OnGatherGroupStateUpdate);
}

void WidgetModelAdapter::DeInit()
{
    EventMgr::I().UnregisterEvent(this);
    m_GatherStartTime.clear();
    m_GatherCurProgress.clear();
}

void WidgetModelAdapter::OnGatherGroupStateUpdate(const TEventGatherGroupStateUpdate& event)
{
    // A stop is stored as 0 and not erased, so GatherProgress can tell a paused group, which keeps
    // its last value, from one without any event, which reads 0.
    m_GatherStartTime[event.GroupId] = event.StartTime;
}

std::int64_t WidgetModelAdapter::GatherProgress(std::int64_t groupId)
{
    const auto start = m_GatherStartTime.find(groupId);
    if (start == m_GatherStartTime.end()) {
        return 0;
    }
    // The entry is made as 0 on first use. With a start of 5000 and a server time of 8000 it
    // becomes 3000; once the start turns 0, that 3000 stays. The kept value is the one from the
    // last call made while gathering, not from the moment of the stop.
    std::int64_t& progress = m_GatherCurProgress[groupId];
    if (start->second != 0) {
        progress = GameTime::I().Time() - start->second;
    }
    return progress;
}

std::int64_t BuildUpgradeModelStruct::RemainSeconds(std::int64_t remainMs)
{
    // Rounding up keeps a begun second on show: 1200 ms gives 2 and 1 ms gives 1. An overdue -2500
    // ms gives -2, which the next line turns into 0.
    const auto seconds = static_cast<std::int64_t>(std::ceil(static_cast<float>(remainMs) * 0.001f));
    return seconds < 0 ? 0 : seconds;
}

namespace {

Ptr<cspb::PlayerQueue> BuildQueueOf(std::int64_t buildingId)
{
    return Queue::PlayerQueueMgr::I().GetQueueByTypeAndUser(XCfg::QueueType::I().Build(), buildingId);
}

} // namespace

float BuildUpgradeModelStruct::GetCurrentProgressValue(std::int64_t targetId) const
{
    const Ptr<cspb::PlayerQueue> queue = BuildQueueOf(targetId);
    // A queue from 10000 to 70000, seen at 25000, gives 15000 against a maximum of 60000. Nothing
    // is clamped here, so a queue that outlives its end time reads above the maximum.
    return queue ? static_cast<float>(GameTime::I().Time() - queue->userStartTs) : 0;
}

float BuildUpgradeModelStruct::GetMaxProgressValue(std::int64_t targetId) const
{
    const Ptr<cspb::PlayerQueue> queue = BuildQueueOf(targetId);
    return queue ? static_cast<float>(queue->userEndTs - queue->userStartTs) : 0;
}

std::int64_t BuildUpgradeModelStruct::GetNum(std::int64_t targetId) const
{
    const Ptr<cspb::PlayerQueue> queue = BuildQueueOf(targetId);
    return queue ? RemainSeconds(Queue::PlayerQueueUtil::RemainTime(*queue)) : 0;
}

float CookFoodModelBubbleStruct::GetCurrentProgressValue(std::int64_t /*targetId*/) const
{
    return CityCanteenMgr::I().CookFoodTime();
}

float CookFoodModelBubbleStruct::GetMaxProgressValue(std::int64_t /*targetId*/) const
{
    return static_cast<float>(CityCanteenMgr::I().CookFoodInterval());
}

const engine::Observable<int>* MakeFoodModelBubbleStruct::OnCurrentNumChange() const
{
    // Has to stay paired with GetCurrentNum, which reads FoodNumMax; the maximum is paired with
    // MealNum in the same way.
    return &CityCanteenMgr::I().OnFoodNumMaxChange();
}

const engine::Observable<int>* MakeFoodModelBubbleStruct::OnMaxNumChange() const
{
    return &CityCanteenMgr::I().OnMealNumChange();
}

int MakeFoodModelBubbleStruct::GetMaxNum() const
{
    return CityCanteenMgr::I().MealNum();
}

int MakeFoodModelBubbleStruct::GetCurrentNum() const
{
    return CityCanteenMgr::I().FoodNumMax();
}

float GatherGroupBubbleModelStruct::GetCurrentProgressValue(std::int64_t targetId) const
{
    return static_cast<float>(WidgetModelAdapter::I().GatherProgress(targetId));
}

float GatherGroupBubbleModelStruct::GetMaxProgressValue(std::int64_t targetId) const
{
    return static_cast<float>(City::CityGatherMgr::I().GetGatherGroupInteractTimeMs(targetId));
}

std::int64_t GatherGroupBubbleModelStruct::GetNum(std::int64_t targetId) const
{
    // The call needs this argument, but only the returned amount is used.
    std::int32_t rssId = 0;
    return City::CityGatherMgr::I().GetGatherGroupRemainValue(targetId, rssId);
}

// The storm bubbles are open only during a storm game, whose repair system knows their targets.
float StormHpModelStruct::GetCurrentProgressValue(std::int64_t targetId) const
{
    const Ptr<StormGame::RepairSystem> repairs = StormGame::StormGamePlayModule::I().RepairSystem;
    StormGame::RepairState state = StormGame::RepairState::Intact;
    // GetTargetState serves as the test that the target is known before GetRepairTarget is asked
    // for it; the state itself is not used. Without a repair system or a known target the result
    // is 0.
    return repairs && repairs->GetTargetState(targetId, state) ? repairs->GetRepairTarget(targetId).Hp : 0;
}

float StormHpModelStruct::GetMaxProgressValue(std::int64_t targetId) const
{
    const auto* target = StormGame::StormTargets::FindAs<StormGame::IRepairTarget>(targetId);
    return target ? target->MaxHp() : 0;
}

std::int64_t StormHpModelStruct::GetNum(std::int64_t targetId) const
{
    const Ptr<City::RCityEntity> entity = City::CityEntityMgr::I().OneRCityEntity<City::RCityEntity>(targetId);
    // An entity that cannot be found counts as 1 here, not as 0.
    return entity ? StormGame::StormGameUtil::RepairWorkerOf(entity->CfgID()) : 1;
}

} // namespace Q7::ScriptGame
