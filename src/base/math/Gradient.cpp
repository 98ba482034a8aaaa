/*
 * Finds the keys around a time and blends their colours.
 */
#include "base/math/Gradient.h"

#include <algorithm>

namespace base {

Color Gradient::Evaluate(float time) const
{
    if (keys.empty()) {
        return Color::White;
    }
    // Skips keys at `time` itself, so of two keys that share a time the later counts from there
    // on.
    const auto next = std::ranges::upper_bound(keys, time, {}, &GradientKey::time);
    if (next == keys.begin()) {
        return next->color;
    }
    const auto previous = next - 1;
    if (next == keys.end()) {
        return previous->color;
    }
    return Color::Lerp(previous->color, next->color, InverseLerp(previous->time, next->time, time));
}

} // namespace base
