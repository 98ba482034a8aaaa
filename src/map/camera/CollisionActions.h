#pragma once

#include "base/math/Vector3.h"
#include "map/Fwd.h"
#include "map/camera/CameraAction.h"

#include <vector>

namespace QEL::Map {

/// Keeps the map camera out of the colliders on the layer "camera_collider": over a slope it rises with the ground
/// that eight short probes find, against a wall the whole attempted move turns into rising, and while it touches
/// something it may not come down. It holds the position only in the frames in which it changes it. Main thread.
class CameraCollisionResolve final : public CameraAction
{
public:
    /// One horizontal probe from the camera.
    class Trigger
    {
    public:
        Trigger(float length, Vector3 direction) : mLength(length), mDirection(direction) {}
        /// 0 when the probe meets nothing, -1 against an upright face, else the tangent of the surface's tilt.
        float GetColliderSlope(Vector3 newCameraPos, int layerMask) const;
        Vector3 direction() const { return mDirection; }

    private:
        float mLength;
        Vector3 mDirection;
    };

    CameraCollisionResolve(CameraActionType type, float colliderRadius, float triggerLength);

    void Disable(bool disable) { mInternalDisableFlag = disable; }
    Vector3 GetTargetPosition() override;
    bool isTouching() const { return mIsTouching; }
    float touchingSlope() const { return mTouchingSlope; }
    const std::vector<Trigger>& triggers() const { return mTriggers; }

protected:
    void UpdateImpl(Vector3 currentCameraPos) override;
    void OnFinishImpl() override {}

private:
    Vector3 mCurrentCameraPos;
    std::vector<Trigger> mTriggers;
    float mColliderRadius;
    float mTouchingSlope = 0;
    int mLayerMask;
    bool mIsTouching = false;
    bool mCheckCollision = true;
    bool mInternalDisableFlag = false;
};

/// Pushes the map camera's own sphere out of the sphere colliders on the layer "camera_collider", to the highest of
/// the places that would free it. Main thread.
class CameraCollisionResolveSphereCollider final : public CameraAction
{
public:
    explicit CameraCollisionResolveSphereCollider(CameraActionType type);

    void Disable(bool disable) { mInternalDisableFlag = disable; }
    Vector3 GetTargetPosition() override;

protected:
    void UpdateImpl(Vector3 currentCameraPos) override;
    void OnFinishImpl() override {}

private:
    Vector3 mCurrentCameraPos;
    int mLayerMask;
    bool mCheckCollision = true;
    bool mInternalDisableFlag = false;
};

/// What the first steps that both collision actions share found of this frame's move.
enum class CameraCollisionMove
{
    /// Checking is off, a move to a target runs, or the camera is above the colliders.
    Off,
    /// The camera does not move.
    Still,
    Moved,
};

/// Disables the action and looks at the move from the camera root's position to the one proposed.
CameraCollisionMove CameraCollisionPrecheck(CameraAction& action, bool checkCollision, bool disabled, Vector3 position,
                                            Vector3& move);

/// The bit of the layer "camera_collider".
int CameraColliderLayerMask();

} // namespace QEL::Map
