#pragma once

#include "base/math/Vector2.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <optional>

namespace engine {

class BoxCollider2D;

struct RaycastHit2D
{
    Ref<BoxCollider2D> Target;
    Vector2 Point;
    float Distance = 0;
};

/// A rectangle in the world's xy plane, which only 2D rays can hit. Main thread only.
class BoxCollider2D : public Component
{
public:
    Vector2 Size = Vector2::One;
    Vector2 Offset;

    /// The nearest hit on an enabled box. A ray that starts inside one hits it at distance 0.
    static std::optional<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float maxDistance = kInfinity,
                                               int layerMask = -1);
    /// Counts the changes of the boxes that rays can hit: each box enabled or disabled, and each `Fit`. What was placed
    /// where a ray met a box is placed again once this has moved on.
    static std::uint64_t Changes();

    /// Gives the box its size and offset, and counts that as a change.
    void Fit(Vector2 size, Vector2 offset);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<float> DistanceAlong(Vector2 origin, Vector2 direction) const;
};

} // namespace engine
