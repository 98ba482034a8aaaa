#pragma once

#include "base/math/Ray.h"

#include <optional>

namespace base {

struct Matrix4x4;

/// An axis-aligned box. Its faces belong to it.
struct Bounds
{
    Vector3 center;
    /// Half the size.
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size / 2) {}
    static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) / 2, max - min}; }

    constexpr Vector3 Size() const { return extents * 2; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }

    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    /// Grows the size by `amount` along each axis.
    void Expand(float amount) { extents += Vector3::One * (amount / 2); }

    bool Contains(Vector3 point) const { return Intersects({point, Vector3::Zero}); }
    bool Intersects(const Bounds& other) const;
    Vector3 ClosestPoint(Vector3 point) const { return Vector3::Max(Min(), Vector3::Min(Max(), point)); }
    float SqrDistance(Vector3 point) const { return (ClosestPoint(point) - point).SqrMagnitude(); }

    /// How far along the ray it enters the box: negative when it starts inside, none when it misses.
    std::optional<float> IntersectRay(const Ray& ray) const;

    /// The smallest axis-aligned box around this one after a transform.
    Bounds Transformed(const Matrix4x4& matrix) const;

    constexpr bool operator==(const Bounds&) const = default;
};

} // namespace base
