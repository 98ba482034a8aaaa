#pragma once

#include "map/Fwd.h"
#include "map/config/MapSettings.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QEL::Map {

class IMapGlobalObstacleManager;
class IMapDynamicObstacleManager;

/// One named data set of a map, whose files carry its name as a suffix, with its own obstacle managers.
/// Main thread.
class MapDataBinding : public Object
{
public:
    MapDataBinding(std::string name, int32_t id) : mID(id), mName(std::move(name)) {}

    /// Destroys the obstacle managers that are present.
    void OnDestroy();
    /// Builds the static obstacles' engine objects once the map's view exists.
    void FinishSplitLoading();

    const std::string& name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    int32_t id() const { return mID; }
    void SetId(int32_t id) { mID = id; }
    /// What file names of this binding carry: nothing for binding 0, else the name with blanks as underscores.
    std::string pathName() const;

    const std::shared_ptr<IMapGlobalObstacleManager>& globalObstacleManager() const { return mGlobalObstacleManager; }
    void SetGlobalObstacleManager(std::shared_ptr<IMapGlobalObstacleManager> manager)
    {
        mGlobalObstacleManager = std::move(manager);
    }
    const std::shared_ptr<IMapDynamicObstacleManager>& dynamicObstacleManager() const
    {
        return mDynamicObstacleManager;
    }
    void SetDynamicObstacleManager(std::shared_ptr<IMapDynamicObstacleManager> manager)
    {
        mDynamicObstacleManager = std::move(manager);
    }
    NavigationCreateMode navMeshMode() const { return mNavMeshMode; }
    void SetNavMeshMode(NavigationCreateMode mode) { mNavMeshMode = mode; }
    NavigationCreateMode globalObstacleMode() const { return mGlobalObstacleMode; }
    void SetGlobalObstacleMode(NavigationCreateMode mode) { mGlobalObstacleMode = mode; }

private:
    std::shared_ptr<IMapGlobalObstacleManager> mGlobalObstacleManager;
    std::shared_ptr<IMapDynamicObstacleManager> mDynamicObstacleManager;
    NavigationCreateMode mNavMeshMode = NavigationCreateMode::CreateLandNavigationMesh;
    NavigationCreateMode mGlobalObstacleMode = NavigationCreateMode::CreateLandObstacles;
    int32_t mID = 0;
    std::string mName;
};

} // namespace QEL::Map
