/*
 * Computes where the camera should be each frame while it glides, zooms, jumps, follows a point or
 * drifts. A start method stores start, end and durations and enables the action, UpdateImpl
 * prepares it, and GetTargetPosition advances the time and returns the position, calling
 * SetFinished when a timed move is done. The finish step then clears the moving flag in
 * MapCameraMgr where the move had set it, and calls the stored callback. For CameraMoveToTarget,
 * the first UpdateImpl after a start has to run before GetTargetPosition, because that is where
 * the elapsed time goes back to zero.
 */
#include "map/camera/MoveActions.h"

#include "base/math/Scalar.h"
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameraSetting.h"
#include "map/camera/MapCameras.h"
#include "map/core/Map.h"

#include <cmath>

namespace QEL::Map {
namespace {

// Compared with a squared length, so two positions count as equal when they are less than about
// 0.00001 units apart.
constexpr float kSamePosition = 9.9999994e-11f;

bool Same(Vector3 a, Vector3 b)
{
    return (a - b).SqrMagnitude() < kSamePosition;
}

// Eases in and out: the slope is zero at both ends, so a glide starts and stops softly. For
// example 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625, and 0.5 stays 0.5.
float Smoothstep(float t)
{
    t = Clamp01(t);
    return 3 * t * t - 2 * t * t * t;
}

float EasedTime(float elapsed, float duration, const std::optional<Curve>& curve)
{
    // A zero duration counts as already complete, which also avoids dividing by zero.
    float t = duration == 0 ? 1 : std::clamp(elapsed, 0.0f, duration) / duration;
    if (curve) {
        // A curve may overshoot 0..1. Clamping keeps the camera between the start and end of its
        // leg.
        t = Clamp01(curve->Evaluate(t));
    }
    return t;
}

// Falls back to the world forward vector while there are no map cameras. That vector has no height
// component, so callers that divide by `f.y` have to test it first.
Vector3 CameraForward()
{
    const Ptr<MapCameras>& cameras = MapCameraMgr::mapCameras();
    return cameras && cameras->transform() ? cameras->transform()->Forward() : Vector3::Forward;
}

// Zoom targets are given to the zoom code as a value derived from height, not as the height
// itself. Without settings the value is 0.
float VDFAtHeight(float height)
{
    const std::shared_ptr<MapCameraSetting>& setting = MapCameraMgr::cameraSetting();
    return setting ? setting->GetCameraDXFFromHeight(height) : 0;
}

} // namespace

// ---- Glide, then zoom

CameraMoveToTarget::CameraMoveToTarget() : CameraMoveToTarget(CameraActionType::MoveToTarget) {}

CameraMoveToTarget::CameraMoveToTarget(CameraActionType type) : ZoomActionBase(type) {}

void CameraMoveToTarget::StartMoving(Vector3 targetPos, float lookAtX, float lookAtZ, float moveDuration,
                                     float zoomDuration, Action<> onCameraReachTarget, bool clampBorder,
                                     bool forceMoving, bool triggerCallbackWhenInterrupted)
{
    DoStartMoving(targetPos, lookAtX, lookAtZ, moveDuration, zoomDuration, std::move(onCameraReachTarget), clampBorder,
                  forceMoving, triggerCallbackWhenInterrupted, nullptr);
}

void CameraMoveToTarget::RestoreClampBorder()
{
    if (mHasOriginalClampBorderValue) {
        MapCameraMgr::SetClampBorder(mOriginalClampBorderValue);
        mHasOriginalClampBorderValue = false;
    }
}

void CameraMoveToTarget::DoStartMoving(Vector3 targetPos, float lookAtX, float lookAtZ, float moveDuration,
                                       float zoomDuration, Action<> onCameraReachTarget, bool clampBorder,
                                       bool forceMoving, bool triggerCallbackWhenInterrupted, const Curve* curve)
{
    // A running move wins over a new one unless the new one is forced. The ignored request's
    // callback is dropped without being called.
    if (enabled() && !forceMoving) {
        return;
    }
    // The clamp flag goes back only when this action changed it, and only now that its move is replaced.
    RestoreClampBorder();
    // The replaced move's callback runs only if that move asked for it when it started. It runs
    // before the new values are stored, so a move it starts on this same action is overwritten
    // below.
    if (MapCameraMgr::isMovingToTarget() && mTriggerCameraReachTargetCallbackWhenBeingInterrupted &&
        mCameraReachTarget) {
        // Taken out of the member first, so that code run by the callback cannot call it a second
        // time.
        const Action<> previous = std::move(mCameraReachTarget);
        mCameraReachTarget = nullptr;
        previous();
    }
    // Copies the callback, so this must stay above the line that moves `onCameraReachTarget` away.
    mMoveState = {targetPos,           lookAtX,     lookAtZ,    moveDuration, zoomDuration,
                  onCameraReachTarget, clampBorder, forceMoving};
    mTriggerCameraReachTargetCallbackWhenBeingInterrupted = triggerCallbackWhenInterrupted;
    MapCameraMgr::SetIsMovingToTarget(true);
    SetEnabled(true);
    mIsCurveMovement = MapCameraMgr::hasCurveMovement();
    mState = State::PrepareMoving;
    mMoveDuration = moveDuration;
    mStartPos = MapCameraMgr::updatedCameraPosition();
    mEndPos = targetPos;
    mZoomDuration = zoomDuration;
    mCameraReachTarget = std::move(onCameraReachTarget);
    mClampBorder = clampBorder;
    mMoveCurve = curve ? std::optional(*curve) : std::nullopt;
    mIsZooming = false;
    // With a change of height the move has two legs, and the first ends at the present height.
    // Going back from the look-at point along the view axis by height / sin(pitch) gives that
    // spot: at height 10 and pitch 30 degrees s is 20, and with `f.y` = -0.5 the y is 10 again.
    // The pitch must not be zero.
    if (targetPos.y != mStartPos.y) {
        const Vector3 f = CameraForward();
        const float s = mStartPos.y / std::sin(MapCameraMgr::updatedCameraXRotation() * kDegToRad);
        mMoveEndPos = {lookAtX - f.x * s, -f.y * s, lookAtZ - f.z * s};
    } else {
        // At equal height the glide goes straight to the target and there is no zoom leg.
        mMoveEndPos = mEndPos;
        mZoomDuration = 0;
    }
}

void CameraMoveToTarget::UpdateImpl(Vector3)
{
    switch (mState) {
    case State::Idle:
        SetEnabled(false);
        break;
    // The old clamp flag is read here, on the first update, and not in DoStartMoving. A move that
    // ends before this step has therefore changed nothing and RestoreClampBorder leaves the flag
    // alone.
    case State::PrepareMoving:
        MapCameraMgr::InvokeStartMovingCallback();
        mState = State::Moving;
        Init();
        mOriginalClampBorderValue = MapCameraMgr::clampBorder();
        mHasOriginalClampBorderValue = true;
        MapCameraMgr::SetClampBorder(mClampBorder);
        mElapsedTime = 0;
        mIsZooming = false;
        break;
    case State::Moving:
        break;
    }
}

Vector3 CameraMoveToTarget::GetTargetPosition()
{
    // The rotation centre follows the camera during the glide. The zoom leg leaves it where the
    // glide put it.
    if (!mIsZooming) {
        MapCameraMgr::UpdateRotateCenter();
    }
    if (Same(mStartPos, mEndPos)) {
        SetFinished(true);
        return mEndPos;
    }
    mElapsedTime += Time::DeltaTime();
    if (mIsZooming) {
        // On curve movement the leg interpolates the height alone, and the manager derives the
        // full position for that height above the fixed look-at point. `mMoveDuration` holds the
        // zoom duration by now.
        if (mIsCurveMovement) {
            const float t = Smoothstep(EasedTime(mElapsedTime, mMoveDuration, mMoveCurve));
            const float h = mStartPos.y + (mMoveEndPos.y - mStartPos.y) * t;
            if (mElapsedTime >= mMoveDuration) {
                SetFinished(true);
            }
            return MapCameraMgr::GetCurveMovementCameraPosition(mMoveState.lookAtX, mMoveState.lookAtZ, h);
        }
        if (UpdateZooming()) {
            SetFinished(true);
        }
        return GetCameraPos();
    }
    // With a duration of 2 seconds and 0.5 elapsed, the eased share is 0.15625, so a 10 unit glide
    // has covered about 1.56 units.
    const float t = Smoothstep(EasedTime(mElapsedTime, mMoveDuration, mMoveCurve));
    const Vector3 position = mStartPos + (mMoveEndPos - mStartPos) * t;
    if (mElapsedTime >= mMoveDuration) {
        if (mEndPos.y != mStartPos.y) {
            // The second leg reuses the fields of the first: it starts where the glide ended and
            // its clock restarts. `position` was computed before this swap, so this frame still
            // returns the end of the glide.
            mIsZooming = true;
            mStartPos = mMoveEndPos;
            mMoveEndPos = mEndPos;
            mElapsedTime = 0;
            mMoveDuration = mZoomDuration;
            if (!mIsCurveMovement) {
                // Durations are in seconds here, while the zoom gets them times 1000, so 0.5 is
                // passed as 500.
                AutoZoomToVDF(VDFAtHeight(mEndPos.y), mZoomDuration * 1000);
            }
        } else {
            SetFinished(true);
        }
    }
    return position;
}

void CameraMoveToTarget::OnFinishImpl()
{
    mIsZooming = false;
    Finish(false);
}

// The moving flag, clamp flag and enabled state are put back before the callback runs, so the
// callback can start the next move without forcing it. Taking the callback out of the member first
// keeps a newly stored one from being cleared afterwards.
void CameraMoveToTarget::Finish(bool restoreState)
{
    MapCameraMgr::SetIsMovingToTarget(false);
    RestoreClampBorder();
    mState = State::Idle;
    SetEnabled(false);
    if (!restoreState && mCameraReachTarget) {
        const Action<> callback = std::move(mCameraReachTarget);
        mCameraReachTarget = nullptr;
        callback();
    }
}

// ---- Zoom, then glide

CameraMoveToTargetRev::CameraMoveToTargetRev() : ZoomActionBase(CameraActionType::MoveToTargetRev) {}

void CameraMoveToTargetRev::StartMoving(Vector3 targetPos, float moveDuration, float zoomDuration,
                                        Action<> onCameraReachTarget, const Curve* curve, bool forceMoving,
                                        bool triggerCallbackWhenInterrupted)
{
    if (enabled() && !forceMoving) {
        return;
    }
    if (MapCameraMgr::isMovingToTarget() && mTriggerCameraReachTargetCallbackWhenBeingInterrupted &&
        mCameraReachTarget) {
        const Action<> previous = std::move(mCameraReachTarget);
        mCameraReachTarget = nullptr;
        previous();
    }
    Reset();
    mTriggerCameraReachTargetCallbackWhenBeingInterrupted = triggerCallbackWhenInterrupted;
    MapCameraMgr::InvokeStartMovingRevCallback();
    SetEnabled(true);
    MapCameraMgr::SetIsMovingToTarget(true);
    mStartPos = MapCameraMgr::updatedCameraPosition();
    mEndPos = targetPos;
    mZoomDuration = zoomDuration;
    mCameraReachTarget = std::move(onCameraReachTarget);
    mMoveCurve = curve ? std::optional(*curve) : std::nullopt;
    const Vector3 f = CameraForward();
    // The zoom leg needs a duration, a height change above `minDelta` and a view axis that is not
    // level, because `f.y` is the divisor. From height 10 to 4 with `f.y` = -0.6, s is -10, so the
    // leg ends 10 units forward along the view, at height 4. In the other case one glide covers
    // the height change too.
    if (zoomDuration != 0 && std::abs(targetPos.y - mStartPos.y) > MapCameraMgr::minDelta && f.y != 0) {
        mIsZooming = true;
        const float s = (mStartPos.y - targetPos.y) / f.y;
        mMoveEndPos = mStartPos - f * s;
        AutoZoomToVDF(VDFAtHeight(targetPos.y), zoomDuration * 1000);
    } else {
        mZoomDuration = 0;
        mIsZooming = false;
        mMoveEndPos = mEndPos;
    }
    mElapsedTime = 0;
    mMoveDuration = moveDuration;
}

Vector3 CameraMoveToTargetRev::GetTargetPosition()
{
    MapCameraMgr::UpdateRotateCenter();
    if (Same(mStartPos, mEndPos)) {
        SetFinished(true);
        return mEndPos;
    }
    // The glide's clock stands still during the zoom, so the glide gets its full duration
    // afterwards. It starts from the computed end of the zoom leg.
    if (mIsZooming) {
        if (UpdateZooming()) {
            mStartPos = mMoveEndPos;
            mMoveEndPos = mEndPos;
            mIsZooming = false;
        }
        return GetCameraPos();
    }
    mElapsedTime += Time::DeltaTime();
    const float t = Smoothstep(EasedTime(mElapsedTime, mMoveDuration, mMoveCurve));
    if (mElapsedTime >= mMoveDuration) {
        SetFinished(true);
    }
    return mStartPos + (mMoveEndPos - mStartPos) * t;
}

void CameraMoveToTargetRev::OnFinishImpl()
{
    SetEnabled(false);
    MapCameraMgr::SetIsMovingToTarget(false);
    if (mCameraReachTarget) {
        const Action<> callback = std::move(mCameraReachTarget);
        mCameraReachTarget = nullptr;
        callback();
    }
}

// ---- Jump

CameraMoveToTargetInstantly::CameraMoveToTargetInstantly() : ZoomActionBase(CameraActionType::MoveToTargetInstantly) {}

// The callback of an ignored request is dropped, not queued.
void CameraMoveToTargetInstantly::MoveTo(Vector3 targetPos, Action<> onCameraReachTarget)
{
    if (enabled()) {
        return;
    }
    Reset();
    mEndPos = targetPos;
    SetEnabled(true);
    mCameraReachTarget = std::move(onCameraReachTarget);
}

Vector3 CameraMoveToTargetInstantly::GetTargetPosition()
{
    // Finished on the first call, so the jump takes no time and the end position is returned
    // unchanged.
    SetFinished(true);
    MapCameraMgr::UpdateRotateCenter();
    return mEndPos;
}

void CameraMoveToTargetInstantly::OnFinishImpl()
{
    if (mCameraReachTarget) {
        const Action<> callback = std::move(mCameraReachTarget);
        mCameraReachTarget = nullptr;
        callback();
    }
}

// ---- Follow

CameraFollowTarget::CameraFollowTarget() : CameraAction(CameraActionType::FollowTarget) {}

// Without a map the camera is put straight above the target: target (3, 1, 5) with height 20 gives
// (3, 21, 5). With a map, the map works out the position that looks at the target.
Vector3 CameraFollowTarget::EndPosition() const
{
    const Ptr<Map> map = Map::currentMap();
    if (!map) {
        return {mTargetPos.x, mTargetPos.y + mLookAtHeight, mTargetPos.z};
    }
    return map->CalculateCameraPositionFromLookAtPosition(mTargetPos.x, mTargetPos.z, mLookAtHeight, mTargetPos.y);
}

// Follows a point at ground height 0 and keeps the camera's present height as the look-at height.
void CameraFollowTarget::StartFollow(float x, float z, float catchDuration, float fixedCatchSpeed)
{
    StartFollow(x, 0, z, catchDuration, MapCameraMgr::updatedCameraPosition().y, fixedCatchSpeed);
}

void CameraFollowTarget::StartFollow(float x, float y, float z, float catchDuration, float lookAtHeight,
                                     float fixedCatchSpeed)
{
    // Clears the following flag of an earlier target, so that the catch-up phase runs again for
    // the new one.
    Cancel();
    mTargetPos = {x, y, z};
    mLookAtHeight = lookAtHeight;
    mCurrentPos = MapCameraMgr::updatedCameraPosition();
    mEndPos = EndPosition();
    // A fixed speed takes precedence over the duration. Otherwise 30 units in 1.5 seconds give a
    // speed of 20. With neither, the speed is 0, which GetTargetPosition takes as going to the end
    // position at once.
    if (fixedCatchSpeed != 0) {
        mCatchSpeed = fixedCatchSpeed;
    } else if (catchDuration > 0) {
        mCatchSpeed = Vector3::Distance(mEndPos, mCurrentPos) / catchDuration;
    } else {
        mCatchSpeed = 0;
    }
    SetEnabled(true);
}

// Ignored unless a follow is running. The catch speed is kept, so a target that moves away is
// reached later than the duration first asked for. A height of 0 means keep the present one.
void CameraFollowTarget::UpdateTarget(float x, float y, float z, float lookAtHeight)
{
    if (!enabled()) {
        return;
    }
    mTargetPos = {x, y, z};
    if (lookAtHeight != 0) {
        mLookAtHeight = lookAtHeight;
    }
    mEndPos = EndPosition();
}

void CameraFollowTarget::Cancel()
{
    mIsFollowing = false;
    SetEnabled(false);
    mCatchSpeed = 0;
    mDelayTicker.Restart();
}

Vector3 CameraFollowTarget::GetTargetPosition()
{
    MapCameraMgr::UpdateRotateCenter();
    // Once caught up, the camera takes the end position directly, so each UpdateTarget shows
    // without delay. The action does not finish by itself.
    if (mIsFollowing || mCatchSpeed == 0) {
        return mEndPos;
    }
    // MoveTowards does not pass its goal, so a long frame lands on the end position instead of
    // swinging around it.
    mCurrentPos = Vector3::MoveTowards(mCurrentPos, mEndPos, mCatchSpeed * Time::DeltaTime());
    if (Same(mCurrentPos, mEndPos)) {
        mIsFollowing = true;
        mDelayTicker.Restart();
    }
    return mCurrentPos;
}

// ---- Drift

CameraMoveByDir::CameraMoveByDir() : CameraAction(CameraActionType::DirMovement) {}

void CameraMoveByDir::UpdateImpl(Vector3 currentCameraPos)
{
    const float length = dir.Magnitude();
    const Vector3 unit = length <= 1e-5f ? Vector3::Zero : dir / length;
    mCurrentCameraPos = currentCameraPos + unit * (5 * Time::DeltaTime());
}

// Returning the present position means this action leaves the camera where it is if it is asked
// for a target.
Vector3 CameraFocusToTarget::MapCameraMgrUpdatedPosition()
{
    return MapCameraMgr::updatedCameraPosition();
}

} // namespace QEL::Map
