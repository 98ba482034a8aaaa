#pragma once

#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <optional>
#include <vector>

namespace QEL::Map {

/// A map's navigation back end: paths between points of the map, and its regions. The map creates one when it
/// loads, asks it for paths from its main thread (thread index 0) and its path-finding threads (1 and up), and
/// destroys it when it unloads.
class INavigationManager
{
public:
    virtual ~INavigationManager() = default;

    /// On the main thread, right after the back end is made.
    virtual void InitInMainThread() = 0;
    virtual void OnDestroy() = 0;
    /// Fills `path` with world positions from near `localStart` to `localEnd`, both relative to the map's origin;
    /// empty when there is no way. A path-finding thread passes `multithreading` and its own thread index.
    virtual void FindPathInThread(Vector3 localStart, Vector3 localEnd, std::vector<Vector3>& path, Vector3 origin,
                                  bool multithreading, bool enableWalkToNearestEdge, int threadIndex) = 0;
    virtual void SetRegionState(int regionID, bool enable) = 0;
    virtual bool GetRegionState(int regionID) = 0;
    virtual int GetNavMeshRegionID(Vector3 pos) = 0;
    /// None when no region meets the circle.
    virtual std::optional<std::vector<int>> GetNavMeshRegionIDs(Vector3 center, float radius) = 0;
    /// When the map becomes the current one.
    virtual void OnSwitchMap() = 0;
};

} // namespace QEL::Map
