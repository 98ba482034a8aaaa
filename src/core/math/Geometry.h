#pragma once

#include "base/math/RectInt.h"
#include "base/math/Vector2.h"
#include "base/math/Vector2Int.h"
#include "base/math/Vector3.h"
#include "core/Fwd.h"

#include <vector>

// Angles are in degrees, and the ground is the plane XZ.
namespace QEL::Common {

enum class EightDirection
{
    North,
    WestNorth,
    West,
    WestSouth,
    South,
    EastSouth,
    East,
    EastNorth,
};

Vector2 PlanePos(const Vector3& position);
Vector3 WorldPos(Vector2 position);

/// Whether any component is exactly 0.
bool CheckVectorComponentEqualZero(const Vector3& vector);
/// Whether the squared length is at most `epsilon`.
bool IsVector2Zero(Vector2 vec2, float epsilon = 0.00001f);

/// Rounds halves to even.
Vector2Int ToInt2(Vector2 vector);
Vector2Int FloorToInt2(Vector2 vector);
Vector2Int CeilToInt2(Vector2 vector);
int ManhattanLength(Vector2Int vector);

/// The zero vector for a line that runs along the plane.
Vector3 GetIntersectWithLineAndPlane(const Vector3& linePoint, const Vector3& lineDir, const Vector3& planePoint,
                                     const Vector3& planeNormal);

float ConvertVerticalFovToHorizontalFov(float verticalFov, float aspect);

/// In [0, 360).
float SimplifyDegree_360(float degrees);

/// In [-180, 180].
float SimplifyDegree_180(float degrees);

/// Counter-clockwise, in [0, 360); 0 if either vector has no length.
float GetAngleIn360Degree(Vector2 from, Vector2 to);

/// The rectangle after quarter turns, sideways for any odd count, a negative one too. It keeps the corner `anchor`: 0
/// lower left, 1 lower right, 2 upper left, 3 upper right. A negative anchor that is no multiple of 4 puts it at 0, 0.
RectInt Rotate(const RectInt& rect, int times90, int anchor = 0);

/// Appends the border cells counter-clockwise, from the lower left corner.
void GetSurroundPath(int minX, int maxX, int minY, int maxY, std::vector<Vector2>& result);

/// The same from the upper left corner.
void GetLeftStartSurroundPath(int minX, int maxX, int minY, int maxY, std::vector<Vector2>& result);

} // namespace QEL::Common

namespace QEL::SCommon {

/// Whether each coordinate differs by less than 0.00001.
bool ApproximatelyVec3(const Vector3& a, const Vector3& b);

} // namespace QEL::SCommon
