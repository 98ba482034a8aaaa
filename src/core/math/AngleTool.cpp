#include "core/math/AngleTool.h"

#include "base/math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace QEL::AngleTool {

float DirToAngle(const Vector3& direction)
{
    return DirToAngle(direction.XZ());
}

float DirToAngle(Vector2 direction)
{
    return std::atan2(direction.x, direction.y) * kRadToDeg;
}

float AngleOffset(float from, float to)
{
    return DeltaAngle(from, to);
}

float AngleStep(float from, float to, float step)
{
    const float offset = AngleOffset(from, to);
    return from + Sign(offset) * std::min(std::abs(offset), step);
}

float AngleStepSmoothly(float from, float to, float referStep, float referOffset)
{
    return AngleStep(from, to, std::abs(AngleOffset(from, to)) / referOffset * referStep);
}

} // namespace QEL::AngleTool
