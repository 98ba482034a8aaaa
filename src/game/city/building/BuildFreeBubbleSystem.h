#pragma once

#include "base/containers/OrderedMap.h"
#include "base/object/Object.h"
#include "game/Fwd.h"

#include <cstdint>
#include <set>

namespace Q7::ScriptGame {
struct TEventOnAllotDataChange;
} // namespace Q7::ScriptGame

namespace Q7::ScriptGame::Worker {
struct TEventWorkerCreated;
} // namespace Q7::ScriptGame::Worker

namespace Q7::ScriptGame::City::Event {
struct TEventLCityBuildingUpdate;
} // namespace Q7::ScriptGame::City::Event

namespace Q7::ScriptGame::City {

/// Keeps a bubble over every building that could take one more allotted worker, while the city has a free worker.
/// Main thread only.
class BuildFreeBubbleSystem final : public Object
{
public:
    static constexpr int m_Priority = 1;
    static constexpr int32_t FreeSlotIconDisplayKey = 1511000442;
    /// The full refresh walks every building, so it runs at most once a second.
    static constexpr double FullRefreshInterval = 1.0;

    BuildFreeBubbleSystem();

    /// Activating refreshes all and listens; a second call with the same flag changes nothing.
    void SetActive(bool isActive);
    void DeInit();

    void FreshAllBuildFreeBubble();
    void TryFreshBuildFreeBubble(int64_t buildId);

    bool IsActive() const { return m_IsActive; }
    const OrderedMap<int64_t, int64_t>& BuildBubbleIdMap() const { return m_BuildBubbleIdMap; }

private:
    void OnAllotDataChange(const TEventOnAllotDataChange& msg);
    void OnBuildUpgrade(const Event::TEventLCityBuildingUpdate& msg);
    void OnWorkerCreate(const Worker::TEventWorkerCreated& msg);
    void FreshBuildBubble(int64_t buildId);
    void OpenFreeBubble(int64_t buildId);
    void CloseFreeBubble(int64_t buildId);
    static void OpenUIPopWorkerSelect(int64_t buildId);
    static bool HasFreeWorker();

    std::set<int32_t> m_BuildTypeIdList;
    OrderedMap<int64_t, int64_t> m_BuildBubbleIdMap;
    double m_FreshAllTime = -FullRefreshInterval;
    bool m_IsActive = false;
};

} // namespace Q7::ScriptGame::City
