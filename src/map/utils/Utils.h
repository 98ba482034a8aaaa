#pragma once

#include "base/bytes/Bytes.h"
#include "base/math/Bounds.h"
#include "base/math/Curve.h"
#include "base/math/Matrix4x4.h"
#include "base/math/Quaternion.h"
#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "base/math/Vector2Int.h"
#include "base/math/Vector3.h"
#include "base/object/Ref.h"
#include "map/Fwd.h"
#include "map/view/GroundProjection.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

/// The map engine's small pure helpers. The ground is the XZ plane: a map point (x, y) stands for (x, 0, y).
namespace QEL::Map {
class Map;
} // namespace QEL::Map

namespace QEL::Map::Utils {

// Boxes and rectangles on the ground.

/// The box between two corners, in either order.
Bounds CreateBounds(Vector3 p, Vector3 q);
/// The upright box around a box after an affine transform.
Bounds TransformBounds(const Bounds& bounds, const Matrix4x4& mat);
/// The same with a node's local-to-world transform.
Bounds TransformBounds(const Bounds& bounds, const Ref<Node>& transform);
/// The ground rectangle around a ground rectangle after an affine transform.
Rect TransformRect(const Rect& rect, const Matrix4x4& mat);
/// The same with scale, then rotation, then translation.
Rect TransformRect(const Rect& rect, Vector3 position, Vector3 scale, Quaternion rotation);
Rect BoundsToRect(const Bounds& bounds);
/// The rectangle around points. For none its corner is the largest float and its size negative infinity.
Rect CalculateRect(std::span<const Vector2> points);
Vector2 ClampPoint(Vector2 p, Vector2 min, Vector2 max);

// Transforms.

/// With the projective divide.
Vector3 MultiplyPoint(const Matrix4x4& m, Vector3 point);
/// The ground point (x, 0, y) transformed, as a ground point.
Vector2 MultiplyPoint2XZ(const Matrix4x4& m, Vector2 point);
Vector2 MultiplyVector2XZ(const Matrix4x4& m, Vector2 vector);
inline Vector2 ToVector2(Vector3 v)
{
    return {v.x, v.z};
}
inline Vector3 ToVector3(Vector2 v)
{
    return {v.x, 0, v.y};
}

/// From a height, how far a view ray tilted `xRot` degrees below the horizon runs to the ground.
float HeightToViewDistance(float xRot, float height);
/// How wide the view of the map's first camera is at its near plane for a field of view of `fov` degrees; 0 without
/// a camera. Only ratios of two widths mean anything.
float CalculateViewportWidth(float fov, const Map& map);

/// The smallest power-of-two texture with at least `n` pixels; (0, 0) when there is none.
Vector2Int CalculateSmallestPOTTextureSize(int n);

// Easing from s to e, with t in 0..1.

float EaseInQuad(float s, float e, float t);
float EaseOutQuad(float s, float e, float t);
float EaseOutExpo(float s, float e, float t);
float EaseInQuint(float s, float e, float t);

// Map coordinates in thousandths.

/// Truncated toward zero.
inline int32_t F2I(float v)
{
    return static_cast<int32_t>(v * 1000);
}
inline float I2F(int32_t v)
{
    return static_cast<float>(v) / 1000;
}

// Paths.

/// The text after the last ".", or "".
std::string GetExtension(std::string_view path);
/// The text after the last "/"; without the extension it ends before the name's first ".".
std::string GetPathName(std::string_view path, bool includeExtension);
/// None for an empty or malformed text. Independent of the locale.
std::optional<float> ParseFloat(std::string_view text);

inline Bytes AllocateByteArray(size_t length)
{
    return Bytes(length);
}

inline bool IsCurveEmpty(const Curve* curve)
{
    return curve == nullptr || curve->keys.empty();
}

} // namespace QEL::Map::Utils
