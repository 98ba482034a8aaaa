#include "core/math/NumberHelpers.h"

#include "base/random/Random.h"
#include "core/log/D.h"

namespace QEL::Common {

double Round(double num, int precision)
{
    const double scale = std::pow(10.0, precision);
    return std::round(num * scale) / scale;
}

float GetRangeValue(float value, float min, float max)
{
    if (min < max) {
        return Clamp(value, min, max);
    }
    D::Error("[PublicFunc] Error min and max.");
    return value;
}

int64_t LerpLong(int64_t a, int64_t b, float t)
{
    return a + ToInt64(Clamp01(t) * static_cast<float>(b - a));
}

float InverseLerpLong(int64_t a, int64_t b, int64_t value)
{
    if (b <= a) {
        return b < a ? 1.0f : 0.0f;
    }
    return Clamp01(static_cast<float>(value - a) / static_cast<float>(b - a));
}

int64_t GetRandomID()
{
    return ToInt64(Random::Value() * 10'000'000.0f);
}

} // namespace QEL::Common
