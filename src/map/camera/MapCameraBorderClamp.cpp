/*
 * Corrects proposed camera positions and derives clip distances from the current pose. The curve
 * clamp builds the permitted camera rectangle, then repairs the height along the view line so that
 * the look-at point stays put, and last holds the position across the ground by polygon or by
 * rectangle. It reads height limits from MapCameraMgr and the view direction from its own node, so
 * that node must already carry the new rotation when the clamp runs. The ring check, the clip
 * plane updates and the top-down clamp keep no state of their own.
 */
#include "map/camera/MapCameraBorderClamp.h"

#include "base/math/Plane.h"
#include "base/math/Quaternion.h"
#include "base/math/Ray.h"
#include "base/math/Scalar.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/camera/CameraClampInRegion.h"
#include "map/camera/CameraControllers.h"
#include "map/camera/CameraCurveSettings.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameraSetting.h"
#include "map/camera/MapCameras.h"
#include "map/core/Map.h"
#include "map/data/MapData.h"
#include "map/meshes/BigMesh.h"
#include "map/utils/Compare.h"
#include "map/utils/Utils.h"

#include <algorithm>
#include <cmath>

namespace QEL::Map {

void MapCameraBorderClampByCurve::RegisterType()
{
    Reflect<MapCameraBorderClampByCurve, Component>("MapCameraBorderClampByCurve")
        .Field("xClampConfig", &MapCameraBorderClampByCurve::xClampConfig)
        .Field("zClampConfig", &MapCameraBorderClampByCurve::zClampConfig);
}

void MapCameraBorderClampByCurve::SetLookAtRange(float lookAtMinX, float lookAtMinZ, float lookAtMaxX, float lookAtMaxZ)
{
    mLookAtMinX = lookAtMinX;
    mLookAtMinZ = lookAtMinZ;
    mLookAtMaxX = lookAtMaxX;
    mLookAtMaxZ = lookAtMaxZ;
    mUseCustomRange = true;
}

void MapCameraBorderClampByCurve::ClearLookAtRange()
{
    mUseCustomRange = false;
    mLookAtMinX = mLookAtMinZ = mLookAtMaxX = mLookAtMaxZ = 0;
}

Rect MapCameraBorderClampByCurve::GetLookAtRange() const
{
    return {mLookAtMinX, mLookAtMinZ, mLookAtMaxX - mLookAtMinX, mLookAtMaxZ - mLookAtMinZ};
}

void MapCameraBorderClampByCurve::SetZOffset(float minOffset, float maxOffset)
{
    if (zClampConfig) {
        zClampConfig->viewZOffsetMin = minOffset;
        zClampConfig->viewZOffsetMax = maxOffset;
    }
}

void MapCameraBorderClampByCurve::GetRange(Vector3 p, bool clampBorder, Vector3& min, Vector3& max) const
{
    const Ptr<Map> map = Map::currentMap();
    const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::cameraSetting();
    const float hMin = MapCameraMgr::currentMinimumHeight();
    const float hMax = setting ? setting->cameraMaxHeight() : hMin;
    // The limits are worked out for a height inside the allowed span, even if p lies outside it;
    // the inner max keeps std::clamp's bounds in order.
    const float h = std::clamp(p.y, hMin, std::max(hMin, hMax));
    float lowX = 0;
    float lowZ = 0;
    float highX = 0;
    float highZ = 0;
    Vector2 size;
    if (mUseCustomRange) {
        lowX = mLookAtMinX;
        lowZ = mLookAtMinZ;
        highX = mLookAtMaxX;
        highZ = mLookAtMaxZ;
        size = {highX - lowX, highZ - lowZ};
    } else if (map && map->data()) {
        const Bounds& box = map->data()->cameraViewCenterMoveRange();
        const Vector3 origin = map->origin();
        size = {box.Size().x, box.Size().z};
        // The bounce range widens only the map's own rectangle; size stays unwidened, so the
        // margins below are capped by the true extent.
        lowX = box.Min().x + origin.x - mBounceRange;
        lowZ = box.Min().z + origin.z - mBounceRange;
        highX = box.Max().x + origin.x + mBounceRange;
        highZ = box.Max().z + origin.z + mBounceRange;
    }
    if (map) {
        min = map->CalculateCameraPositionFromLookAtPosition(lowX, lowZ, h, 0);
        max = map->CalculateCameraPositionFromLookAtPosition(highX, highZ, h, 0);
    } else {
        min = {lowX, h, lowZ};
        max = {highX, h, highZ};
    }
    if (!clampBorder || !setting) {
        return;
    }
    if (setting->enableCalculateEdgeSize() && map && map->camera()) {
        const Rect view =
            map->GetViewportRect(map->camera()->firstCamera(), map->GetCameraFOVAtHeight(h), {p.x, h, p.z});
        // Half of the view is capped at half of the area: before the edge offsets, a view 160 wide
        // over an area 100 wide takes 50 from each side, so the limits meet instead of crossing.
        const float hw = std::clamp(view.width / 2, 0.0f, size.x / 2);
        const float hh = std::clamp(view.height / 2, 0.0f, size.y / 2);
        min.x += hw - setting->edgeXOffset();
        max.x -= hw - setting->edgeXOffset();
        min.z += hh - setting->edgeZOffset();
        max.z -= hh - setting->edgeZOffset();
        return;
    }
    // Blends from 0 at the lowest height to 1 at the highest; equal heights would divide by zero,
    // so they give 0.
    const float t = hMax == hMin ? 0 : Clamp01((h - hMin) / (hMax - hMin));
    if (xClampConfig) {
        const float m = std::clamp(xClampConfig->curve.Evaluate(h), 0.0f, std::max(0.0f, size.x / 2));
        min.x += Lerp(xClampConfig->bottomMinOffset, xClampConfig->bottomMaxOffset, t) + m;
        max.x += Lerp(xClampConfig->topMinOffset, xClampConfig->topMaxOffset, t) - m;
    }
    if (zClampConfig) {
        const float m = std::clamp(zClampConfig->curve.Evaluate(h), 0.0f, std::max(0.0f, size.y / 2));
        // The same offset is taken from both z limits, which shifts the span without resizing it:
        // with a margin of 10, an offset of 4 and no end offsets, min.z gains 6 and max.z loses
        // 14.
        const float o = Lerp(zClampConfig->viewZOffsetMin, zClampConfig->viewZOffsetMax, t);
        min.z += Lerp(zClampConfig->bottomMinOffset, zClampConfig->bottomMaxOffset, t) + m - o;
        max.z += Lerp(zClampConfig->topMinOffset, zClampConfig->topMaxOffset, t) - m - o;
    }
}

Vector3 MapCameraBorderClampByCurve::ClampPosition(Vector3 p, bool clampBorder, bool bounceCamera, bool canBounce,
                                                   bool& clamped)
{
    clamped = false;
    Vector3 min;
    Vector3 max;
    GetRange(p, clampBorder, min, max);
    const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::cameraSetting();
    float hMin = MapCameraMgr::currentMinimumHeight();
    if (mUseCustomRange && setting) {
        hMin = std::max(setting->cameraMinHeight(), hMin);
    }
    const float hMax = setting ? setting->cameraMaxHeight() : hMin;
    const float bounce = MapCameraMgr::GetBouncingHeight();
    // With a minimum of 30 and a bouncing height of 5, a camera at 22 counts as 25.
    const float y = bounce > 0 ? std::max(p.y, MapCameraMgr::currentMinimumHeightWithBouncing()) : p.y;
    const Ref<Node>& root = GetNode();

    if (Utils::LT(y - hMin, 0, 1e-4f)) {
        if (bounceCamera) {
            CameraBounceController::StartBouncing(p.y, hMin);
        }
        // That 25 is kept when bouncing is permitted; otherwise the camera goes back to the full
        // 30.
        const float target = bounce > 0 && (bounceCamera || canBounce) ? y : hMin;
        const float pitch = MapCameraMgr::updatedCameraXRotation();
        const Vector3 d = Quaternion::Euler(pitch, MapCameraMgr::updatedCameraYRotation(), 0) * Vector3::Forward;
        const float s = std::sin(pitch * kDegToRad);
        if (d.y != 0 && s != 0) {
            const Vector3 v = Map::GetViewCenterFromCamera(d, p);
            // d.y is minus the sine of the pitch, so stepping back from the ground point by target
            // / s lands exactly at the target height with the same point in view.
            p = v - d * (target / s);
        } else {
            p.y = target;
        }
    }
    if (Utils::GT(p.y - hMax, 0, 1e-4f) && root) {
        const Vector3 f = root->Forward();
        const float s = std::sin(root->EulerAngles().x * kDegToRad);
        if (s != 0) {
            // Moves forward along the view line: 10 too high at a pitch of 30 degrees means 10 /
            // 0.5 = 20 units.
            p = p + f * (std::abs(p.y - hMax) / s);
        }
    }
    const Ptr<Map> map = Map::currentMap();
    const std::shared_ptr<CameraClampInRegion> area = map && map->data() ? map->data()->lookAtAreaClamp() : nullptr;
    // A usable polygon replaces the rectangle altogether, so `clamped` stays false on this path.
    // Fewer than three vertices enclose no area.
    if (area && root && area->vertices().size() >= 3) {
        Vector3 v;
        const Vector3 n = Map::GetViewCenterFromCamera(root->Forward(), p);
        // With a bounce range the look-at point may leave the region by that much, as it may leave the rectangle;
        // one left outside when the range was given up comes back to the edge.
        const bool held = mBounceRange > 0 || !area->Contains(map->viewCenter())
                              ? area->HoldWithin(n, mBounceRange, v)
                              : area->ClampAndSlide(map->viewCenter(), n, v);
        if (held) {
            const Vector3 moved = map->CalculateCameraPositionFromLookAtPosition(v.x, v.z, p.y, 0);
            p.x = moved.x;
            p.z = moved.z;
        }
        return p;
    }
    clamped = p.x < min.x || p.x > max.x || p.z < min.z || p.z > max.z;
    // When the margins leave max below min, the upper bound is lifted to min, as std::clamp
    // requires ordered bounds, and the camera ends up at min.
    p.x = std::clamp(p.x, min.x, std::max(min.x, max.x));
    p.z = std::clamp(p.z, min.z, std::max(min.z, max.z));
    return p;
}

Vector3 MapCameraBorderCollisionCheck::CheckCollision(Vector3 last, Vector3 p, float r, float borderRadius,
                                                      float borderHeight)
{
    const Ptr<Map> map = Map::currentMap();
    const Vector2 c = map ? Vector2(map->mapWidth() / 2, map->mapHeight() / 2) : Vector2::Zero;
    const Vector2 offset(p.x - c.x, p.z - c.y);
    const float distance = offset.Magnitude();
    const Vector2 u = distance <= 1e-5f ? Vector2::Zero : offset / distance;
    if (p.y >= r + borderHeight) {
        return p;
    }
    const float inner = borderRadius - r;
    if (distance < inner) {
        return p;
    }
    // In the half with the larger z the step is refused outright; the other half slides the camera
    // inwards or stops its descent instead.
    if (p.z > c.y) {
        return last;
    }
    // A level or rising camera is pulled back to the inner circle at its own height. A descending
    // one is held just above the ring: with r = 1 and a border height of 5, at height 6.
    if (Utils::LE(last.y, p.y, 1e-4f)) {
        return {c.x + inner * u.x, p.y, c.y + inner * u.y};
    }
    return {p.x, r + borderHeight, p.z};
}

namespace {

/// Where the ray from the camera along one frustum edge meets the ground, or none when it points away from it.
std::optional<float> GroundDistance(Vector3 origin, float pitch)
{
    // Yaw is left out because turning about the vertical axis does not alter the distance to level
    // ground at height 0.
    const Ray ray(origin, Quaternion::Euler(pitch, 0, 0) * Vector3::Forward);
    return Plane{Vector3::Up, 0}.Raycast(ray);
}

/// The current map's cameras with where they stand, their pitch and their field of view; none while they have no
/// transform or no camera.
struct CameraPose
{
    // The clip updates unpack these fields by position, so their order must match the bindings
    // there.
    Ptr<MapCameras> Cameras;
    Vector3 Position;
    float Pitch = 0;
    float FieldOfView = 0;
};

std::optional<CameraPose> PoseOfTheMapsCamera()
{
    const Ptr<Map> map = Map::currentMap();
    const Ptr<MapCameras> cameras = map ? map->camera() : nullptr;
    if (!cameras || !cameras->transform() || !cameras->firstCamera()) {
        return std::nullopt;
    }
    return CameraPose{cameras, cameras->transform()->Position(), cameras->transform()->EulerAngles().x,
                      cameras->fieldOfView()};
}

float Truncated(float value)
{
    return Utils::I2F(Utils::F2I(value));
}

} // namespace

void MapCameraClipPlaneUpdate::UpdateNearClipPlane(float o)
{
    const std::optional<CameraPose> pose = PoseOfTheMapsCamera();
    if (!pose) {
        return;
    }
    const auto [cameras, p, a, phi] = *pose;
    const std::optional<float> e = GroundDistance(p, a + phi / 2);
    if (!e || p.y == 0) {
        return;
    }
    // The distance shrinks to the point where the lower edge is still o above the ground, and the
    // cosine projects it onto the view axis, along which clip distances are measured. At height
    // 100, pitch 60, field of view 60 and o = 20 the edge points straight down, so 80 * 0.866
    // gives about 69.3.
    const float near = std::max(std::cos(phi / 2 * kDegToRad) * (*e - *e * o / p.y), 1.0f);
    cameras->SetNearClipPlane(Truncated(near));
}

void MapCameraClipPlaneUpdate::UpdateFarClipPlane(float o)
{
    const std::optional<CameraPose> pose = PoseOfTheMapsCamera();
    if (!pose) {
        return;
    }
    const auto [cameras, p, a, phi] = *pose;
    const float edge = a - phi / 2;
    const float s = std::sin(edge * kDegToRad);
    const std::optional<float> e = GroundDistance(p, edge);
    // An upper edge that misses the ground gives no distance: the previous far plane stays.
    if (!e || s <= 0) {
        return;
    }
    // o / s lengthens the ray until it is o below the ground: height 100, an edge at 30 degrees
    // and o = 10 give 20 + 200 = 220 before the cosine.
    const float far = std::cos(phi / 2 * kDegToRad) * (o / s + *e);
    if (!std::isfinite(far) || far <= 0) {
        return;
    }
    cameras->SetFarClipPlane(Truncated(far));
}

void MapCameraClipPlaneUpdate::UpdateNearClipPlane(const CameraClipPlaneSetting* setting)
{
    const Ptr<Map> map = Map::currentMap();
    if (setting && !setting->clipCurve.keys.empty() && map && map->camera() && map->camera()->transform()) {
        UpdateNearClipPlane(setting->clipCurve.Evaluate(map->camera()->transform()->Position().y));
    }
}

void MapCameraClipPlaneUpdate::UpdateFarClipPlane(const CameraClipPlaneSetting* setting)
{
    const Ptr<Map> map = Map::currentMap();
    if (setting && !setting->clipCurve.keys.empty() && map && map->camera() && map->camera()->transform()) {
        UpdateFarClipPlane(setting->clipCurve.Evaluate(map->camera()->transform()->Position().y));
    }
}

Vector3 ClampTopDownViewCameraToRange::Clamp(Vector3 p, float fov, float aspect, float rangeMinX, float rangeMinZ,
                                             float rangeMaxX, float rangeMaxZ)
{
    const float hh = std::abs(p.y * std::tan(fov / 2 * kDegToRad));
    const float hw = hh * aspect;
    float x = p.x - hw < rangeMinX ? rangeMinX + hw : p.x;
    float z = p.z - hh < rangeMinZ ? rangeMinZ + hh : p.z;
    // Both tests read the untouched p.x. In a range of 0 to 100 with hw = 20, an x of 95
    // overshoots by 15 and becomes 80.
    if (p.x + hw > rangeMaxX) {
        x -= p.x + hw - rangeMaxX;
    }
    if (p.z + hh > rangeMaxZ) {
        z -= p.z + hh - rangeMaxZ;
    }
    return {x, p.y, z};
}

} // namespace QEL::Map
