/*
 * Controls the camera's height and shakes it, in three separate actions. The first collects
 * reports about the range the camera is in and turns them into the manager's minimum height. The
 * second raises the camera as the view moves away from a centre: its update raises a target height
 * and GetTargetPosition climbs towards it at a limited speed. The third moves an offset between
 * random points and brings it back to zero when the time is up.
 */
#include "map/camera/HeightActions.h"

#include "base/math/Scalar.h"
#include "base/random/Random.h"
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameraSetting.h"
#include "map/camera/MapCameras.h"
#include "map/core/Map.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace QEL::Map {

// ---- Automatic height

CameraAutoUpdateHeight::CameraAutoUpdateHeight() : ZoomActionBase(CameraActionType::AutoUpdateHeight)
{
    SetIgnoreAxis(true);
}

void CameraAutoUpdateHeight::SetMinimumHeight(float height, CameraAutoUpdateState state)
{
    mUpdated = true;
    if (state == CameraAutoUpdateState::InTransitionRange) {
        mIsInTransitionRange = true;
        // 0 means that no height is known yet, so the first one is taken as it is; a plain minimum
        // would stay at 0. After that the lowest wins: 40, then 30, then 35 leaves 30.
        mMinimumTransitionHeight = mMinimumTransitionHeight == 0 ? height : std::min(mMinimumTransitionHeight, height);
    } else if (state == CameraAutoUpdateState::InCityRange) {
        mIsInCityRange = true;
    }
}

void CameraAutoUpdateHeight::UpdateImpl(Vector3 p)
{
    mCurrentCameraPos = p;
    // Without a new report the manager keeps the minimum height it has.
    if (!mOn || !mUpdated) {
        return;
    }
    if (mIsInTransitionRange) {
        SetEnabled(true);
    }
    const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::cameraSetting();
    // The city range wins when both ranges were reported. A report that set neither flag leads to
    // the world map's minimum.
    if (mIsInCityRange) {
        MapCameraMgr::SetCurrentMinimumHeight(setting ? setting->cameraMinHeight() : 0);
    } else if (mIsInTransitionRange) {
        MapCameraMgr::SetCurrentMinimumHeight(mMinimumTransitionHeight);
    } else {
        MapCameraMgr::SetCurrentMinimumHeight(setting ? setting->cameraWorldMapMinHeight() : 0);
    }
    mUpdated = false;
}

// Drops the reports, so the next update rests on new ones. SetMinimumHeight therefore has to be
// called after this and before UpdateImpl.
void CameraAutoUpdateHeight::PostUpdate()
{
    mIsInCityRange = false;
    mIsInTransitionRange = false;
    mUpdated = false;
}

// ---- Height change

CameraHeightChange::CameraHeightChange() : ZoomActionBase(CameraActionType::ChangeCameraHeight)
{
    SetIgnoreAxis(true);
}

void CameraHeightChange::StartMoving(Vector3 center, float startDistance, Vector2 cameraHeightRange,
                                     Vector2 xzDistanceAndHeightRatioRange, Vector2 cameraRisingSpeedRange)
{
    SetEnabled(true);
    mTargetCenter = center;
    mStartDistance = startDistance;
    mCameraHeightRange = cameraHeightRange;
    mXZDistanceAndHeightRatioRange = xzDistanceAndHeightRatioRange;
    mRisingSpeedRange = cameraRisingSpeedRange;
    // Starts from the position of the last update, which UpdateImpl stores even while the action
    // is disabled.
    mTargetHeight = mCurrentCameraPos.y;
}

// Runs from 0 at the top of the height range to 1 at the bottom: in a range of 20 to 60, a height
// of 30 gives 0.75. The y values of the ratio and speed ranges thus apply low down, the x values
// near the top.
float CameraHeightChange::Progress(float height) const
{
    const float span = mCameraHeightRange.y - mCameraHeightRange.x;
    return span == 0 ? 0 : Clamp01((mCameraHeightRange.y - height) / span);
}

void CameraHeightChange::UpdateImpl(Vector3 p)
{
    mCurrentCameraPos = p;
    if (!enabled()) {
        return;
    }
    const Ptr<Map> map = Map::currentMap();
    const Ptr<MapCameras>& cameras = MapCameraMgr::mapCameras();
    if (!map || !cameras || !cameras->transform()) {
        return;
    }
    const Vector3 v = Map::GetViewCenterFromCamera(cameras->transform()->Forward(), p);
    const Vector3 c = map->viewCenter();
    const auto flat = [&](Vector3 a) { return Vector2(a.x - mTargetCenter.x, a.z - mTargetCenter.z); };
    const float dv = flat(v).SqrMagnitude();
    const float dc = flat(c).SqrMagnitude();
    // The target rises only when the view is at least the start distance from the centre and moves
    // further away; moving closer never lowers it. Squared distances suffice for the test.
    if (dv >= mStartDistance * mStartDistance && dv - dc >= FLT_MIN && p.y < mCameraHeightRange.y) {
        const float t = Progress(p.y);
        // With distances of 52 and 50, ratios from 0.5 to 1.5 and t at 0.75, the target rises by 2
        // * 1.25 = 2.5.
        mTargetHeight += (std::sqrt(dv) - std::sqrt(dc)) *
                         (mXZDistanceAndHeightRatioRange.x +
                          (mXZDistanceAndHeightRatioRange.y - mXZDistanceAndHeightRatioRange.x) * t);
    }
}

Vector3 CameraHeightChange::GetTargetPosition()
{
    MapCameraMgr::UpdateRotateCenter();
    const Vector3 p = mCurrentCameraPos;
    if (p.y >= mCameraHeightRange.y) {
        return p;
    }
    const float t = Progress(p.y);
    const float speed = mRisingSpeedRange.x + (mRisingSpeedRange.y - mRisingSpeedRange.x) * t;
    const float step = speed * Time::DeltaTime();
    // Moves towards the target by at most one step, so a sudden jump of the target becomes a
    // steady climb.
    float h = p.y + std::clamp(mTargetHeight - p.y, -step, step);
    if (h >= mCameraHeightRange.y) {
        h = mCameraHeightRange.y;
        SetFinished(true);
    }
    const Ptr<Map> map = Map::currentMap();
    const Ptr<MapCameras>& cameras = MapCameraMgr::mapCameras();
    if (!map || !cameras || !cameras->transform()) {
        return p;
    }
    const Vector3 v = Map::GetViewCenterFromCamera(cameras->transform()->Forward(), p);
    // The minimum height rises together with the camera, while the point looked at stays the same.
    MapCameraMgr::SetCurrentMinimumHeight(h);
    return map->CalculateCameraPositionFromLookAtPosition(v.x, v.z, h, 0);
}

// ---- Shake

CameraShake::CameraShake() : CameraAction(CameraActionType::Shake) {}

void CameraShake::StartShaking(float duration, const Curve* rangeCurve, const Curve* speedCurve)
{
    mTime = 0;
    mDuration = duration;
    mRange = 0;
    mSpeed = 0;
    // The curves are copied, so the caller's need not outlive this call.
    mRangeCurve = rangeCurve ? std::optional(*rangeCurve) : std::nullopt;
    mSpeedCurve = speedCurve ? std::optional(*speedCurve) : std::nullopt;
    mCurrentOffset = Vector3::Zero;
    // Must come after the time, duration and curves are set, as RangeNow reads them.
    mTargetOffset = RandomOffset();
    SetEnabled(true);
    mState = ShakeState::Shaking;
}

float CameraShake::RangeNow() const
{
    if (mDuration == 0) {
        return 0;
    }
    // Curves are read by the share of time passed, from 0 to 1: 0.5 of 2 seconds gives 0.25. The
    // check above avoids dividing by a duration of 0.
    return mRangeCurve ? mRangeCurve->Evaluate(mTime / mDuration) : mRange;
}

float CameraShake::SpeedNow() const
{
    if (mDuration == 0) {
        return 0;
    }
    return mSpeedCurve ? mSpeedCurve->Evaluate(mTime / mDuration) : mSpeed;
}

Vector3 CameraShake::RandomOffset() const
{
    const auto degrees = static_cast<float>(Random::Range(0, 360));
    const float range = RangeNow();
    // A point on a horizontal circle with the current range as its radius; the height is never
    // shaken.
    return {range * std::sin(degrees * kDegToRad), 0, range * std::cos(degrees * kDegToRad)};
}

void CameraShake::UpdateImpl(Vector3)
{
    if (!enabled()) {
        return;
    }
    // The action is switched off one update after the offset has come to rest.
    if (mState == ShakeState::End) {
        SetEnabled(false);
        return;
    }
    const float dt = Time::DeltaTime();
    mTime += dt;
    if (mTime >= mDuration) {
        // Capped, so that the curves are not read beyond 1. A duration of 0 gets here in the first
        // update, where SpeedNow gives 0 and the shake ends.
        mTime = mDuration;
        mTargetOffset = Vector3::Zero;
        mState = ShakeState::Ending;
    }
    const float speed = SpeedNow();
    if (mState == ShakeState::Ending && speed <= 0) {
        // A speed curve that ends at 0 would never bring the camera back: it goes to rest at once.
        mCurrentOffset = Vector3::Zero;
        mState = ShakeState::End;
        return;
    }
    mCurrentOffset = Vector3::MoveTowards(mCurrentOffset, mTargetOffset, speed * dt);
    // MoveTowards does not overshoot, so the target is met exactly. During the shake a new random
    // target follows; in the ending the offset is back at zero.
    if ((mCurrentOffset - mTargetOffset).SqrMagnitude() < 9.9999994e-11f) {
        if (mState == ShakeState::Ending) {
            mState = ShakeState::End;
        } else {
            mTargetOffset = RandomOffset();
        }
    }
}

} // namespace QEL::Map
