#pragma once

#include "base/math/Matrix4x4.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"
#include "map/navigation/INavigationManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QEL::Map {

class Map;
class MapStreams;

namespace config {
class MapGlobalObstacleManager;
} // namespace config

/// One data binding's static obstacles.
class IMapGlobalObstacleManager
{
public:
    virtual ~IMapGlobalObstacleManager() = default;

    virtual void OnDestroy() = 0;
    /// Builds the engine objects; main thread.
    virtual void InitView() = 0;
    virtual bool FindIntersectionFast(Vector2 start, Vector2 end, Vector2& intersection, Vector2& normal,
                                      Vector2& edgeDirection) = 0;
    virtual bool IsIntersectedWithObstacles(float centerX, float centerZ, float radius) = 0;
    virtual bool IsPointIntersectedWithObstacles(float posX, float posZ) = 0;
    virtual bool IsGridCollidedWithObstacle(int32_t gridX, int32_t gridY) = 0;
    virtual void SetIsGlobalObstaclesVisible(bool visible) = 0;
};

/// One data binding's obstacles registered at run time.
class IMapDynamicObstacleManager
{
public:
    virtual ~IMapDynamicObstacleManager() = default;

    virtual int32_t RegisterCircle(Vector2 center, float radius) = 0;
    virtual int32_t RegisterRectangle(Vector2 center, Vector2 size, const Matrix4x4& worldTransform) = 0;
    virtual void UnregisterObject(int32_t id) = 0;
    virtual void UpdateObjectPosition(int32_t id, Vector2 newPos) = 0;
    virtual bool OverlapCircle(float centerX, float centerZ, float radius) = 0;
    virtual bool OverlapPoint(float posX, float posZ) = 0;
    virtual bool FindClosestIntersectionWithLine(Vector2 start, Vector2 end, Vector2& intersection, Vector2& normal,
                                                 Vector2& edgeDirection) = 0;
    /// Shows every obstacle as a marker, or removes the markers.
    virtual void EnableDebugger(bool enable) = 0;
    virtual void OnDestroy() = 0;
};

/// How the map makes the obstacle services of its data bindings. The obstacle library installs these; without them a
/// binding has no obstacles and its queries answer nothing. Creators may run on the loading thread.
struct MapObstacleFactory
{
    /// (map, the binding's record, only load data).
    std::function<std::shared_ptr<IMapGlobalObstacleManager>(const Ref<Map>&, const config::MapGlobalObstacleManager&,
                                                             bool)>
        createGlobalObstacleManager;
    /// (map width, map height, grid size).
    std::function<std::shared_ptr<IMapDynamicObstacleManager>(float, float, Vector2)> createDynamicObstacleManager;

    static MapObstacleFactory& Installed();
};

} // namespace QEL::Map
