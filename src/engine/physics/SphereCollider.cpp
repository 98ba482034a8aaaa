/*
 * Answers bounds, overlap and ray queries for a sphere whose centre and radius are worked out from
 * the node's transform at each call.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/scene/Node.h"

namespace engine {

float SphereCollider::WorldRadius() const
{
    const Vector3 scale = GetNode()->LossyScale();
    return Radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}

Bounds SphereCollider::WorldBounds() const
{
    return {GetNode()->TransformPoint(Center), Vector3::One * (2 * WorldRadius())};
}

bool SphereCollider::OverlapsSphere(Vector3 center, float radius) const
{
    return Vector3::Distance(center, GetNode()->TransformPoint(Center)) <= radius + WorldRadius();
}

std::optional<Collider::Contact> SphereCollider::Intersect(const Ray& ray) const
{
    const Vector3 center = GetNode()->TransformPoint(Center);
    const float radius = WorldRadius();
    const float nearest = Vector3::Dot(center - ray.origin, ray.direction);
    // By Pythagoras: with radius 5 and a ray passing 3 from the centre this is 25 - 9 = 16, a half
    // chord of 4. Below zero the ray's line misses.
    const float sqrHalfChord = radius * radius - (center - ray.GetPoint(nearest)).SqrMagnitude();
    if (sqrHalfChord < 0) {
        return std::nullopt;
    }
    const float distance = nearest - std::sqrt(sqrHalfChord);
    // A ray that starts inside the sphere crosses the near side behind its origin, so it reports
    // no hit.
    if (distance < 0) {
        return std::nullopt;
    }
    return Contact{distance, (ray.GetPoint(distance) - center).Normalized()};
}

} // namespace engine
