#pragma once

#include "base/math/Curve.h"
#include "base/math/Vector2.h"
#include "map/camera/ZoomActions.h"

#include <optional>

namespace QEL::Map {

enum class CameraAutoUpdateState
{
    InCityRange = 0,
    InTransitionRange = 1,
    InWorld = 2,
};

/// Turns the reports of what the camera looks at this frame (a city, a transition zone, the open world) into the
/// manager's lowest height. Never finished by another action's axes.
class CameraAutoUpdateHeight final : public ZoomActionBase
{
public:
    CameraAutoUpdateHeight();

    void SetMinimumHeight(float height, CameraAutoUpdateState state);
    void ResetHeight() {}
    void PostUpdate() override;
    Vector3 GetTargetPosition() override { return mCurrentCameraPos; }

protected:
    void UpdateImpl(Vector3 currentCameraPos) override;
    void OnFinishImpl() override {}

private:
    bool mOn = true;
    bool mIsInCityRange = false;
    bool mIsInTransitionRange = false;
    bool mUpdated = false;
    float mMinimumTransitionHeight = 0;
    Vector3 mCurrentCameraPos;
};

/// Raises the camera as the view centre moves away from a target. Never finished by another action's axes.
class CameraHeightChange final : public ZoomActionBase
{
public:
    CameraHeightChange();

    void StartMoving(Vector3 center, float startDistance, Vector2 cameraHeightRange,
                     Vector2 xzDistanceAndHeightRatioRange, Vector2 cameraRisingSpeedRange);
    void StopMoving() { SetFinished(true); }
    void SetTargetHeight(float height) { mTargetHeight = height; }
    Vector3 GetTargetPosition() override;

protected:
    void UpdateImpl(Vector3 currentCameraPos) override;
    void OnFinishImpl() override {}

private:
    float Progress(float height) const;

    Vector3 mTargetCenter;
    Vector3 mCurrentCameraPos;
    Vector2 mCameraHeightRange;
    float mStartDistance = 0;
    float mTargetHeight = 0;
    Vector2 mRisingSpeedRange;
    Vector2 mXZDistanceAndHeightRatioRange;
};

/// Shakes the camera container about its rest place; the manager runs it among the local actions.
class CameraShake final : public CameraAction
{
public:
    enum class ShakeState
    {
        Shaking = 0,
        Ending = 1,
        End = 2,
    };

    CameraShake();

    void StartShaking(float duration, const Curve* rangeCurve, const Curve* speedCurve);
    Vector3 GetTargetPosition() override { return mCurrentOffset; }
    ShakeState state() const { return mState; }

protected:
    void UpdateImpl(Vector3 currentCameraPos) override;
    void OnFinishImpl() override {}

private:
    float RangeNow() const;
    float SpeedNow() const;
    Vector3 RandomOffset() const;

    float mTime = 0;
    float mDuration = 0;
    float mSpeed = 0;
    std::optional<Curve> mSpeedCurve;
    float mRange = 0;
    std::optional<Curve> mRangeCurve;
    Vector3 mCurrentOffset;
    Vector3 mTargetOffset;
    ShakeState mState = ShakeState::End;
};

} // namespace QEL::Map
