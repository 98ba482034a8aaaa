#pragma once

#include "base/math/Bounds.h"
#include "engine/scene/Component.h"

#include <optional>
#include <vector>

namespace engine {

class Collider;

struct RaycastHit
{
    Ref<Collider> Target;
    Vector3 Point;
    Vector3 Normal;
    float Distance = 0;
};

/// A shape that queries can find. It always stands where its node stands now; nothing bounces off it. Main thread only.
class Collider : public Component
{
public:
    /// Those that are enabled on active nodes.
    static const std::vector<Collider*>& All();

    /// Against this shape alone. Only its outside counts: a ray that starts within a shape does not hit it.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity);

    virtual Bounds WorldBounds() const = 0;
    virtual bool OverlapsSphere(Vector3 center, float radius) const = 0;

protected:
    struct Contact
    {
        float Distance = 0;
        Vector3 Normal;
    };

    /// Where the ray first enters the shape, in world space.
    virtual std::optional<Contact> Intersect(const Ray& ray) const = 0;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
