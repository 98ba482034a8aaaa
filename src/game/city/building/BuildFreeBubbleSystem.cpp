/*
 * Decides building by building whether a clickable icon stands over it; a click opens the worker
 * selection window for that building. The allotment, building update and worker creation events
 * all lead through TryFreshBuildFreeBubble, which filters by building kind, to FreshBuildBubble,
 * which opens or closes by the free positions. The map from building id to bubble id is the shared
 * state: it tells whether a bubble is already open and supplies the id needed to close it. Events
 * are heard only between activation and deactivation.
 */
#include "game/city/building/BuildFreeBubbleSystem.h"

#include "config/tables/buildings.h"
#include "core/events/EventMgr.h"
#include "engine/loop/Time.h"
#include "game/city/building/LBuilding.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/worker/CityWorkerEvents.h"
#include "game/kit/widget/UnifyBubbles.h"
#include "game/management/LUnitAllotMgr.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/bubble/WorkerBubbleMgr.h"
#include "game/workers/common/BuildMgrExtend.h"
#include "game/workers/ui/UIPopWorkerSelect.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame::City {

BuildFreeBubbleSystem::BuildFreeBubbleSystem()
{
    // The ids of this table are the building kinds that may carry the bubble; a kind without a row
    // is filtered out in TryFreshBuildFreeBubble.
    XCfg::BuildingWorkerDistribution::I().Foreach(
        [this](const Ptr<XCfg::BuildingWorkerDistribution>& row) { m_BuildTypeIdList.insert(row->Id); });
}

void BuildFreeBubbleSystem::SetActive(bool isActive)
{
    if (m_IsActive == isActive) {
        return;
    }
    m_IsActive = isActive;
    if (isActive) {
        FreshAllBuildFreeBubble();
        EventMgr::I().RegisterEvent(this, &BuildFreeBubbleSystem::OnAllotDataChange);
        EventMgr::I().RegisterEvent(this, &BuildFreeBubbleSystem::OnBuildUpgrade);
        EventMgr::I().RegisterEvent(this, &BuildFreeBubbleSystem::OnWorkerCreate);
        return;
    }
    EventMgr::I().UnregisterEvent(this);
    // The ids move to a local map and the member is emptied before the first close, so the loop
    // does not depend on the member while the bubble manager runs.
    const OrderedMap<int64_t, int64_t> open = std::move(m_BuildBubbleIdMap);
    m_BuildBubbleIdMap.clear();
    for (const auto& [buildId, bubbleId] : open) {
        Worker::BuildBubbleMgr::I().CloseBuildBubble(buildId, bubbleId);
    }
}

void BuildFreeBubbleSystem::DeInit()
{
    SetActive(false);
    m_BuildTypeIdList.clear();
    m_BuildBubbleIdMap.clear();
}

bool BuildFreeBubbleSystem::HasFreeWorker()
{
    return Worker::WorkerMgr::I().HasFreeWorker();
}

void BuildFreeBubbleSystem::FreshAllBuildFreeBubble()
{
    const double now = engine::Time::ScaledTime();
    // The stamp starts at minus one interval, so a first call at time 0 passes: 0 - (-1.0) = 1.0
    // is not below 1.0. A call at 0.4 after that returns here.
    if (now - m_FreshAllTime < FullRefreshInterval) {
        return;
    }
    m_FreshAllTime = now;
    if (!HasFreeWorker()) {
        return;
    }
    for (const int32_t cfgId : m_BuildTypeIdList) {
        for (const Ptr<LBuilding>& building : CityEntityMgr::I().AllLCityBuilding<LBuilding>(cfgId)) {
            TryFreshBuildFreeBubble(building->ID());
        }
    }
}

void BuildFreeBubbleSystem::OnAllotDataChange(const TEventOnAllotDataChange& msg)
{
    if (!HasFreeWorker()) {
        return;
    }
    for (const int64_t unitId : msg.UnitIds) {
        TryFreshBuildFreeBubble(unitId);
    }
}

void BuildFreeBubbleSystem::OnBuildUpgrade(const Event::TEventLCityBuildingUpdate& msg)
{
    if (HasFreeWorker()) {
        TryFreshBuildFreeBubble(msg.BuildingID);
    }
}

void BuildFreeBubbleSystem::OnWorkerCreate(const Worker::TEventWorkerCreated& /*msg*/)
{
    FreshAllBuildFreeBubble();
}

void BuildFreeBubbleSystem::TryFreshBuildFreeBubble(int64_t buildId)
{
    const int32_t cfgId = Worker::BuildMgrExtend::I().GetBuildTypeId(buildId);
    // A negative kind means there is nothing to look up; ids of kinds outside the table end here
    // too, so callers may pass unit ids unfiltered.
    if (cfgId >= 0 && m_BuildTypeIdList.contains(cfgId)) {
        FreshBuildBubble(buildId);
    }
}

void BuildFreeBubbleSystem::FreshBuildBubble(int64_t buildId)
{
    if (Worker::BuildMgrExtend::I().HasFreeAllotPos(buildId)) {
        OpenFreeBubble(buildId);
    } else {
        CloseFreeBubble(buildId);
    }
}

void BuildFreeBubbleSystem::OpenFreeBubble(int64_t buildId)
{
    // One bubble per building: an open one is refreshed in place and keeps its id.
    if (m_BuildBubbleIdMap.contains(buildId)) {
        Worker::BuildBubbleMgr::I().FreshBuildBubble(buildId);
        return;
    }
    const auto para = New<UnifyIconBubble::Para>();
    para->Icon = FreeSlotIconDisplayKey;
    // The building id is captured by value, since the click comes long after this call has
    // returned.
    para->ClickAction = [buildId] { OpenUIPopWorkerSelect(buildId); };
    m_BuildBubbleIdMap.insert_or_assign(
        buildId, Worker::BuildBubbleMgr::I().OpenBuildBubble<UnifyIconBubble>(buildId, m_Priority, "", para));
}

void BuildFreeBubbleSystem::CloseFreeBubble(int64_t buildId)
{
    const auto found = m_BuildBubbleIdMap.find(buildId);
    if (found == m_BuildBubbleIdMap.end()) {
        return;
    }
    // The bubble id is copied out first, because the erase invalidates the iterator.
    const int64_t bubbleId = found->second;
    m_BuildBubbleIdMap.erase(buildId);
    Worker::BuildBubbleMgr::I().CloseBuildBubble(buildId, bubbleId);
}

void BuildFreeBubbleSystem::OpenUIPopWorkerSelect(int64_t buildId)
{
    const Ptr<UIPopWorkerSelectPara> para = New<UIPopWorkerSelectPara>();
    para->UnitId = buildId;
    UI::WndMgr::Show<UIPopWorkerSelect>(para);
}

} // namespace Q7::ScriptGame::City
