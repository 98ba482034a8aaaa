#include "core/math/Geometry.h"

#include "base/math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace QEL::Common {
namespace {

void AppendCells(Vector2Int first, Vector2Int step, int count, std::vector<Vector2>& cells)
{
    for (int i = 0; i < count; ++i) {
        cells.push_back((first + step * i).ToVector2());
    }
}

} // namespace

Vector2 PlanePos(const Vector3& position)
{
    return position.XZ();
}

Vector3 WorldPos(Vector2 position)
{
    return {position.x, 0, position.y};
}

bool CheckVectorComponentEqualZero(const Vector3& vector)
{
    return vector.x == 0 || vector.y == 0 || vector.z == 0;
}

bool IsVector2Zero(Vector2 vec2, float epsilon)
{
    return vec2.SqrMagnitude() <= epsilon;
}

Vector2Int ToInt2(Vector2 vector)
{
    return Vector2Int::RoundToInt(vector);
}

Vector2Int FloorToInt2(Vector2 vector)
{
    return Vector2Int::FloorToInt(vector);
}

Vector2Int CeilToInt2(Vector2 vector)
{
    return Vector2Int::CeilToInt(vector);
}

int ManhattanLength(Vector2Int vector)
{
    return std::abs(vector.x) + std::abs(vector.y);
}

Vector3 GetIntersectWithLineAndPlane(const Vector3& linePoint, const Vector3& lineDir, const Vector3& planePoint,
                                     const Vector3& planeNormal)
{
    const Vector3 direction = lineDir.Normalized();
    const float approach = Vector3::Dot(direction, planeNormal);
    if (approach == 0) {
        return Vector3::Zero;
    }
    return linePoint + direction * (Vector3::Dot(planePoint - linePoint, planeNormal) / approach);
}

float ConvertVerticalFovToHorizontalFov(float verticalFov, float aspect)
{
    if (verticalFov < 0.001f || aspect < 0.001f) {
        return 0;
    }
    return 2 * std::atan(std::tan(verticalFov * kDegToRad / 2) * aspect) * kRadToDeg;
}

float SimplifyDegree_360(float degrees)
{
    const float remainder = std::fmod(degrees, 360.0f);
    // A tiny negative remainder would round up to 360.
    return remainder < 0 ? std::fmod(remainder + 360, 360.0f) : remainder;
}

float SimplifyDegree_180(float degrees)
{
    const float remainder = std::fmod(degrees, 360.0f);
    return std::abs(remainder) > 180 ? remainder - Sign(remainder) * 360 : remainder;
}

float GetAngleIn360Degree(Vector2 from, Vector2 to)
{
    return SimplifyDegree_360(Vector2::SignedAngle(from, to));
}

RectInt Rotate(const RectInt& rect, int times90, int anchor)
{
    const bool isSideways = times90 % 2 != 0;
    RectInt turned(0, 0, isSideways ? rect.height : rect.width, isSideways ? rect.width : rect.height);
    const int corner = anchor % 4;
    if (corner >= 0) {
        turned.x = corner % 2 == 1 ? rect.XMax() - turned.width : rect.x;
        turned.y = corner >= 2 ? rect.YMax() - turned.height : rect.y;
    }
    return turned;
}

void GetSurroundPath(int minX, int maxX, int minY, int maxY, std::vector<Vector2>& result)
{
    AppendCells({minX, minY}, Vector2Int::Right, maxX - minX, result);
    AppendCells({maxX, minY}, Vector2Int::Up, maxY - minY, result);
    AppendCells({maxX, maxY}, Vector2Int::Left, maxX - minX, result);
    AppendCells({minX, maxY}, Vector2Int::Down, maxY - minY, result);
}

void GetLeftStartSurroundPath(int minX, int maxX, int minY, int maxY, std::vector<Vector2>& result)
{
    const auto start = std::ssize(result);
    GetSurroundPath(minX, maxX, minY, maxY, result);
    std::rotate(result.begin() + start, result.end() - std::max(maxY - minY, 0), result.end());
}

} // namespace QEL::Common

namespace QEL::SCommon {

bool ApproximatelyVec3(const Vector3& a, const Vector3& b)
{
    return std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)}) < 1e-5f;
}

} // namespace QEL::SCommon
