#pragma once

#include "base/math/Rect.h"
#include "map/Fwd.h"

#include <cstdint>

namespace QEL::Map {

/// What the map engine's core reads of one object of a layer.
class IMapObjectData
{
public:
    virtual ~IMapObjectData() = default;
    virtual int32_t GetEntityID() const = 0;
    /// On the ground: (minimum x, minimum z, width, height).
    virtual Rect GetWorldBounds() const = 0;
};

} // namespace QEL::Map
