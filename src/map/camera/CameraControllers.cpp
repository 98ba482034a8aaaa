/*
 * Works out where the map camera stands and how steeply it looks for a given height, and drives
 * two timed movements, the height bounce and the yaw turn. Bounce and curve settings are shared
 * state behind static methods; the yaw updater and the statistics keep their own. The curve pose
 * picks one of three height bands: below the split height, from there to the maximum height, and
 * above it. The pitch goes into MapCameraMgr as a side effect of CalculateCameraPoseFromHeight,
 * while GetCameraPositionFromLookAtPosition uses the same formulas read-only.
 */
#include "map/camera/CameraControllers.h"

#include "base/math/Quaternion.h"
#include "base/math/Scalar.h"
#include "base/object/Immortal.h"
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameraSetting.h"
#include "map/core/Map.h"
#include "map/utils/Utils.h"

#include <algorithm>
#include <cmath>

namespace QEL::Map {
namespace {

struct BounceState
{
    bool isBouncing = false;
    float bouncingTime = 0.2f;
    // Height units a second, negative when the end lies below the start.
    float bouncingSpeed = 0;
    float endHeight = 0;
};

BounceState& Bounce()
{
    return Immortal<BounceState>();
}

// A curve without keys switches its band off, and a maximum height of 0 means there is no band
// above it.
struct CameraCurveMovementSetting
{
    Curve forwardOffsetCurveBelowSplitHeight;
    Curve forwardOffsetCurveAboveSplitHeight;
    float splitHeight = 0;
    float maxHeight = 0;
};

CameraCurveMovementSetting& CurveSetting()
{
    return Immortal<CameraCurveMovementSetting>();
}

// With a pitch of 0 this is the level heading of the camera, called g in the pose functions below.
Vector3 ForwardOf(float pitch, float yaw)
{
    return Quaternion::Euler(pitch, yaw, 0) * Vector3::Forward;
}

/// The camera at height `h` that looks at the ground point along the pitch and the present yaw.
Vector3 PoseAt(Vector3 lookAt, float h, float pitch)
{
    return Map::CalculateCameraPositionFromLookAtPositionWithRotation(lookAt.x, lookAt.z, h, pitch,
                                                                      MapCameraMgr::updatedCameraYRotation());
}

// The length of v along the heading g, without its sign.
float Projected(Vector3 g, Vector3 v)
{
    return std::abs(Vector3::Dot(g, v));
}

// The pitch before any curve bends it; 45 degrees while there is no setting.
float BasePitch()
{
    const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::cameraSetting();
    return setting ? setting->rotationXAngle() : 45;
}

// The pitch is the angle between the level heading and the line to the look-at point. A camera 10
// up and 10 behind gets 45 degrees. The clamp matters because rounding can carry the ratio past 1,
// where acos gives NaN.
void SetPitchTowards(Vector3 result, Vector3 lookAt, Vector3 g)
{
    const Vector3 toLook = lookAt - result;
    const float lengths = toLook.Magnitude() * g.Magnitude();
    const float angle = lengths < 1e-15f ? 0 : std::acos(std::clamp(Vector3::Dot(g, toLook) / lengths, -1.0f, 1.0f));
    MapCameraMgr::SetUpdatedCameraXRotation(angle * kRadToDeg);
}

void InitRotateCenter(bool rotateCenterNotInited, bool readOnly)
{
    // Read-only callers must leave the manager untouched, so they never set the centre.
    if (rotateCenterNotInited && !readOnly) {
        const Ptr<Map> map = Map::currentMap();
        MapCameraMgr::SetCameraRotateCenter(map ? map->viewCenter() : Vector3::Zero);
    }
}

Vector3 CalculateCameraPoseFromHeightAboveSplitHeight(float h, Vector3 lookAt, bool rotateCenterNotInited,
                                                      bool readOnly)
{
    InitRotateCenter(rotateCenterNotInited, readOnly);
    const CameraCurveMovementSetting& c = CurveSetting();
    const float a = BasePitch();
    const Vector3 g = ForwardOf(0, MapCameraMgr::updatedCameraYRotation());
    const float span = c.maxHeight - c.splitHeight;
    // Equal split and maximum heights leave no span to divide by, and count as the top of the
    // band.
    const float t = span == 0 ? 1 : Clamp01((h - c.splitHeight) / span);
    const float k = Clamp01(c.forwardOffsetCurveAboveSplitHeight.Evaluate(t));
    // The curve moves the camera forwards by a share of its level distance at the maximum height,
    // which steepens the view. With a base pitch of 45 and a maximum of 100 that distance is 100;
    // at height 60 and k = 0.2 the camera stands 60 - 20 = 40 behind the look-at point, a pitch of
    // about 56 degrees.
    const Vector3 result = PoseAt(lookAt, h, a) + g * (k * Projected(g, lookAt - PoseAt(lookAt, c.maxHeight, a)));
    if (!readOnly) {
        SetPitchTowards(result, lookAt, g);
    }
    return result;
}

Vector3 CalculateCameraPoseFromHeightBelowSplitHeight(float h, Vector3 lookAt, bool rotateCenterNotInited,
                                                      bool readOnly)
{
    InitRotateCenter(rotateCenterNotInited, readOnly);
    const CameraCurveMovementSetting& c = CurveSetting();
    const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::cameraSetting();
    const float a = BasePitch();
    const Vector3 g = ForwardOf(0, MapCameraMgr::updatedCameraYRotation());
    const float s = c.splitHeight != 0 ? c.splitHeight : (setting ? setting->cameraMaxHeight() : 0);
    // This minimum allows for the bounce, so a pose can still be found for a camera pushed below
    // the normal minimum.
    const float low = MapCameraMgr::currentMinimumHeightWithBouncing();
    // std::clamp needs ordered bounds, hence the upper one is raised to the lower when the split
    // height lies beneath it.
    const float hc = std::clamp(h, low, std::max(low, s));
    const float w = setting ? setting->cameraWorldMapMinHeight() : 0;
    float time = 0;
    // Curve time runs from 0 to 1 between w and s, and from -1 to 0 between the lowest height and
    // w, meeting at 0. With low 10, w 20 and s 60, height 40 gives 0.5 and height 15 gives -0.5.
    // When the current minimum is w itself, the negative part is not used and a height below w
    // stays at time 0.
    if (hc >= w || std::abs(MapCameraMgr::currentMinimumHeight() - w) <= 1e-4f) {
        time = s == w ? 0 : Clamp01((hc - w) / (s - w));
    } else {
        time = w == low ? 0 : Clamp01((hc - low) / (w - low)) - 1;
    }
    const float k = c.forwardOffsetCurveBelowSplitHeight.Evaluate(time);
    const Vector3 at = PoseAt(lookAt, hc, a);
    // The camera moves backwards, which flattens the view: k = 1 leaves the plain pose and k = 0
    // keeps the level distance of height s. With a base pitch of 45, s = 60, height 20 and k =
    // 0.5, it goes back half of 40, to 40 behind the look-at point, and the pitch falls to about
    // 27 degrees. A k above 1 has no effect, as the shift is held at 0 or more.
    const Vector3 result = at - g * std::max(0.0f, (1 - k) * Projected(g, at - PoseAt(lookAt, s, a)));
    if (!readOnly) {
        SetPitchTowards(result, lookAt, g);
    }
    return result;
}

Vector3 CalculateCameraPoseFromHeightAboveMaxHeight(float h, Vector3 lookAt)
{
    // Uses the pitch last set, not the base pitch, and leaves it as it is.
    return PoseAt(lookAt, h, MapCameraMgr::updatedCameraXRotation());
}

} // namespace

// ---- Bounce

void CameraBounceController::StartBouncing(float startHeight, float endHeight)
{
    BounceState& state = Bounce();
    state.isBouncing = true;
    // The speed is fixed here for the whole bounce: from 8 to 10 in 0.2 seconds makes 10 units a
    // second.
    state.bouncingSpeed = state.bouncingTime <= 0 ? 0 : (endHeight - startHeight) / state.bouncingTime;
    state.endHeight = endHeight;
    // With no distance or no time the height would not change and Update could not reach an end,
    // so no bounce begins.
    if (state.bouncingSpeed == 0) {
        state.isBouncing = false;
    }
}

Vector3 CameraBounceController::Update(Vector3 p)
{
    BounceState& state = Bounce();
    const float step = Time::DeltaTime() * state.bouncingSpeed;
    float h = p.y + step;
    // The last step lands exactly on the end height instead of passing it: at 9.6 on the way to
    // 10, a step of 0.5 gives 10.
    if (std::abs(state.endHeight - p.y) <= std::abs(step)) {
        h = state.endHeight;
    }
    if (Approximately(h, state.endHeight)) {
        h = state.endHeight;
        state.isBouncing = false;
    }
    const Ptr<Map> map = Map::currentMap();
    const Vector3 center = map ? map->viewCenter() : Vector3::Zero;
    // Only the height of the given position counts; x and z are found anew from the view centre,
    // or from the origin without a map.
    return MapCameraMgr::GetCurveMovementCameraPosition(center.x, center.z, h);
}

bool CameraBounceController::isBouncing()
{
    return Bounce().isBouncing;
}

void CameraBounceController::SetBouncingTime(float seconds)
{
    // Takes effect with the next StartBouncing, since a running bounce keeps its speed.
    Bounce().bouncingTime = seconds;
}

float CameraBounceController::bouncingTime()
{
    return Bounce().bouncingTime;
}

void CameraBounceController::Reset()
{
    // The bounce time goes back to 0.2 seconds as well, so a caller's own value has to be set
    // again.
    Bounce() = BounceState{};
}

// ---- Yaw restore

void CameraHorizontalRotationAutoUpdater::Start(float startRotation, float targetRotation, float rotateSpeed)
{
    mEnabled = true;
    // Despite its name this field holds the present yaw: Update adds each step to it.
    mStartRotation = startRotation;
    mTargetRotation = targetRotation;
    mRotateSpeed = rotateSpeed;
}

float CameraHorizontalRotationAutoUpdater::Update(Vector3 p, bool& rotationUpdated, Vector3& newCameraPos)
{
    newCameraPos = Vector3::Zero;
    rotationUpdated = mEnabled;
    if (!mEnabled) {
        // This 0 is no yaw; callers must look at rotationUpdated before using either result.
        return 0;
    }
    const float maxStep = mRotateSpeed * Time::DeltaTime();
    // The difference is not wrapped at 360 degrees, so the caller chooses the direction: 350 to
    // 370 turns 20 degrees on, 350 to 10 turns 340 back.
    const float rest = mTargetRotation - mStartRotation;
    // The speed must not be negative, or the bounds of the clamp would be the wrong way round.
    const float step = std::clamp(rest, -maxStep, maxStep);
    // Arrival shows one call after the last step: that call returns the final yaw, but
    // newCameraPos is zero and must not be applied.
    if (step == 0) {
        rotationUpdated = false;
        mEnabled = false;
        return mStartRotation;
    }
    const Ptr<Map> map = Map::currentMap();
    const Vector3 center = map ? map->viewCenter() : Vector3::Zero;
    const Vector3 offset = p - center;
    // Turning the offset about the vertical axis through the view centre keeps the camera's height
    // and its distance from the centre.
    newCameraPos = offset.Magnitude() <= 1e-5f ? center : center + Quaternion::Euler(0, step, 0) * offset;
    mStartRotation += step;
    return mStartRotation;
}

// ---- Curve pose

void CameraCurveMovementController::Init()
{
    CameraCurveMovementSetting& c = CurveSetting();
    // A constant 1 makes the backward shift zero, so the pose stays at the base pitch until real
    // curves are set.
    c.forwardOffsetCurveBelowSplitHeight = Curve::Linear(0, 1, 1, 1);
}

void CameraCurveMovementController::Reset()
{
    CurveSetting() = CameraCurveMovementSetting{};
}

void CameraCurveMovementController::SetCameraXAngleChangeParameter(const Curve* below, const Curve* above, float split,
                                                                   float max)
{
    CameraCurveMovementSetting& c = CurveSetting();
    c.forwardOffsetCurveBelowSplitHeight = below ? *below : Curve();
    c.forwardOffsetCurveAboveSplitHeight = above ? *above : Curve();
    c.splitHeight = split;
    c.maxHeight = max;
    const Ref<Node>& root = MapCameraMgr::MapCameraRoot();
    if (root) {
        // Position comes before rotation because computing it sets the manager's pitch, which the
        // rotation then reads.
        root->SetPosition(CalculateCameraPoseFromHeight(root->Position(), true));
        root->SetRotation(
            Quaternion::Euler(MapCameraMgr::updatedCameraXRotation(), MapCameraMgr::updatedCameraYRotation(), 0));
    }
    MapCameraMgr::SetForceUpdate();
}

Vector3 CameraCurveMovementController::GetCameraPositionFromLookAtPosition(float lookAtX, float lookAtZ, float h)
{
    const CameraCurveMovementSetting& c = CurveSetting();
    const Vector3 lookAt(lookAtX, 0, lookAtZ);
    // The last argument keeps these calls read-only, so a pose can be asked for without turning
    // the camera.
    if (c.splitHeight <= h && h < c.maxHeight && !c.forwardOffsetCurveAboveSplitHeight.keys.empty()) {
        return CalculateCameraPoseFromHeightAboveSplitHeight(h, lookAt, false, true);
    }
    if (c.maxHeight != 0 && h >= c.maxHeight) {
        return CalculateCameraPoseFromHeightAboveMaxHeight(h, lookAt);
    }
    if (!c.forwardOffsetCurveBelowSplitHeight.keys.empty() && h < c.splitHeight) {
        return CalculateCameraPoseFromHeightBelowSplitHeight(h, lookAt, false, true);
    }
    const Ptr<Map> map = Map::currentMap();
    return map ? map->CalculateCameraPositionFromLookAtPosition(lookAtX, lookAtZ, h, 0) : Vector3(lookAtX, h, lookAtZ);
}

Vector3 CameraCurveMovementController::CalculateCameraPoseFromHeight(Vector3 p, bool forceUpdate)
{
    const CameraCurveMovementSetting& c = CurveSetting();
    // Without any curve the pitch is left alone too, and the height is not capped.
    if (c.forwardOffsetCurveBelowSplitHeight.keys.empty() && c.forwardOffsetCurveAboveSplitHeight.keys.empty()) {
        return p;
    }
    // An x below -5000 marks a rotate centre that has not been set yet.
    const bool rotateCenterNotInited = MapCameraMgr::cameraRotateCenter().x < -5000;
    const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::cameraSetting();
    const float h = setting ? std::min(p.y, setting->cameraMaxHeight()) : p.y;
    const Vector3 at(p.x, h, p.z);
    // At an unchanged height the pitch still fits, so a purely level move passes straight through.
    // A forced update, an unset rotate centre or a height below the minimum is worked out in full.
    if (!rotateCenterNotInited && Approximately(h, MapCameraMgr::lastCameraHeight()) && !forceUpdate &&
        h >= MapCameraMgr::currentMinimumHeight() - 0.001f) {
        return at;
    }
    const Vector3 forward = ForwardOf(MapCameraMgr::updatedCameraXRotation(), MapCameraMgr::updatedCameraYRotation());
    // The look-at point must be found with the old pitch, before a band function replaces it. A
    // level line of sight does not meet the ground, so the camera's own position stands in.
    const Vector3 lookAt = forward.y == 0 ? at : Map::GetViewCenterFromCamera(forward, at);
    // The limits are widened by 1e-4 so that rounding does not drop a height right on a limit out
    // of this band.
    if (c.splitHeight - 1e-4f <= h && h <= c.maxHeight + 1e-4f && !c.forwardOffsetCurveAboveSplitHeight.keys.empty()) {
        const Ptr<Map> map = Map::currentMap();
        return CalculateCameraPoseFromHeightAboveSplitHeight(h, map ? map->viewCenter() : lookAt, rotateCenterNotInited,
                                                             false);
    }
    if (c.maxHeight != 0 && h >= c.maxHeight) {
        return CalculateCameraPoseFromHeightAboveMaxHeight(h, lookAt);
    }
    if (c.forwardOffsetCurveBelowSplitHeight.keys.empty()) {
        return at;
    }
    if (h < c.splitHeight) {
        return CalculateCameraPoseFromHeightBelowSplitHeight(h, lookAt, rotateCenterNotInited, false);
    }
    // Reached at or above the split height when neither the upper curve nor the maximum height
    // applies; the pitch left by the lower curve must not linger.
    MapCameraMgr::SetUpdatedCameraXRotation(BasePitch());
    return at;
}

// ---- Statistics

CameraStatistics::CameraStatistics(int itemCountInHistory)
    : mPositionHistory(static_cast<size_t>(std::max(1, itemCountInHistory)))
{}

void CameraStatistics::Add(Vector3 position)
{
    const int n = static_cast<int>(mPositionHistory.size());
    // The counter keeps growing and only its remainder picks the slot. With 4 slots and a counter
    // of 5, slot 1 is overwritten, and the loop below reads entries 2 to 5 from slots 2, 3, 0 and
    // 1, oldest first.
    mPositionHistory[static_cast<size_t>(mNextEmptySlot % n)] = {position, static_cast<float>(Time::ScaledTime())};
    const int count = mNextEmptySlot + 1;
    const int first = std::max(0, count - n);
    float horizontal = 0;
    float vertical = 0;
    int pairs = 0;
    for (int i = first; i + 1 < count; ++i) {
        const Item& a = mPositionHistory[static_cast<size_t>(i % n)];
        const Item& b = mPositionHistory[static_cast<size_t>((i + 1) % n)];
        const float dt = b.time - a.time;
        // Two positions with the same scaled time give no speed and would divide by zero.
        if (dt <= 0) {
            continue;
        }
        horizontal += Vector2(b.position.x - a.position.x, b.position.z - a.position.z).Magnitude() / dt;
        vertical += std::abs(b.position.y - a.position.y) / dt;
        ++pairs;
    }
    // The mean of the speeds between neighbours, each pair weighing the same however long it
    // lasted; 0 until there is a usable pair.
    mHorizontalAverageSpeed = pairs == 0 ? 0 : horizontal / static_cast<float>(pairs);
    mVerticalAverageSpeed = pairs == 0 ? 0 : vertical / static_cast<float>(pairs);
    ++mNextEmptySlot;
}

} // namespace QEL::Map
