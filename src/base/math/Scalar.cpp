/*
 * Converts, rounds, wraps and eases single numbers. The integer conversions saturate instead of
 * overflowing, and the rounding ones build on them. Repeat is the base for periodic values:
 * PingPong folds it and DeltaAngle takes the shorter way round with it.
 */
#include "base/math/Scalar.h"

#include "base/math/Vector3.h"

#include <algorithm>

namespace base {
namespace {

template <class Integer>
Integer Truncate(double value)
{
    using Limits = std::numeric_limits<Integer>;
    // NaN would fail both range tests and reach the cast, which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    // The int64_t maximum becomes 2^63 as a double, one too many to cast, so equality must
    // saturate too.
    if (value >= static_cast<double>(Limits::max())) {
        return Limits::max();
    }
    if (value <= static_cast<double>(Limits::min())) {
        return Limits::min();
    }
    return static_cast<Integer>(value);
}

} // namespace

int32_t ToInt(double value)
{
    return Truncate<int32_t>(value);
}

int64_t ToInt64(double value)
{
    return Truncate<int64_t>(value);
}

std::optional<int64_t> TryTruncateToInt64(double value)
{
    // Both bounds are powers of two, exact as doubles; NaN fails both tests.
    if (value >= -0x1p63 && value < 0x1p63) {
        return static_cast<int64_t>(value);
    }
    return std::nullopt;
}

float Round(float value)
{
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
    return std::nearbyint(value);
}

double Round(double value)
{
    return std::nearbyint(value);
}

double Round(double value, int digits)
{
    const double scale = std::pow(10.0, digits);
    const double scaled = value * scale;
    // If scaling overflows, the value is returned as it was.
    return std::isfinite(scaled) ? std::nearbyint(scaled) / scale : value;
}

int32_t RoundToInt(double value)
{
    return ToInt(Round(value));
}

int32_t FloorToInt(double value)
{
    return ToInt(std::floor(value));
}

int32_t CeilToInt(double value)
{
    return ToInt(std::ceil(value));
}

bool Approximately(float a, float b)
{
    // A floor for the tolerance. Without it, two zeros would fail the strict comparison.
    constexpr float kSmallest = std::numeric_limits<float>::denorm_min() * 8.0f;
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), kSmallest);
}

float Repeat(float value, float length)
{
    // std::floor rounds down, so negative values wrap upwards: -1 with length 4 gives 3. The clamp
    // catches rounding errors, and the result can still equal `length`.
    return length == 0.0f ? 0.0f : Clamp(value - std::floor(value / length) * length, 0.0f, length);
}

float PingPong(float value, float length)
{
    return length - std::abs(Repeat(value, length * 2.0f) - length);
}

float SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3.0f - 2.0f * t));
}

float MoveTowards(float current, float target, float maxDelta)
{
    return std::abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

float DeltaAngle(float current, float target)
{
    // From 350 to 10, -340 wraps to 20. From 10 to 350, 340 becomes -20.
    const float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime)
{
    Vector3 velocity3(velocity, 0, 0);
    const Vector3 next =
        Vector3::SmoothDamp({current, 0, 0}, {target, 0, 0}, velocity3, smoothTime, maxSpeed, deltaTime);
    // The caller has to keep the velocity and pass it in again at the next step.
    velocity = velocity3.x;
    return next.x;
}

} // namespace base
