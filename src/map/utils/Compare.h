#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <cmath>

/// Comparisons of floats within a tolerance, as the map engine makes them everywhere.
namespace QEL::Map::Utils {

inline constexpr float kDefaultTolerance = 0.0001f;

inline bool Approximately(float a, float b, float esp = kDefaultTolerance)
{
    return std::abs(a - b) <= esp;
}

inline bool Approximately(Vector3 a, Vector3 b, float esp = kDefaultTolerance)
{
    return Approximately(a.x, b.x, esp) && Approximately(a.y, b.y, esp) && Approximately(a.z, b.z, esp);
}

inline bool GE(float a, float b, float esp = kDefaultTolerance)
{
    return Approximately(a, b, esp) || a - b >= esp;
}

inline bool LE(float a, float b, float esp = kDefaultTolerance)
{
    return Approximately(a, b, esp) || b - a >= esp;
}

inline bool LT(float a, float b, float esp = kDefaultTolerance)
{
    return a <= b - esp;
}

inline bool GT(float a, float b, float esp = kDefaultTolerance)
{
    return a >= b + esp;
}

inline bool GTE(float a, float b, float esp)
{
    return a >= b + esp || Approximately(a, b, esp);
}

/// 0 when the two are within the tolerance, else -1 or 1.
inline int CompareFloat(float a, float b, float esp)
{
    if (Approximately(a, b, esp)) {
        return 0;
    }
    return a <= b - esp ? -1 : 1;
}

} // namespace QEL::Map::Utils

namespace QEL::Map {

/// Orders points by x, then y, taking coordinates within `mDistanceError` as equal. For sorts.
class CompareVector2
{
public:
    explicit CompareVector2(float distanceError) : mDistanceError(distanceError) {}

    int Compare(Vector2 a, Vector2 b) const
    {
        if (std::abs(a.x - b.x) <= mDistanceError) {
            return Utils::CompareFloat(a.y, b.y, mDistanceError);
        }
        return Utils::CompareFloat(a.x, b.x, mDistanceError);
    }

    bool operator()(Vector2 a, Vector2 b) const { return Compare(a, b) < 0; }

    float mDistanceError;
};

} // namespace QEL::Map
