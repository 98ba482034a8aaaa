#pragma once

#include "base/math/Ray.h"

#include <optional>

namespace base {

/// The points p with Dot(normal, p) + distance = 0.
struct Plane
{
    Vector3 normal = Vector3::Up;
    float distance = 0;

    constexpr Plane() = default;
    Plane(Vector3 normal, float distance) : normal(normal.Normalized()), distance(distance) {}
    Plane(Vector3 normal, Vector3 point) : normal(normal.Normalized()), distance(-Vector3::Dot(this->normal, point)) {}
    /// The points run clockwise when seen from the front.
    Plane(Vector3 a, Vector3 b, Vector3 c) : Plane(Vector3::Cross(b - a, c - a), a) {}

    /// Positive on the side that the normal points to.
    constexpr float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
    constexpr bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0; }
    constexpr Vector3 ClosestPoint(Vector3 point) const { return point - normal * GetDistanceToPoint(point); }

    /// How far along the ray the plane lies; none when the ray runs parallel or away.
    constexpr std::optional<float> Raycast(const Ray& ray) const
    {
        const float approach = Vector3::Dot(ray.direction, normal);
        if (approach == 0.0f) {
            return std::nullopt;
        }
        const float enter = -GetDistanceToPoint(ray.origin) / approach;
        return enter > 0.0f ? std::optional(enter) : std::nullopt;
    }
};

} // namespace base
