#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector2Int.h"
#include "base/math/Vector3.h"
#include "engine/assets/Asset.h"
#include "map/Fwd.h"

#include <cstdint>
#include <vector>

namespace QEL::Map {

/// Makes the points of a territory, from its centre, its cells and its outline, for a tool to place things at.
class RegionPointGenerater : public Asset
{
public:
    virtual std::vector<Vector2> GeneratePoint(int32_t bindingID, Vector3 regionCenter, int32_t territoryID,
                                               const std::vector<Vector2Int>& coordinates,
                                               const std::vector<Vector2>& outline, Vector2Int minCoordinate,
                                               Vector2Int maxCoordinate, int32_t subLayerIndex) = 0;
};

} // namespace QEL::Map
