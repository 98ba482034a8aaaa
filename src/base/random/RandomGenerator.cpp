/*
 * Steps a 64-bit state and derives each kind of number from the mixed bits: integers by remainder,
 * reals from the top bits.
 */
#include "base/random/RandomGenerator.h"

#include <cmath>

namespace base {

// SplitMix64. The standard distributions are avoided because their results differ from library to library.
uint64_t RandomGenerator::NextBits()
{
    uint64_t bits = m_State += 0x9e3779b97f4a7c15U;
    bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9U;
    bits = (bits ^ (bits >> 27)) * 0x94d049bb133111ebU;
    return bits ^ (bits >> 31);
}

int RandomGenerator::Range(int min, int max)
{
    // 64 bits hold even the span from the lowest int to the highest. Range(5, 2) has span -3, so
    // step is 0 to 2 and the result 5, 4 or 3.
    const int64_t span = int64_t{max} - min;
    // Avoids a remainder by zero, and draws nothing from the sequence.
    if (span == 0) {
        return min;
    }
    const auto step = static_cast<int64_t>(NextBits() % static_cast<uint64_t>(std::abs(span)));
    return static_cast<int>(span > 0 ? min + step : min - step);
}

float RandomGenerator::Range(float min, float max)
{
    return std::lerp(min, max, Value());
}

float RandomGenerator::Value()
{
    // The 24 bits left fit a float exactly, and their maximum, 0xFFFFFF, gives 1.
    return static_cast<float>(NextBits() >> 40) / static_cast<float>(0xFFFFFF);
}

double RandomGenerator::NextDouble()
{
    return static_cast<double>(NextBits() >> 11) * 0x1p-53;
}

} // namespace base
