#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <type_traits>

namespace base {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// Tests the lower bound first and, unlike std::clamp, accepts min > max.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max)
{
    if (value < min) {
        return min;
    }
    return value > max ? max : value;
}

constexpr float Clamp01(float value)
{
    return Clamp(value, 0.0f, 1.0f);
}

constexpr float LerpUnclamped(float a, float b, float t)
{
    return a + (b - a) * t;
}

constexpr float Lerp(float a, float b, float t)
{
    return LerpUnclamped(a, b, Clamp01(t));
}

/// Where the value lies between a and b, in [0, 1]; 0 when they are equal.
constexpr float InverseLerp(float a, float b, float value)
{
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

/// 1 for zero too.
constexpr float Sign(float value)
{
    return value >= 0.0f ? 1.0f : -1.0f;
}

/// Truncates towards zero. NaN gives 0, and a value out of range the nearest limit.
int32_t ToInt(double value);
int64_t ToInt64(double value);
/// Truncates towards zero; none for NaN or a value outside the 64-bit range, where a cast would be undefined.
std::optional<int64_t> TryTruncateToInt64(double value);

/// Rounds half to even.
float Round(float value);
double Round(double value);
double Round(double value, int digits);
int32_t RoundToInt(double value);
int32_t FloorToInt(double value);
int32_t CeilToInt(double value);

/// Equal within a millionth of the larger magnitude.
bool Approximately(float a, float b);

/// Wraps the value into [0, length].
float Repeat(float value, float length);
float PingPong(float value, float length);
float SmoothStep(float from, float to, float t);
float MoveTowards(float current, float target, float maxDelta);

/// The shortest turn between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);

/// One step of a critically damped spring that never overshoots. The caller keeps `velocity` between steps.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

} // namespace base
