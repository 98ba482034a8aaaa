#pragma once

#include "base/math/Curve.h"
#include "map/camera/ZoomActions.h"
#include "map/utils/Ticker.h"

#include <optional>

namespace QEL::Map {

/// Glides across to a new look-at point at the present height, then zooms to the asked height.
class CameraMoveToTarget : public ZoomActionBase
{
public:
    enum class State
    {
        Idle = 0,
        PrepareMoving = 1,
        Moving = 2,
    };

    struct MoveState
    {
        Vector3 targetPos;
        float lookAtX = 0;
        float lookAtZ = 0;
        float moveDuration = 0;
        float zoomDuration = 0;
        Action<> cameraReachTargetCallback;
        bool clampBorder = false;
        bool forceMoving = false;
    };

    CameraMoveToTarget();

    void StartMoving(Vector3 targetPos, float lookAtX, float lookAtZ, float moveDuration, float zoomDuration,
                     Action<> onCameraReachTarget, bool clampBorder, bool forceMoving,
                     bool triggerCallbackWhenInterrupted);
    /// Ends the move; the callback is called unless `restoreState`.
    void Finish(bool restoreState);
    Vector3 GetTargetPosition() override;
    State state() const { return mState; }

protected:
    explicit CameraMoveToTarget(CameraActionType type);
    void UpdateImpl(Vector3 currentCameraPos) override;
    void OnFinishImpl() override;

private:
    void DoStartMoving(Vector3 targetPos, float lookAtX, float lookAtZ, float moveDuration, float zoomDuration,
                       Action<> onCameraReachTarget, bool clampBorder, bool forceMoving,
                       bool triggerCallbackWhenInterrupted, const Curve* curve);
    void RestoreClampBorder();

    Vector3 mStartPos;
    Vector3 mEndPos;
    Vector3 mMoveEndPos;
    float mElapsedTime = 0;
    float mMoveDuration = 0;
    float mZoomDuration = 0;
    bool mOriginalClampBorderValue = false;
    /// Whether this action holds a clamp flag of its own to give back.
    bool mHasOriginalClampBorderValue = false;
    bool mIsZooming = false;
    Action<> mCameraReachTarget;
    State mState = State::Idle;
    MoveState mMoveState;
    std::optional<Curve> mMoveCurve;
    bool mClampBorder = false;
    bool mIsCurveMovement = false;
    bool mTriggerCameraReachTargetCallbackWhenBeingInterrupted = false;
};

/// Zooms along the view axis first, then glides.
class CameraMoveToTargetRev final : public ZoomActionBase
{
public:
    CameraMoveToTargetRev();

    void StartMoving(Vector3 targetPos, float moveDuration, float zoomDuration, Action<> onCameraReachTarget,
                     const Curve* curve, bool forceMoving, bool triggerCallbackWhenInterrupted);
    Vector3 GetTargetPosition() override;

protected:
    void UpdateImpl(Vector3) override {}
    void OnFinishImpl() override;

private:
    Vector3 mStartPos;
    Vector3 mEndPos;
    Vector3 mMoveEndPos;
    float mElapsedTime = 0;
    float mMoveDuration = 0;
    float mZoomDuration = 0;
    Action<> mCameraReachTarget;
    std::optional<Curve> mMoveCurve;
    bool mIsZooming = false;
    bool mTriggerCameraReachTargetCallbackWhenBeingInterrupted = false;
};

/// Jumps in one frame.
class CameraMoveToTargetInstantly final : public ZoomActionBase
{
public:
    CameraMoveToTargetInstantly();

    /// Ignored while a jump is pending.
    void MoveTo(Vector3 targetPos, Action<> onCameraReachTarget);
    Vector3 GetTargetPosition() override;

protected:
    void UpdateImpl(Vector3) override {}
    void OnFinishImpl() override;

private:
    Vector3 mEndPos;
    Action<> mCameraReachTarget;
};

/// Catches up with a moving point at a steady speed, then stays on it until cancelled or taken over.
class CameraFollowTarget final : public CameraAction
{
public:
    CameraFollowTarget();

    void StartFollow(float x, float z, float catchDuration, float fixedCatchSpeed);
    void StartFollow(float x, float y, float z, float catchDuration, float lookAtHeight, float fixedCatchSpeed);
    void UpdateTarget(float x, float y, float z, float lookAtHeight);
    void Cancel();
    Vector3 GetTargetPosition() override;
    bool isFollowing() const { return mIsFollowing; }

protected:
    void UpdateImpl(Vector3 currentCameraPos) override { mCurrentPos = currentCameraPos; }
    void OnFinishImpl() override { Cancel(); }

private:
    Vector3 EndPosition() const;

    Vector3 mCurrentPos;
    Vector3 mEndPos;
    Vector3 mTargetPos;
    float mCatchSpeed = 0;
    float mLookAtHeight = 0;
    bool mIsFollowing = false;
    Ticker mDelayTicker;
};

/// Drifts the camera along a direction at 5 units a second while something enables it.
class CameraMoveByDir final : public CameraAction
{
public:
    CameraMoveByDir();

    Vector3 GetTargetPosition() override { return mCurrentCameraPos; }
    Vector3 dir;

protected:
    void UpdateImpl(Vector3 currentCameraPos) override;
    void OnFinishImpl() override {}

private:
    Vector3 mCurrentCameraPos;
};

/// Kinds of move that nothing starts; they keep their place in the table of action kinds and stay idle.
class CameraFocusToTarget final : public CameraAction
{
public:
    CameraFocusToTarget() : CameraAction(CameraActionType::FocusToTarget) {}
    Vector3 GetTargetPosition() override { return MapCameraMgrUpdatedPosition(); }

protected:
    void UpdateImpl(Vector3) override { SetEnabled(false); }
    void OnFinishImpl() override {}

private:
    static Vector3 MapCameraMgrUpdatedPosition();
};

class CameraMoveStraightToTarget final : public CameraMoveToTarget
{
public:
    CameraMoveStraightToTarget() : CameraMoveToTarget(CameraActionType::MoveToTargetStraight) {}
};

class CameraMoveToTarget2D final : public CameraMoveToTarget
{
public:
    CameraMoveToTarget2D() : CameraMoveToTarget(CameraActionType::MoveToTarget) {}
};

} // namespace QEL::Map
