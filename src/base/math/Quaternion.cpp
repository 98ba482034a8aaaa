/*
 * Makes rotations from angles, axes and directions, reads angles back and blends between
 * rotations. The work is done by GLM, with conversions on the way in and out. Euler and
 * EulerAngles compute in doubles and must agree on the order of turns, or angles would not survive
 * a round trip. Directions of zero length lead to the identity instead of a division by zero.
 */
#include "base/math/Quaternion.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

namespace base {
namespace {

template <class T>
Quaternion FromGlm(const glm::qua<T>& q)
{
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

glm::quat ToGlm(Quaternion q)
{
    // This constructor takes w first, unlike Quaternion's own.
    return {q.w, q.x, q.y, q.z};
}

glm::vec3 ToGlm(Vector3 v)
{
    return {v.x, v.y, v.z};
}

/// The step of 1e-4 degrees is coarser than the error of a float quaternion, so read-modify-write does not drift.
float ToSnappedDegrees(double radians)
{
    // Rounding comes before the sign test: -0.00001 becomes -0, which std::abs turns into 0
    // instead of letting it wrap to 360. -90 becomes 270.
    const double degrees = Round(glm::degrees(radians), 4);
    return static_cast<float>(degrees < 0.0 ? degrees + 360.0 : std::abs(degrees));
}

} // namespace

Quaternion Quaternion::Euler(Vector3 degrees)
{
    const auto turn = [](double angle, glm::dvec3 axis) { return glm::angleAxis(glm::radians(angle), axis); };
    // The rightmost factor acts first.
    return FromGlm(turn(degrees.y, {0, 1, 0}) * turn(degrees.x, {1, 0, 0}) * turn(degrees.z, {0, 0, 1}));
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis)
{
    axis = axis.Normalized();
    return axis == Vector3::Zero ? Identity : FromGlm(glm::angleAxis(degrees * kDegToRad, ToGlm(axis)));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to)
{
    from = from.Normalized();
    to = to.Normalized();
    if (from == Vector3::Zero || to == Vector3::Zero) {
        return Identity;
    }
    return FromGlm(glm::quat(ToGlm(from), ToGlm(to)));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up)
{
    forward = forward.Normalized();
    const Vector3 right = Vector3::Cross(up, forward).Normalized();
    // Zero when `forward` is zero or parallel to `up`. Neither fixes a roll, so the shortest turn
    // from +z is used.
    if (right == Vector3::Zero) {
        return FromToRotation(Vector3::Forward, forward);
    }
    return FromGlm(glm::quat_cast(glm::mat3(ToGlm(right), ToGlm(Vector3::Cross(forward, right)), ToGlm(forward))));
}

Vector3 Quaternion::EulerAngles() const
{
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(w, x, y, z)));
    // m[2] is the turned +z axis. Its horizontal length is the cosine of the pitch and never
    // negative, so pitch stays within 90 degrees of level.
    const double cosPitch = std::hypot(m[2][0], m[2][2]);
    const float pitch = ToSnappedDegrees(std::atan2(-m[2][1], cosPitch));
    // Looking straight up or down, yaw and roll share an axis: yaw takes both.
    if (cosPitch < 1e-6) {
        return {pitch, ToSnappedDegrees(std::atan2(-m[0][2], m[0][0])), 0.0f};
    }
    return {pitch, ToSnappedDegrees(std::atan2(m[2][0], m[2][2])), ToSnappedDegrees(std::atan2(m[0][1], m[1][1]))};
}

Quaternion Quaternion::Normalized() const
{
    return FromGlm(glm::normalize(ToGlm(*this)));
}

std::string Quaternion::ToString() const
{
    return fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", x, y, z, w);
}

float Quaternion::Angle(Quaternion a, Quaternion b)
{
    // q and -q are the same rotation, hence std::abs. The comparison also catches dot products
    // that rounding has pushed above 1, where acos gives NaN. Angles below about 0.16 degrees
    // count as 0.
    return a == b ? 0.0f : std::acos(std::abs(Dot(a, b))) * 2.0f * kRadToDeg;
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t)
{
    t = Clamp01(t);
    // Turning `b` to the same sign as `a` takes the shorter way round.
    return FromGlm(glm::normalize(ToGlm(a) * (1.0f - t) + ToGlm(b) * (t * Sign(Dot(a, b)))));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t)
{
    return FromGlm(glm::normalize(glm::slerp(ToGlm(a), ToGlm(b), t)));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees)
{
    const float angle = Angle(from, to);
    // With 90 degrees to go and a limit of 30, t is 1/3. The cap at 1 prevents overshooting, and
    // the test for 0 avoids dividing by it.
    return angle == 0.0f ? to : SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

} // namespace base
