/*
 * Answers sphere and ray queries by moving them into a space with the node's position and rotation
 * but world lengths. The box is axis-aligned there, and distances need no conversion back.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/Node.h"

namespace engine {
namespace {

/// The normal of the face that a point on the box lies on.
Vector3 FaceNormal(const Bounds& box, Vector3 point)
{
    const Vector3 offset = point - box.center;
    // How far the point lies beneath the faces of an axis; the least depth names the face. Extents
    // (1, 1, 1) and offset (1, 0.2, -0.5) give 0, 0.8 and 0.5, so the normal is +x.
    const auto depth = [&](int axis) { return box.extents[axis] - std::abs(offset[axis]); };
    const int axis = std::ranges::min({0, 1, 2}, {}, depth);
    Vector3 normal;
    normal[axis] = Sign(offset[axis]);
    return normal;
}

} // namespace

Bounds BoxCollider::WorldBounds() const
{
    return Bounds(Center, Size).Transformed(GetNode()->LocalToWorld());
}

bool BoxCollider::OverlapsSphere(Vector3 center, float radius) const
{
    return ScaledBox().SqrDistance(IntoBoxSpace(center)) <= radius * radius;
}

std::optional<Collider::Contact> BoxCollider::Intersect(const Ray& ray) const
{
    const Quaternion rotation = GetNode()->Rotation();
    const Ray local(IntoBoxSpace(ray.origin), rotation.Inverse() * ray.direction);
    const Bounds box = ScaledBox();
    const std::optional<float> distance = box.IntersectRay(local);
    // A negative distance means that the ray starts inside, which does not count as a hit.
    if (!distance || *distance < 0) {
        return std::nullopt;
    }
    return Contact{*distance, rotation * FaceNormal(box, local.GetPoint(*distance))};
}

Bounds BoxCollider::ScaledBox() const
{
    return Bounds(Center, Size).Transformed(Matrix4x4::Scale(GetNode()->LossyScale()));
}

Vector3 BoxCollider::IntoBoxSpace(Vector3 point) const
{
    return GetNode()->Rotation().Inverse() * (point - GetNode()->Position());
}

} // namespace engine
