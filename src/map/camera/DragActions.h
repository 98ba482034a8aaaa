#pragma once

#include "base/math/Vector2.h"
#include "map/camera/CameraAction.h"

#include <vector>

namespace QEL::Map {

/// One finger pans the camera; lifted, the camera glides on and slows to a stop. With a bounce range, a drag or its
/// glide may carry the view that far past the border (the map's edge, or the edge of its look-at area) and then
/// springs back to it: when the finger lifts beyond the border, or the glide comes to rest or is held beyond it.
class CameraDrag final : public CameraAction
{
public:
    enum class CameraState
    {
        Invalid = 0,
        Dragging = 1,
        MovingByInertia = 2,
        SlowMovement = 3,
        BouncingBack = 4,
    };

    CameraDrag(CameraActionType type, float inertiaDuration, float endingDuration);

    bool on() const { return mOn; }
    /// False also ends the drag, without the finished callback.
    void SetOn(bool on);
    /// False ends the drag, with the finished callback.
    void TurnOn(bool on);
    Vector3 GetTargetPosition() override;
    CameraState state() const { return mCameraState; }

protected:
    void UpdateImpl(Vector3 currentCameraPos) override;
    void OnFinishImpl() override;

private:
    struct TouchItem
    {
        float movedDistance = 0;
        float timeStamp = 0;
        Vector2 screenPos;
    };

    /// Each touch that begins a drag gets the manager's share of the view's width as its bounce range.
    void GiveBounceRange();
    bool CheckBouncing(Vector3 cameraPos);
    /// The glide proposed more than the camera reached, and the view lies beyond the border.
    bool GlideHeldBeyondBorder() const;
    Vector3 Glide(float dt);
    Vector3 Slow(float dt);
    Vector3 Bounce(float dt);
    void Finish();

    CameraState mCameraState = CameraState::Invalid;
    float mInertiaDuration = 0;
    float mInertiaElapsedTime = 0;
    float mSlowTime = 0;
    float mSlowSpeed = 0;
    float mInertiaSpeed = 0;
    Vector3 mInertiaVelocity;
    Vector3 mTargetPosition;
    Vector3 mTouchStartWorldPos;
    Vector3 mDragMoveOffset;
    bool mCanDrag = true;
    bool mOn = true;
    Vector3 mDragDir;
    Vector3 mBounceStartPos;
    Vector3 mBounceEndPos;
    float mBounceDuration = 0.3f;
    float mBounceSpeed = 0;
    float mBounceMinSpeed = 50;
    float mGlideBounceRange = 0;
    Vector3 mGlideTarget;
    std::vector<TouchItem> mTouchies;
};

/// One finger moving sideways turns the camera about the view centre.
class CameraDragRotate final : public CameraAction
{
public:
    CameraDragRotate(CameraActionType type, float maxAngle);

    bool on() const { return mOn; }
    void SetOn(bool on);
    Vector3 GetTargetPosition() override;

protected:
    void UpdateImpl(Vector3 currentCameraPos) override;
    void OnFinishImpl() override;

private:
    bool mDragging = false;
    float mMaxAngle = 0;
    Vector3 mTargetPosition;
    Vector3 mDragMoveOffset;
    Vector3 mTouchWorldPosition;
    Vector3 mLastTouchWorldPosition;
    float mDragDir = 1;
    bool mCanDrag = true;
    bool mOn = true;
};

} // namespace QEL::Map
