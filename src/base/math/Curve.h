#pragma once

#include <vector>

namespace base {

/// What happens to time outside a curve or a clip. For a curve, anything but Loop and PingPong holds the end value.
enum class WrapMode
{
    Default = 0,
    Once = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
};

/// One key of a Curve. Tangents are slopes; an infinite one holds the value until the next key.
struct Keyframe
{
    /// The weight at which a segment is a plain Hermite spline.
    static constexpr float kDefaultWeight = 1.0f / 3.0f;

    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    /// How far each tangent reaches, as a share of its segment's duration.
    float inWeight = kDefaultWeight;
    float outWeight = kDefaultWeight;

    bool operator==(const Keyframe&) const = default;
};

/// A function of time through Hermite keys. Without keys it is 0 everywhere.
struct Curve
{
    /// In order of time.
    std::vector<Keyframe> keys;
    WrapMode preWrapMode = WrapMode::ClampForever;
    WrapMode postWrapMode = WrapMode::ClampForever;

    static Curve Constant(float startTime, float endTime, float value);
    static Curve Linear(float startTime, float startValue, float endTime, float endValue);
    static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);

    /// Returns the key's index, or -1 when there is a key at that time already.
    int AddKey(const Keyframe& key);
    float Evaluate(float time) const;
    float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }

    bool operator==(const Curve&) const = default;
};

} // namespace base
