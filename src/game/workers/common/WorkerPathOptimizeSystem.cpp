/*
 * Follows the workers' action events and keeps a WorkerPlace label on the cell where a moving
 * worker's path ends. The map remembers which cell was labelled for which worker, so that the
 * label can be taken off at the next move or when the worker is deleted.
 */
#include "game/workers/common/WorkerPathOptimizeSystem.h"

#include "config/tables/city.h"
#include "core/events/EventMgr.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/city/path/CityBlockPathMgr.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerEvents.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/common/WorkerPathFindExtend.h"

namespace Q7::ScriptGame::Worker {

using City::CityBlockPathMgr;
using City::PathGridLabel;

WorkerPathOptimizeSystem::WorkerPathOptimizeSystem()
{
    EventMgr::I().RegisterEvent(this, &WorkerPathOptimizeSystem::OnActionStateChange);
    EventMgr::I().RegisterEvent(this, &WorkerPathOptimizeSystem::OnEntityDelete);
}

void WorkerPathOptimizeSystem::DeInit()
{
    m_WorkerPathOptimizeList.clear();
    EventMgr::I().UnregisterEvent(this);
}

const base::Vector2Int* WorkerPathOptimizeSystem::MarkOf(std::int64_t workerId) const
{
    const auto found = m_WorkerPathOptimizeList.find(workerId);
    // Points into the map, so it must not be kept beyond a change of the marks.
    return found == m_WorkerPathOptimizeList.end() ? nullptr : &found->second;
}

void WorkerPathOptimizeSystem::RemoveMark(std::int64_t workerId)
{
    const auto found = m_WorkerPathOptimizeList.find(workerId);
    if (found == m_WorkerPathOptimizeList.end()) {
        return;
    }
    // The label goes first, since erasing the entry would destroy the cell that is read here.
    CityBlockPathMgr::I().RemovePathGridLabel(found->second, PathGridLabel::WorkerPlace);
    m_WorkerPathOptimizeList.erase(found);
}

void WorkerPathOptimizeSystem::OnActionStateChange(const TEventWorkerActionStateChange& event)
{
    // Other states change nothing, so a worker that has arrived keeps its cell marked while it
    // works or rests there.
    if (event.ActionState != WorkerActionState::Move) {
        return;
    }
    // The old mark goes even if no new one follows, as with an empty path.
    RemoveMark(event.WorkerId);
    WorkerActionModel* model = WorkerMgr::I().GetWorkerActionModel(event.WorkerId);
    if (!model || model->MovePath.empty()) {
        return;
    }
    // The path must be in the model before the event is sent, since its last point gives the cell.
    const base::Vector2Int cell = WorkerPathFindExtend::CellOf(model->MovePath.back());
    // A label that was not added is not recorded, so this worker will not remove it later.
    if (CityBlockPathMgr::I().AddPathGridLabel(cell, PathGridLabel::WorkerPlace)) {
        m_WorkerPathOptimizeList.insert_or_assign(event.WorkerId, cell);
    }
}

void WorkerPathOptimizeSystem::OnEntityDelete(const City::Event::TEventLCityEntityDelete& event)
{
    // A worker that left the city leaves no mark behind to keep others off its last place.
    if (event.UnitType == XCfg::CityUnitType::I().Worker()) {
        RemoveMark(event.ID);
    }
}

} // namespace Q7::ScriptGame::Worker
