/*
 * Turns zoom gestures and timed zooms into a camera position in mCameraPos and, in the 2D mode, an
 * orthographic size passed to MapCameraMgr. A 3D gesture starts with Reset(), which stores the
 * present zoom value; the touch methods scale or step that value, look up a distance for it in the
 * setting and put the camera behind the view centre. A timed zoom is started once and then
 * advanced by calling UpdateZooming() until it returns true; gesture zooms are ignored meanwhile.
 * The wheel actions feed the scroll delta of a single touch into these methods and hand the result
 * out through GetTargetPosition().
 */
#include "map/camera/ZoomActions.h"

#include "base/math/Plane.h"
#include "base/math/Quaternion.h"
#include "base/math/Ray.h"
#include "base/math/Scalar.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameraSetting.h"
#include "map/camera/MapCameras.h"
#include "map/core/Map.h"
#include "map/touch/MapTouchManager.h"

#include <algorithm>
#include <cmath>

namespace QEL::Map {
namespace {

// Prefers the current map's cameras and falls back to the manager's when no map is current. The
// result can be null.
Ref<Camera> FirstCamera()
{
    const Ptr<Map> map = Map::currentMap();
    const Ptr<MapCameras> cameras = map ? map->camera() : MapCameraMgr::mapCameras();
    return cameras ? cameras->firstCamera() : nullptr;
}

Vector3 ViewCenter()
{
    const Ptr<Map> map = Map::currentMap();
    return map ? map->viewCenter() : Vector3::Zero;
}

/// Fast at first, slow at the end: 70 % of the way at 70 % of the time.
float Ease(float t)
{
    // The two pieces meet at t = 0.7, where both give 0.7, so the motion has no jump. For example,
    // t = 0.35 gives 0.175 and t = 0.775 gives 0.7 + 0.3 * 0.5 = 0.85.
    return t < 0.7f ? t * t / 0.7f : 0.7f + 0.3f * std::sqrt((t - 0.7f) / 0.3f);
}

} // namespace

// ---- 3D

ZoomActionBase::ZoomActionBase(CameraActionType type) : CameraAction(type)
{
    Init();
}

double ZoomActionBase::Now()
{
    // Whole milliseconds, counted down also for a moment before the clock's start.
    return std::floor(Time::RealTime() * 1000);
}

// Leaves the zoom values at 0, so a gesture needs Reset() first to give TouchZoomed() something to
// scale.
void ZoomActionBase::Init()
{
    mIsAutoZooming = false;
    mZoomStartTime = mZoomEndTime = 0;
    mZoomStartVDF = mZoomCurrentVDF = mZoomEndVDF = 0;
    mCameraPos = MapCameraMgr::updatedCameraPosition();
    mCameraViewDistance = Map::currentMap() ? Vector3::Distance(mCameraPos, ViewCenter()) : 0;
}

void ZoomActionBase::Reset()
{
    mCameraPos = MapCameraMgr::updatedCameraPosition();
    mCameraViewDistance = Vector3::Distance(mCameraPos, ViewCenter());
    // Built from the distance set just above, so the order matters. A distance of 200 and a field
    // of view of 40 give 8000; a later rate of 0.9 then looks up 7200.
    mZoomStartVDF = mZoomCurrentVDF = GetCurrentCameraVDF();
    // Curve movement scales the height instead of the zoom value and needs its own reference.
    mZoomStartHeight = mCameraPos.y;
}

// Uses the stored view distance, which is only as recent as the last reset or placement. Without
// cameras the result is 0.
float ZoomActionBase::GetCurrentCameraVDF() const
{
    const Ptr<MapCameras>& cameras = MapCameraMgr::mapCameras();
    return mCameraViewDistance * (cameras ? cameras->fieldOfView() : 0);
}

void ZoomActionBase::PlaceBehindViewCenter(float distance, Vector3 forward)
{
    const Vector3 center = ViewCenter();
    mCameraViewDistance = distance;
    // The centre's own height is dropped, so the camera's height comes from forward alone, which
    // must have length 1. Distance 100 and forward (0, -0.6, 0.8) put the camera at height 60 and
    // 80 back in z.
    mCameraPos = Vector3(center.x, 0, center.z) - forward * distance;
}

void ZoomActionBase::TouchZoomed(int, int, float scrollRate)
{
    if (mIsAutoZooming) {
        return;
    }
    // Here the manager supplies the whole position, and mCameraViewDistance keeps its former
    // value.
    if (MapCameraMgr::hasCurveMovement()) {
        const Vector3 center = ViewCenter();
        mCameraPos = MapCameraMgr::GetCurveMovementCameraPosition(center.x, center.z, mZoomStartHeight * scrollRate);
        return;
    }
    const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::cameraSetting();
    const Ref<Camera> camera = FirstCamera();
    float dist = 0;
    float fov = 0;
    // Only the distance is applied; the field of view from the lookup is not used here. If the
    // lookup fails, the camera stays where it is.
    if (setting && camera && setting->GetDistFovByVDF(mZoomStartVDF * scrollRate, dist, fov)) {
        PlaceBehindViewCenter(dist, camera->GetNode()->Forward());
    }
}

void ZoomActionBase::TouchZoomedAccumulate(int, int, float d)
{
    if (mIsAutoZooming) {
        return;
    }
    // Steps add up on the value stored by Reset(), whereas TouchZoomed() measures each rate
    // against the unchanged start.
    mZoomCurrentVDF += d;
    const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::cameraSetting();
    const Ref<Camera> camera = FirstCamera();
    float dist = 0;
    float fov = 0;
    if (setting && camera && setting->GetDistFovByVDF(mZoomCurrentVDF, dist, fov)) {
        PlaceBehindViewCenter(dist, camera->GetNode()->Forward());
    }
}

void ZoomActionBase::SetCameraVDFCurve(float vdf, float interpolateTime)
{
    if (!mIsAutoZooming) {
        mZoomStartTime = static_cast<int32_t>(Now());
        // Cut to whole milliseconds. A duration of 0 makes the next UpdateZooming() go straight to
        // the end value.
        mZoomEndTime = mZoomStartTime + static_cast<int32_t>(interpolateTime);
        mZoomStartVDF = GetCurrentCameraVDF();
        mZoomEndVDF = vdf;
        mIsAutoZooming = true;
    }
    // Also runs when the request itself was ignored because a zoom is under way.
    MapCameraMgr::ResetAutoUpdateTargetHeight();
}

bool ZoomActionBase::UpdateZooming()
{
    if (!mIsAutoZooming) {
        return false;
    }
    const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::cameraSetting();
    const double now = Now();
    float dist = 0;
    float fov = 0;
    if (now >= mZoomEndTime) {
        // Cleared before the lookup, so the zoom ends and gestures work again even if no distance
        // is found for the end value.
        mIsAutoZooming = false;
        if (setting && setting->GetDistFovByVDF(mZoomEndVDF, dist, fov)) {
            mCameraViewDistance = dist;
            // Unlike PlaceBehindViewCenter(), this counts from the view centre's real height.
            CalculateCameraPositionFromViewPosition(FirstCamera(), ViewCenter(), true);
        }
        return true;
    }
    const double span = mZoomEndTime - mZoomStartTime;
    const auto t = static_cast<float>(span <= 0 ? 1 : (now - mZoomStartTime) / span);
    const float e = Ease(t);
    // The ease runs over the zoom value, not over the distance. From 8000 to 4000, t = 0.5 eases
    // to about 0.357 and gives about 6571.
    if (setting && setting->GetDistFovByVDF(mZoomStartVDF + (mZoomEndVDF - mZoomStartVDF) * e, dist, fov)) {
        const Vector3 forward =
            Quaternion::Euler(setting->rotationXAngle(), MapCameraMgr::updatedCameraYRotation(), 0) * Vector3::Forward;
        PlaceBehindViewCenter(dist, forward);
    }
    return false;
}

// Needs mCameraViewDistance to be set beforehand. The original forward combines the setting's
// pitch with the present yaw; otherwise the camera node's direction counts, and without a node
// mCameraPos stays unchanged.
void ZoomActionBase::CalculateCameraPositionFromViewPosition(const Ref<Camera>& camera, Vector3 pos,
                                                             bool useOriginalForward)
{
    Vector3 forward;
    if (useOriginalForward) {
        const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::cameraSetting();
        const float pitch = setting ? setting->rotationXAngle() : MapCameraMgr::updatedCameraXRotation();
        forward = Quaternion::Euler(pitch, MapCameraMgr::updatedCameraYRotation(), 0) * Vector3::Forward;
    } else if (camera && camera->GetNode()) {
        forward = camera->GetNode()->Forward();
    } else {
        return;
    }
    mCameraPos = pos - forward * mCameraViewDistance;
}

Vector3 ZoomActionBase::FromScreenToWorldPosition(Vector2 screenPos, const Ref<Camera>& camera)
{
    if (!camera) {
        return Vector3::Zero;
    }
    const Ray ray = camera->ScreenPointToRay(screenPos);
    // A ray almost parallel to the ground would make the division below blow up.
    if (std::abs(ray.direction.y) < 1e-6f) {
        return Vector3::Zero;
    }
    // Solves origin.y + t * direction.y = 0 for the ground plane y = 0: from height 100 with
    // direction.y = -0.5, t is 200.
    const float t = -ray.origin.y / ray.direction.y;
    return ray.GetPoint(t);
}

// ---- 2D

ZoomActionBase2D::ZoomActionBase2D(CameraActionType type) : CameraAction(type)
{
    Init();
}

void ZoomActionBase2D::Init()
{
    mIsAutoZooming = false;
    mZoomStartOrthoSize = mZoomEndOrthoSize = 0;
    mZoomStartTime = mZoomEndTime = 0;
    mCameraPos = MapCameraMgr::updatedCameraPosition();
}

void ZoomActionBase2D::Reset()
{
    mCameraPos = MapCameraMgr::updatedCameraPosition();
    mZoomStartOrthoSize = GetCurrentCameraOrthoSize();
}

float ZoomActionBase2D::GetCurrentCameraOrthoSize() const
{
    return MapCameraMgr::updatedOrthographicSize();
}

void ZoomActionBase2D::ZoomAt(float pivotX, float pivotY, float deltaDistance)
{
    const Ref<Camera> camera = FirstCamera();
    if (mIsAutoZooming || !camera) {
        return;
    }
    const auto w = static_cast<float>(camera->PixelWidth());
    const auto h = static_cast<float>(camera->PixelHeight());
    if (w <= 0 || h <= 0) {
        return;
    }
    const Rect pixels = camera->PixelRect();
    const float cx = pixels.x + pixels.width / 2;
    const float cy = pixels.y + pixels.height / 2;
    const float aspect = camera->Aspect();
    const float s = MapCameraMgr::updatedOrthographicSize();
    // The step is cut to what the size range still allows: at size 950 with a maximum of 1000, a
    // step of 100 becomes 50.
    const float delta = std::clamp(s + deltaDistance, MapCameraMgr::minOrthoSize(), MapCameraMgr::maxOrthoSize()) - s;
    const float newH = h + delta;
    const float newW = w + aspect * delta;
    // Finds where the pivot would land in the resized view; the difference is then added to the
    // camera position. With a 2000 x 1000 view starting at 0, aspect 2 and delta 100, newW is
    // 2200, a pivot at x = 500 lands at 550 - 100 = 450, and the camera moves by 50.
    const float x = pivotX / w * newW + cx - newW / 2;
    const float y = pivotY / h * newH + cy - newH / 2;
    // The orthographic size is half the view's height, so a height change of delta changes it by
    // half of that.
    MapCameraMgr::SetUpdatedOrthographicSize(s + delta / 2);
    mCameraPos.x += pivotX - x;
    mCameraPos.z += pivotY - y;
}

void ZoomActionBase2D::SetCameraTargetOrthoSize(const Ref<Camera>&, float orthoSize, float interpolateTime)
{
    if (mIsAutoZooming) {
        return;
    }
    mZoomStartTime = static_cast<int32_t>(ZoomActionBase::Now());
    mZoomEndTime = mZoomStartTime + static_cast<int32_t>(interpolateTime);
    mZoomStartOrthoSize = GetCurrentCameraOrthoSize();
    mZoomEndOrthoSize = orthoSize;
    mIsAutoZooming = true;
}

void ZoomActionBase2D::AutoZoomToOrthoSize(float targetOrthoSize, float duration)
{
    SetCameraTargetOrthoSize(FirstCamera(), targetOrthoSize, duration);
}

// Changes the size only and leaves mCameraPos alone, so a timed 2D zoom has no pivot, unlike
// ZoomAt().
bool ZoomActionBase2D::UpdateZooming()
{
    if (!mIsAutoZooming) {
        return false;
    }
    const double now = ZoomActionBase::Now();
    if (now >= mZoomEndTime) {
        mIsAutoZooming = false;
        // Sets the end size itself, since the last eased step may have stopped short of it.
        MapCameraMgr::SetUpdatedOrthographicSize(mZoomEndOrthoSize);
        return true;
    }
    const double span = mZoomEndTime - mZoomStartTime;
    const auto t = static_cast<float>(span <= 0 ? 1 : (now - mZoomStartTime) / span);
    MapCameraMgr::SetUpdatedOrthographicSize(mZoomStartOrthoSize + (mZoomEndOrthoSize - mZoomStartOrthoSize) * Ease(t));
    return false;
}

// ---- Wheel

CameraScroll::CameraScroll() : ZoomActionBase(CameraActionType::Scroll) {}

// Turning off finishes a running action; turning on starts nothing until the wheel moves.
void CameraScroll::SetOn(bool on)
{
    mOn = on;
    if (!on) {
        SetFinished(true);
    }
}

void CameraScroll::UpdateImpl(Vector3 p)
{
    if (MapTouchManager::touchCount() != 1 || !mOn) {
        Reset();
        SetFinished(true);
        return;
    }
    const Ptr<IMapTouch> touch = MapTouchManager::GetTouch(0);
    // A missing touch counts as no movement and returns below, so touch is not null where its
    // position is read.
    const float delta = touch ? touch->scrollDelta().y : 0;
    if (delta == 0) {
        // A pointer counts as one touch all the time: a frame without wheel movement ends the zoom, so that the
        // camera is not held at the last notch's place.
        if (enabled()) {
            SetFinished(true);
            // A notch may have pushed the camera below the lowest height: the next report springs it back.
            MapCameraMgr::SetEnableBouncing(true);
        }
        return;
    }
    const float hMin = MapCameraMgr::currentMinimumHeight();
    const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::cameraSetting();
    const float hMax = setting ? setting->cameraMaxHeight() : hMin;
    // Blocks only zooming out (delta < 0), so the wheel can still bring the camera down from the
    // top.
    if (p.y >= hMax && p.y > hMin && mHasHeightLimit && delta < 0) {
        return;
    }
    // Each notch counts from where the camera is now, so that notches add up.
    Reset();
    SetEnabled(true);
    const Ptr<MapCameras>& cameras = MapCameraMgr::mapCameras();
    const float height = cameras && cameras->transform() ? cameras->transform()->Position().y : p.y;
    // Without a setting hMax equals hMin, and the test avoids a division by zero.
    const float t = hMax == hMin ? 0 : Clamp01((height - hMin) / (hMax - hMin));
    // A smooth curve from 0 to 1 blends the small and the large step; only the sign of delta
    // counts, not its size. Halfway up, t = 0.5 gives s = 0.5 and step = 0.125, so the rate is
    // 0.845 inwards or 1.155 outwards.
    const float s = 3 * t * t - 2 * t * t * t;
    const float step = 0.2f * s + 0.05f * (1 - s);
    const float rate = 1 - (step + 0.03f) * (delta >= 0 ? 1.0f : -1.0f);
    mScrollRate = rate;
    const Vector2 position = touch->position();
    TouchZoomed(static_cast<int>(position.x), static_cast<int>(position.y), rate);
    MapCameraMgr::ResetAutoUpdateTargetHeight();
}

Vector3 CameraScroll::GetTargetPosition()
{
    // Reading the target also reports its height to the manager, so this is no plain getter.
    MapCameraMgr::SetCameraHeightChangeTargetHeight(mCameraPos.y);
    return mCameraPos;
}

CameraScroll2D::CameraScroll2D() : ZoomActionBase2D(CameraActionType::Scroll) {}

void CameraScroll2D::UpdateImpl(Vector3 p)
{
    mCurrentPos = p;
    if (MapTouchManager::touchCount() == 1 && mOn) {
        const Ptr<IMapTouch> touch = MapTouchManager::GetTouch(0);
        const float delta = touch ? touch->scrollDelta().y : 0;
        // Unlike in CameraScroll, a still wheel does not finish the action; that happens below,
        // once there is no longer exactly one touch.
        if (delta == 0) {
            return;
        }
        SetEnabled(true);
        const Vector2 pointer = touch->position();
        // ZoomAt() halves the step, so a notch changes the size by 50 unless the range cuts it.
        ZoomAt(pointer.x, pointer.y, delta >= 0 ? -100.0f : 100.0f);
        return;
    }
    Reset();
    SetFinished(true);
}

CameraMayaZoom::CameraMayaZoom() : CameraAction(CameraActionType::MayaZoom) {}

void CameraMayaZoom::SetOn(bool on)
{
    mOn = on;
    if (!on) {
        SetFinished(true);
    }
}

Vector3 CameraMayaZoom::GetTargetPosition()
{
    // While changes of the X angle are off, each read of the target also has the manager update
    // its rotate centre.
    if (!MapCameraMgr::enableCameraXAngleChange()) {
        MapCameraMgr::UpdateRotateCenter();
    }
    return mCameraTargetPos;
}

} // namespace QEL::Map
