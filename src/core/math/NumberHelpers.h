#pragma once

#include "base/math/Scalar.h"
#include "core/Fwd.h"

#include <cmath>
#include <cstdint>

namespace QEL::Common {

using base::Clamp;

/// Rounds halves away from zero.
double Round(double num, int precision);

/// Clamps; if `min` is not below `max`, logs an error and gives the value unchanged.
float GetRangeValue(float value, float min, float max);

constexpr float LerpFloat(float a, float b, float t)
{
    return Lerp(a, b, t);
}

int64_t LerpLong(int64_t a, int64_t b, float t);

/// 1 when b is below a, 0 when they are equal.
float InverseLerpLong(int64_t a, int64_t b, int64_t value);

inline bool ValueEqual(float a, float b, float tolerance)
{
    return std::abs(a - b) < tolerance;
}

constexpr bool ValueGreater(float a, float b, float tolerance)
{
    return a - b > tolerance;
}

constexpr bool ValueGreaterEqual(float a, float b, float tolerance)
{
    return a - b > -tolerance;
}

constexpr bool ValueLesser(float a, float b, float tolerance)
{
    return a - b < -tolerance;
}

constexpr bool ValueLesserEqual(float a, float b, float tolerance)
{
    return a - b < tolerance;
}

/// From 0 to 10,000,000.
int64_t GetRandomID();

} // namespace QEL::Common
