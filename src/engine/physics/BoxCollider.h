#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box in its node's space.
class BoxCollider : public Collider
{
public:
    Vector3 Size = Vector3::One;
    Vector3 Center;

    Bounds WorldBounds() const override;
    bool OverlapsSphere(Vector3 center, float radius) const override;

private:
    std::optional<Contact> Intersect(const Ray& ray) const override;
    /// The box at its world size, in a space that has the node's position and rotation.
    Bounds ScaledBox() const;
    Vector3 IntoBoxSpace(Vector3 point) const;
};

} // namespace engine
