/*
 * Scales draws of Random::NextDouble into floats, integers and directions.
 */
#include "game/kit/utils/LRandom.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptGame {

float LRandom::GetRandom(float a, float b)
{
    return std::min(a, b) + std::abs(b - a) * GetRandom();
}

std::int64_t LRandom::GetRandomL()
{
    // The literal rounds up to 2^63 as a double, so the cast fits only while the draw stays below
    // 1.
    return static_cast<std::int64_t>(Random::NextDouble() * 9223372036854775807.0);
}

int LRandom::GetRandomI()
{
    return static_cast<int>(Random::NextDouble() * 2147483647.0);
}

Vector2 LRandom::GetInsideUnitCircle()
{
    const Vector2 draw(2 * GetRandom() - 1, 2 * GetRandom() - 1);
    const float length = draw.Magnitude();
    return length > 0.00001f ? draw / length : Vector2();
}

} // namespace Q7::ScriptGame
