#pragma once

#include "base/math/Vector2.h"
#include "map/Fwd.h"

#include <optional>

namespace QEL::Map {

/// Where a segment first meets an obstacle's outline: the point, the outline's normal there (its direction turned
/// a quarter to the left) and the outline's direction.
struct ObstacleHit
{
    Vector2 intersection;
    Vector2 normal;
    Vector2 edgeDirection;
};

/// A map's fixed obstacles, as a data binding holds them. The queries may run on several threads at once; the view
/// operations run on the main thread.
class IMapGlobalObstacleManager
{
public:
    virtual ~IMapGlobalObstacleManager() = default;

    /// Destroys the view and drops the obstacle blocks.
    virtual void OnDestroy() = 0;
    /// Builds the hidden view under the map's root.
    virtual void InitView() = 0;
    /// The crossing of the segment with the obstacles' outline nearest to `start`, on the ground (x, z).
    virtual std::optional<ObstacleHit> FindIntersectionFast(Vector2 start, Vector2 end) = 0;
    /// Whether the circle touches an obstacle or leaves the map.
    virtual bool IsIntersectedWithObstacles(float centerX, float centerZ, float radius) const = 0;
    /// Whether the point lies in an obstacle or outside the map.
    virtual bool IsPointIntersectedWithObstacles(float posX, float posZ) const = 0;
    /// Whether the obstacle grid marks the cell blocked.
    virtual bool IsGridCollidedWithObstacle(int gridX, int gridY) const = 0;
    /// Shows or hides the obstacles' view.
    virtual void SetIsGlobalObstaclesVisible(bool visible) = 0;
};

} // namespace QEL::Map
