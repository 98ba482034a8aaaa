/*
 * Works out angles, projections and motion in space. Slerp and RotateTowards split a vector into
 * direction and length, turn the first with a Quaternion and change the second as a plain number.
 * Vector2 forwards its own angle, clamping and motion helpers here, so a change to those shows in
 * the plane too.
 */
#include "base/math/Vector3.h"

#include "base/math/Quaternion.h"

#include <fmt/format.h>

namespace base {

std::string Vector3::ToString() const
{
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", x, y, z);
}

float Vector3::Angle(Vector3 from, Vector3 to)
{
    const float lengths = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    // Rounding can push the quotient of parallel vectors just past 1, where acos gives NaN, hence
    // the clamp.
    return lengths < 1e-15f ? 0.0f : std::acos(Clamp(Dot(from, to) / lengths, -1.0f, 1.0f)) * kRadToDeg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis)
{
    // The axis only picks the sign: Right to Up is 90 about Forward and -90 about Back.
    return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal)
{
    const float sqrLength = onNormal.SqrMagnitude();
    // Dividing by the squared length lets onNormal have any length but zero.
    return sqrLength > 0.0f ? onNormal * (Dot(v, onNormal) / sqrLength) : Zero;
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal)
{
    return v - Project(v, planeNormal);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength)
{
    // Comparing squares spares the root for a vector that already fits; (3, 4, 0) held to 2
    // becomes (1.2, 1.6, 0).
    return v.SqrMagnitude() > maxLength * maxLength ? v / v.Magnitude() * maxLength : v;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance)
{
    const Vector3 way = target - current;
    const float distance = way.Magnitude();
    // The test for 0 prevents a division by zero even when maxDistance is negative, which moves
    // away from the target.
    return distance == 0.0f || distance <= maxDistance ? target : current + way / distance * maxDistance;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t)
{
    // Without a length there is no direction to turn, so the components are blended instead.
    if (a == Zero || b == Zero) {
        return Lerp(a, b, t);
    }
    const Quaternion turn = Quaternion::Slerp(Quaternion::Identity, Quaternion::FromToRotation(a, b), t);
    // Turns the unit vector first, then scales it: lengths 2 and 4 at t = 0.5 give 3.
    return turn * a.Normalized() * base::Lerp(a.Magnitude(), b.Magnitude(), t);
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxLengthDelta)
{
    if (current == Zero || target == Zero) {
        return MoveTowards(current, target, maxLengthDelta);
    }
    const Quaternion turn = Quaternion::RotateTowards(Quaternion::Identity, Quaternion::FromToRotation(current, target),
                                                      maxRadians * kRadToDeg);
    return turn * current.Normalized() * base::MoveTowards(current.Magnitude(), target.Magnitude(), maxLengthDelta);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime)
{
    // Keeps omega finite when smoothTime is 0.
    smoothTime = std::max(smoothTime, 1e-4f);
    const float omega = 2.0f / smoothTime;
    // A rational approximation of exp(-x); the glides of the lists are tuned to its amounts, not to exp's.
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // A far target counts as one at most maxSpeed * smoothTime away, which limits the speed.
    const Vector3 offset = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 pull = (velocity + omega * offset) * deltaTime;
    // From 0 to 10 at rest, with smoothTime 1, no speed limit and deltaTime 0.5: omega is 2, decay
    // about 0.368, offset -10 and pull -10, so next is 10 - 20 * 0.368, about 2.63, and the
    // velocity becomes about 7.37.
    const Vector3 next = current - offset + (offset + pull) * decay;
    // A positive product means that next lies beyond the target as seen from current; the velocity
    // is dropped so that the next step starts at rest.
    if (Dot(target - current, next - target) > 0.0f) {
        velocity = Zero;
        return target;
    }
    velocity = (velocity - omega * pull) * decay;
    return next;
}

} // namespace base
