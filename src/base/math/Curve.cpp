/*
 * Builds curves from keys and reads their value at a given time. Evaluate first wraps a time
 * outside the keys, then finds the two keys around it and blends them as a Bezier segment. Time is
 * itself a Bezier of the parameter when tangents are weighted, so that parameter has to be
 * searched for first. The lookups are binary searches and need the keys sorted by time, which
 * AddKey maintains.
 */
#include "base/math/Curve.h"

#include "base/math/Scalar.h"

#include <algorithm>

namespace base {
namespace {

float Bezier(float p0, float p1, float p2, float p3, float t)
{
    const float s = 1 - t;
    return s * s * s * p0 + 3 * s * s * t * p1 + 3 * s * t * t * p2 + t * t * t * p3;
}

/// The Bezier parameter at which a weighted segment has used up `share` of its duration.
float ParameterAt(float share, float outWeight, float inWeight)
{
    // With both weights at a third, the time polynomial reduces to t itself, so no search is
    // needed.
    if (outWeight == Keyframe::kDefaultWeight && inWeight == Keyframe::kDefaultWeight) {
        return share;
    }
    float low = 0;
    float high = 1;
    // Each step halves the interval, so 24 of them come down to about the precision of a float.
    // This relies on time rising with the parameter.
    for (int step = 0; step < 24; ++step) {
        const float middle = (low + high) / 2;
        (Bezier(0, outWeight, 1 - inWeight, 1, middle) < share ? low : high) = middle;
    }
    return (low + high) / 2;
}

float EvaluateSegment(const Keyframe& from, const Keyframe& to, float time)
{
    // Also keeps infinity out of the arithmetic below.
    if (std::isinf(from.outTangent) || std::isinf(to.inTangent)) {
        return from.value;
    }
    const float duration = to.time - from.time;
    const float t = ParameterAt((time - from.time) / duration, from.outWeight, to.inWeight);
    return Bezier(from.value, from.value + from.outTangent * from.outWeight * duration,
                  to.value - to.inTangent * to.inWeight * duration, to.value, t);
}

float Wrap(float time, float start, float end, WrapMode mode)
{
    // With keys at 0 and 2, time 2.5 becomes 0.5 in Loop and 1.5 in PingPong.
    switch (mode) {
    case WrapMode::Loop:
        return start + Repeat(time - start, end - start);
    case WrapMode::PingPong:
        return start + PingPong(time - start, end - start);
    default:
        return time;
    }
}

} // namespace

Curve Curve::Constant(float startTime, float endTime, float value)
{
    return EaseInOut(startTime, value, endTime, value);
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue)
{
    // With equal times the slope would divide by zero; the second AddKey is then refused, which
    // leaves one key.
    const float slope = startTime == endTime ? 0.0f : (endValue - startValue) / (endTime - startTime);
    Curve curve;
    curve.AddKey({startTime, startValue, 0, slope});
    curve.AddKey({endTime, endValue, slope, 0});
    return curve;
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue)
{
    Curve curve;
    curve.AddKey({startTime, startValue});
    curve.AddKey({endTime, endValue});
    return curve;
}

int Curve::AddKey(const Keyframe& key)
{
    auto place = std::ranges::lower_bound(keys, key.time, {}, &Keyframe::time);
    if (place != keys.end() && place->time == key.time) {
        return -1;
    }
    place = keys.insert(place, key);
    return static_cast<int>(place - keys.begin());
}

float Curve::Evaluate(float time) const
{
    if (keys.empty()) {
        return 0.0f;
    }
    const float start = keys.front().time;
    // The end time itself is not wrapped, or a looping curve would show its first value there.
    if (time < start || time > EndTime()) {
        time = Wrap(time, start, EndTime(), time < start ? preWrapMode : postWrapMode);
    }
    // The first key strictly after `time`, so a segment passed on has a duration above zero.
    const auto next = std::ranges::upper_bound(keys, time, {}, &Keyframe::time);
    if (next == keys.begin()) {
        return keys.front().value;
    }
    return next == keys.end() ? keys.back().value : EvaluateSegment(*(next - 1), *next, time);
}

} // namespace base
