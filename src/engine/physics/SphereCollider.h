#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere in its node's space. It stays round, and grows with the largest of the node's scales.
class SphereCollider : public Collider
{
public:
    float Radius = 0.5f;
    Vector3 Center;

    float WorldRadius() const;
    Bounds WorldBounds() const override;
    bool OverlapsSphere(Vector3 center, float radius) const override;

private:
    std::optional<Contact> Intersect(const Ray& ray) const override;
};

} // namespace engine
