#pragma once

#include "base/object/Ptr.h"
#include "engine/physics/Collider.h"

namespace engine {

class Mesh;

/// The triangles of a mesh as a hollow surface, which rays hit from the front only.
class MeshCollider : public Collider
{
public:
    Ptr<Mesh> SharedMesh;

    Bounds WorldBounds() const override;
    bool OverlapsSphere(Vector3 center, float radius) const override;

private:
    std::optional<Contact> Intersect(const Ray& ray) const override;
};

} // namespace engine
