/*
 * Keeps a list of worker ids for each building and raises an event on arrivals and departures. The
 * list changes before the event fires, so a handler that asks for an index or a count sees the new
 * state.
 */
#include "game/management/BuildWorkerInteractionMgr.h"

#include "core/events/EventMgr.h"

#include <algorithm>

namespace Q7::ScriptGame {

void BuildWorkerInteractionMgr::RequestArriveBuild(std::int64_t buildId, std::int64_t workerId)
{
    // The first arrival creates the building's list.
    m_Data[buildId].push_back(workerId);
    EventMgr::I().FireEvent(
        {}, TEventOnBuildWorkerInteractionChange{.BuildId = buildId, .WorkerId = workerId, .IsArrived = true});
}

void BuildWorkerInteractionMgr::RequestLeaveBuild(std::int64_t buildId, std::int64_t workerId)
{
    std::vector<std::int64_t>* workers = m_Data.Find(buildId);
    if (!workers) {
        return;
    }
    if (const auto found = std::ranges::find(*workers, workerId); found != workers->end()) {
        // Removes one entry, the earliest, and moves later workers down: in 5, 8, 9, once 5
        // leaves, 8 has index 0. An emptied list stays in the map.
        workers->erase(found);
    }
    EventMgr::I().FireEvent(
        {}, TEventOnBuildWorkerInteractionChange{.BuildId = buildId, .WorkerId = workerId, .IsArrived = false});
}

int BuildWorkerInteractionMgr::GetWorkerIndex(std::int64_t buildId, std::int64_t workerId) const
{
    const std::vector<std::int64_t>* workers = m_Data.Find(buildId);
    if (!workers) {
        return -1;
    }
    const auto found = std::ranges::find(*workers, workerId);
    return found == workers->end() ? -1 : static_cast<int>(found - workers->begin());
}

int BuildWorkerInteractionMgr::GetWorkerCount(std::int64_t buildId) const
{
    const std::vector<std::int64_t>* workers = m_Data.Find(buildId);
    return workers ? static_cast<int>(workers->size()) : 0;
}

} // namespace Q7::ScriptGame
