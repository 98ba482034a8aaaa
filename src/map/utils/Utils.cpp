/*
 * Gathers helpers that keep no state of their own, for geometry, easing, texture sizes, path names
 * and the camera's view. Boxes and rectangles share TransformedRange, which works out one output
 * axis at a time. The flat helpers treat a 2D point as lying on the ground plane, its y standing
 * for z in space.
 */
#include "map/utils/Utils.h"

#include "base/math/Scalar.h"
#include "base/text/Parse.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameras.h"
#include "map/core/Map.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace QEL::Map::Utils {
namespace {

/// The range of one output row of an affine transform over a box, without building its corners.
std::pair<float, float> TransformedRange(const Matrix4x4& mat, int row, Vector3 min, Vector3 max)
{
    float low = mat(row, 3);
    float high = mat(row, 3);
    for (int column = 0; column < 3; ++column) {
        const float a = mat(row, column) * min[column];
        const float b = mat(row, column) * max[column];
        // A negative factor swaps which end is smaller. With factor -2, range 1 to 3 and
        // translation 5, the products are -2 and -6, so the row runs from -1 to 3.
        low += std::min(a, b);
        high += std::max(a, b);
    }
    return {low, high};
}

} // namespace

Bounds CreateBounds(Vector3 p, Vector3 q)
{
    return Bounds::FromMinMax(Vector3::Min(p, q), Vector3::Max(p, q));
}

Bounds TransformBounds(const Bounds& bounds, const Matrix4x4& mat)
{
    Vector3 min;
    Vector3 max;
    for (int axis = 0; axis < 3; ++axis) {
        const auto [low, high] = TransformedRange(mat, axis, bounds.Min(), bounds.Max());
        min[axis] = low;
        max[axis] = high;
    }
    // The result is aligned to the axes again, so a rotated box can grow, and transforming it back
    // need not restore it.
    return Bounds::FromMinMax(min, max);
}

Bounds TransformBounds(const Bounds& bounds, const Ref<Node>& transform)
{
    return TransformBounds(bounds, transform->LocalToWorld());
}

Rect TransformRect(const Rect& rect, const Matrix4x4& mat)
{
    const Vector3 min = ToVector3(rect.Min());
    const Vector3 max = ToVector3(rect.Max());
    const auto [xLow, xHigh] = TransformedRange(mat, 0, min, max);
    // Row 2 is the z output; row 1, the height, is left out.
    const auto [yLow, yHigh] = TransformedRange(mat, 2, min, max);
    return Rect::MinMaxRect(xLow, yLow, xHigh, yHigh);
}

Rect TransformRect(const Rect& rect, Vector3 position, Vector3 scale, Quaternion rotation)
{
    return TransformRect(rect, Matrix4x4::TRS(position, rotation, scale));
}

Rect BoundsToRect(const Bounds& bounds)
{
    return {bounds.Min().x, bounds.Min().z, bounds.Size().x, bounds.Size().z};
}

Rect CalculateRect(std::span<const Vector2> points)
{
    constexpr float kLargest = std::numeric_limits<float>::max();
    Vector2 min(kLargest, kLargest);
    Vector2 max(-kLargest, -kLargest);
    if (points.empty()) {
        constexpr float kInfinity = std::numeric_limits<float>::infinity();
        // Without points the size is negative infinity, so the result cannot be taken for a single
        // point, whose size is 0.
        return {min.x, min.y, -kInfinity, -kInfinity};
    }
    for (const Vector2 p : points) {
        min = Vector2::Min(min, p);
        max = Vector2::Max(max, p);
    }
    return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

Vector2 ClampPoint(Vector2 p, Vector2 min, Vector2 max)
{
    const auto clamp = [](float v, float low, float high) { return v < low ? low : (v > high ? high : v); };
    return {clamp(p.x, min.x, max.x), clamp(p.y, min.y, max.y)};
}

Vector3 MultiplyPoint(const Matrix4x4& m, Vector3 point)
{
    return m.MultiplyPoint(point);
}

Vector2 MultiplyPoint2XZ(const Matrix4x4& m, Vector2 point)
{
    return {m(0, 0) * point.x + m(0, 2) * point.y + m(0, 3), m(2, 0) * point.x + m(2, 2) * point.y + m(2, 3)};
}

Vector2 MultiplyVector2XZ(const Matrix4x4& m, Vector2 vector)
{
    // The translation column is left out because a direction has no position; MultiplyPoint2XZ
    // adds it.
    return {m(0, 0) * vector.x + m(0, 2) * vector.y, m(2, 0) * vector.x + m(2, 2) * vector.y};
}

float HeightToViewDistance(float xRot, float height)
{
    // The distance is the hypotenuse over the height: a pitch of 30 degrees and a height of 10
    // give 20. A pitch of 0 has no finite answer.
    return height / std::sin(xRot * kDegToRad);
}

Vector2Int CalculateSmallestPOTTextureSize(int n)
{
    const int s = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const bool isPowerOfTwo = s > 0 && (s & (s - 1)) == 0;
    if (isPowerOfTwo) {
        return {s, s};
    }
    int w = 1;
    while (w <= s) {
        w *= 2;
    }
    // Halves the second side until the area falls short, then returns the size before that. For n
    // = 20, s is 5 and w is 8: 8 x 4 holds 20 but 8 x 2 does not, so the result is 8 x 4. For n =
    // 0 nothing falls short and the size is 0 x 0.
    for (int c = w; c >= 1; c /= 2) {
        if (w * c < n) {
            return {w, 2 * c};
        }
    }
    return {0, 0};
}

float EaseInQuad(float s, float e, float t)
{
    return (e - s) * t * t + s;
}

float EaseOutQuad(float s, float e, float t)
{
    return s - (e - s) * t * (t - 2);
}

float EaseOutExpo(float s, float e, float t)
{
    // At t = 1 this is still 1/1024 of the way short of e: going from 0 to 1024, it gives 1023.
    return (e - s) * (1 - std::pow(2.0f, -10 * t)) + s;
}

float EaseInQuint(float s, float e, float t)
{
    return (e - s) * t * t * t * t * t + s;
}

std::string GetExtension(std::string_view path)
{
    const size_t dot = path.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

std::string GetPathName(std::string_view path, bool includeExtension)
{
    const size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!includeExtension) {
        // Cuts at the first dot, while GetExtension goes by the last: town.data.bytes gives town
        // here and bytes there.
        name = name.substr(0, name.find('.'));
    }
    return std::string(name);
}

std::optional<float> ParseFloat(std::string_view text)
{
    return text.empty() ? std::nullopt : TryParse<float>(text);
}

float CalculateViewportWidth(float fov, const Map& map)
{
    const Ptr<MapCameras> cameras = map.camera();
    const Ref<Camera> camera = cameras ? cameras->firstCamera() : nullptr;
    if (!camera) {
        return 0;
    }
    // Dividing by 360 instead of 180 halves the angle while converting it to radians. With fov 90,
    // aspect 2 and the near plane at 1, the tangent is 1 and the width 4.
    return camera->Aspect() * 2 * camera->NearClipPlane * std::tan(fov * std::numbers::pi_v<float> / 360.0f);
}

} // namespace QEL::Map::Utils
