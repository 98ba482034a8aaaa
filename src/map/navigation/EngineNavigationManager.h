#pragma once

#include "map/navigation/INavigationManager.h"
#include "map/navigation/NavMeshService.h"

#include <memory>
#include <string>

namespace engine {
class TextAsset;
} // namespace engine

namespace QEL::Map {

/// The navigation back end of maps without a navigation mesh of their own: it hands every path to the engine's
/// navigation-mesh service, with the navigation data that ship with the map. Regions are the service's areas.
/// Requests share one path, so they must not overlap.
class EngineNavigationManager : public INavigationManager
{
public:
    /// All areas open.
    explicit EngineNavigationManager(std::string navMeshDataPath);
    ~EngineNavigationManager() override;

    void InitInMainThread() override;
    void OnDestroy() override;
    void FindPathInThread(Vector3 localStart, Vector3 localEnd, std::vector<Vector3>& path, Vector3 origin,
                          bool multithreading, bool enableWalkToNearestEdge, int threadIndex) override;
    void SetRegionState(int area, bool enable) override;
    bool GetRegionState(int area) override;
    int GetNavMeshRegionID(Vector3 pos) override;
    std::optional<std::vector<int>> GetNavMeshRegionIDs(Vector3 center, float radius) override;
    /// The data stay with the service: the map still finds paths after it became current.
    void OnSwitchMap() override {}

    int32_t areaMask() const { return mAreaMask; }

private:
    std::string mNavMeshDataPath;
    Ptr<TextAsset> mNavMeshData;
    NavMeshDataInstance mDataInstance = 0;
    std::unique_ptr<NavMeshPath> mPath;
    int32_t mAreaMask = -1;
};

} // namespace QEL::Map
