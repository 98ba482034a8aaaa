/*
 * Works out where views meet level ground and how a camera state must shift or turn. The functions
 * change neither the camera nor the caller's state, so they also serve for states that are only
 * planned. An empty result means that there is no usable point or edge, and callers have to test
 * for it.
 */
#include "script/camera/CameraGeometry.h"

#include "base/math/Plane.h"
#include "base/math/Quaternion.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace Q7::ScriptCore::CameraGeometry {

std::optional<Vector3> GetPointWithViewRayToPlane(const Ref<Camera>& camera, Vector2 viewport, float xzPlane)
{
    if (!camera) {
        return std::nullopt;
    }
    const Ray ray = camera->ViewportPointToRay(viewport);
    const Plane plane(Vector3::Up, -xzPlane);
    const float approach = Vector3::Dot(ray.direction, plane.normal);
    if (approach == 0) {
        return std::nullopt;
    }
    // With the plane at 0, an origin at height 50 and a direction whose y is -0.5, this gives -50
    // / -0.5 = 100.
    const float distance = -plane.GetDistanceToPoint(ray.origin) / approach;
    // Written as a negation so that NaN is turned away along with planes behind the ray.
    if (!(distance >= 0)) {
        return std::nullopt;
    }
    const Vector3 direction = ray.direction.SqrMagnitude() < 1e-10f ? Vector3::Zero : ray.direction.Normalized();
    return ray.origin + direction * distance;
}

std::optional<Vector3> GetLookAtPointOnXZPlane(const CameraModifyInfo& info, float xzPlane)
{
    if (info.Rotation.x == 0) {
        return std::nullopt;
    }
    const Vector3 forward = Quaternion::Euler(info.Rotation) * Vector3::Forward;
    if (forward.y == 0) {
        return std::nullopt;
    }
    const float t = (xzPlane - info.Position.y) / forward.y;
    return Vector3(info.Position.x + forward.x * t, xzPlane, info.Position.z + forward.z * t);
}

std::optional<Vector3> CalcBoundaryCorrection(const RangeBound& range, const CameraModifyInfo& target)
{
    const auto lookAt = GetLookAtPointOnXZPlane(target, 0);
    if (!lookAt) {
        return std::nullopt;
    }
    // The minimum is checked first, so a range whose ends are swapped holds at its minimum.
    const auto clamp = [](float value, Vector2 bounds) {
        return value < bounds.x ? bounds.x : (value > bounds.y ? bounds.y : value);
    };
    // X and Z are measured at the look-at point, yet fit the camera's position too, as a level
    // move shifts both alike. For RangeX (10, 90) and a look-at x of 95 the result is -5.
    return Vector3(clamp(lookAt->x, range.RangeX) - lookAt->x,
                   clamp(target.Position.y, range.RangeY) - target.Position.y,
                   clamp(lookAt->z, range.RangeZ) - lookAt->z);
}

std::optional<Vector3> CheckViewportCloseToViewEdge(Vector2 viewportPos, float viewPercent)
{
    if (viewportPos.x < viewPercent) {
        return Vector3(-1, 0, 0);
    }
    if (viewportPos.x > 1 - viewPercent) {
        return Vector3(1, 0, 0);
    }
    if (viewportPos.y < viewPercent) {
        return Vector3(0, 0, -1);
    }
    if (viewportPos.y > 1 - viewPercent) {
        return Vector3(0, 0, 1);
    }
    return std::nullopt;
}

CameraModifyInfo CalcCameraPositionWithRotateMap(CameraModifyInfo info, Vector3 xzPoint, float degree)
{
    info.Position = xzPoint + Quaternion::AngleAxis(degree, Vector3::Up) * (info.Position - xzPoint);
    // The yaw turns with the orbit, so the camera keeps facing the point as before. The sum is not
    // wrapped: 350 plus 20 stays 370.
    info.Rotation.y += degree;
    return info;
}

} // namespace Q7::ScriptCore::CameraGeometry
