#pragma once

#include "base/math/Color.h"

#include <vector>

namespace base {

struct GradientKey
{
    float time = 0;
    Color color = Color::White;

    bool operator==(const GradientKey&) const = default;
};

/// Colours along [0, 1], blended linearly and held beyond the outer keys. Without keys it is white.
struct Gradient
{
    /// In order of time.
    std::vector<GradientKey> keys;

    static Gradient Between(Color from, Color to) { return {{{0, from}, {1, to}}}; }

    Color Evaluate(float time) const;

    bool operator==(const Gradient&) const = default;
};

} // namespace base
