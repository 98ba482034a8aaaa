#pragma once

#include "base/math/Bounds.h"
#include "base/math/Rect.h"
#include "map/Fwd.h"

namespace QEL::Map {

/// The bounds of an instance of an object template: its renderers, the meshes of its mesh colliders and a cube of 20
/// around each particle system. Main thread only.
class GameObjectBoundsCalculator
{
public:
    struct Measured
    {
        Bounds bounds;
        /// The object had nothing to measure: the bounds are a cube of 10000 around the origin.
        bool isDefaultBounds = false;
    };

    /// With `resetTransform` the object is measured at the origin, unturned and unscaled, and then put back.
    static Measured CalculateBounds(const Ref<Node>& obj, bool resetTransform);
    /// The ground rectangle of the bounds; a zero one, with an error, for no object.
    static Rect CalculateRect(const Ref<Node>& obj, bool resetTransform);
};

} // namespace QEL::Map
