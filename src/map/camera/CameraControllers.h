#pragma once

#include "base/math/Curve.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <vector>

namespace QEL::Map {

/// Springs the camera back up to the lowest height after a gesture pushed it below. Main thread.
class CameraBounceController
{
public:
    static void StartBouncing(float startHeight, float endHeight);
    /// The pose of the next height on the way, at the present view centre.
    static Vector3 Update(Vector3 updatedCameraPosition);
    static bool isBouncing();
    static void SetBouncingTime(float seconds);
    static float bouncingTime();
    static void Reset();
};

/// Turns the camera's yaw towards a target at a fixed speed, about the view centre. Main thread.
class CameraHorizontalRotationAutoUpdater
{
public:
    void Start(float startRotation, float targetRotation, float rotateSpeed);
    void Cancel() { mEnabled = false; }
    /// The new yaw; `rotationUpdated` tells whether it turned this frame.
    float Update(Vector3 currentCameraPos, bool& rotationUpdated, Vector3& newCameraPos);
    bool enabled() const { return mEnabled; }

private:
    bool mEnabled = false;
    float mRotateSpeed = 0;
    float mStartRotation = 0;
    float mTargetRotation = 0;
};

/// The camera's position and pitch for a height from two curves, so that the pitch changes as it rises. Main thread.
class CameraCurveMovementController
{
public:
    /// The curve below the split height becomes a line at 1; there is none above.
    static void Init();
    static void SetCameraXAngleChangeParameter(const Curve* forwardDistanceCurveBelow,
                                               const Curve* forwardDistanceCurveAbove, float curveMovementSplitHeight,
                                               float curveMovementMaxHeight);
    /// Changes nothing.
    static Vector3 GetCameraPositionFromLookAtPosition(float lookAtX, float lookAtZ, float cameraHeight);
    /// Also sets the manager's pitch.
    static Vector3 CalculateCameraPoseFromHeight(Vector3 newCameraPos, bool forceUpdate);
    static void Reset();
};

/// The last few camera positions with their average speeds. Main thread.
class CameraStatistics
{
public:
    struct Item
    {
        Vector3 position;
        float time = 0;
    };

    /// At least one item.
    explicit CameraStatistics(int itemCountInHistory);
    void Add(Vector3 position);

private:
    int mNextEmptySlot = 0;
    std::vector<Item> mPositionHistory;
    float mHorizontalAverageSpeed = 0;
    float mVerticalAverageSpeed = 0;
};

} // namespace QEL::Map
