#pragma once

#include "map/navigation/INavigationManager.h"
#include "map/navigation/MeshCfg.h"
#include "map/navigation/NaviMgr.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace QEL::Map::Nav {

/// The navigation back end over the map's own navigation mesh file. Paths come from the main thread and from the
/// map's path-finding threads at once, each thread on a search context of its own.
class MapNavigationManager : public INavigationManager
{
public:
    /// Reads the file, from `streams` when the map preloaded it. Without a readable file it finds no paths.
    MapNavigationManager(const std::string& navDataPath, int pathFindingThreadCount, const MapStreamTable& streams);
    ~MapNavigationManager() override;

    bool CreateNav(MeshCfg* mesh);

    void InitInMainThread() override {}
    void OnDestroy() override;
    void FindPathInThread(Vector3 localStart, Vector3 localEnd, std::vector<Vector3>& path, Vector3 origin,
                          bool multithreading, bool enableWalkToNearestEdge, int threadIndex) override;
    void SetRegionState(int regionID, bool enable) override;
    bool GetRegionState(int regionID) override;
    int GetNavMeshRegionID(Vector3 pos) override;
    std::optional<std::vector<int>> GetNavMeshRegionIDs(Vector3 center, float radius) override;
    /// Each mesh answers from its own tables, so there is nothing to switch.
    void OnSwitchMap() override {}

    /// The path finder, or none.
    std::shared_ptr<NaviMgr> navMgr() const { return mNavMgr.load(); }
    size_t ThreadContextCount() const { return mThreadContexts.size(); }

private:
    std::vector<std::unique_ptr<ThreadContext>> mThreadContexts;
    /// Path-finding threads may read it while the map destroys it.
    std::atomic<std::shared_ptr<NaviMgr>> mNavMgr;
};

} // namespace QEL::Map::Nav
