/*
 * Lifts flat vectors into space at z = 0, lets the Vector3 versions work out angles, clamping and
 * motion, and drops z again.
 */
#include "base/math/Vector2.h"

#include "base/math/Vector3.h"

#include <fmt/format.h>

namespace base {

std::string Vector2::ToString() const
{
    return fmt::format("({:.2f}, {:.2f})", x, y);
}

float Vector2::Angle(Vector2 from, Vector2 to)
{
    return Vector3::Angle(Vector3(from), Vector3(to));
}

float Vector2::SignedAngle(Vector2 from, Vector2 to)
{
    // Sign counts a cross product of 0 as positive, so exactly opposite vectors give 180, not
    // -180.
    return Angle(from, to) * Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength)
{
    return Vector3::ClampMagnitude(Vector3(v), maxLength).XY();
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistance)
{
    return Vector3::MoveTowards(Vector3(current), Vector3(target), maxDistance).XY();
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed,
                            float deltaTime)
{
    // Vector3's step updates this copy, so the caller's velocity changes only through the
    // write-back below.
    Vector3 velocity3(velocity);
    const Vector3 next =
        Vector3::SmoothDamp(Vector3(current), Vector3(target), velocity3, smoothTime, maxSpeed, deltaTime);
    velocity = velocity3.XY();
    return next.XY();
}

} // namespace base
