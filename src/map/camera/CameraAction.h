#pragma once

#include "base/math/Vector3.h"
#include "base/object/Callback.h"
#include "map/Fwd.h"

#include <cstdint>
#include <memory>

namespace QEL::Map {

class MapCameraSetting;

/// The axes a camera action moves on, as bits.
enum class CameraMoveAxis : int32_t
{
    None = 0,
    /// Across the ground.
    Horizontal = 1,
    /// In height.
    Vertical = 2,
    All = 3,
};

constexpr CameraMoveAxis operator|(CameraMoveAxis a, CameraMoveAxis b)
{
    return static_cast<CameraMoveAxis>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

constexpr bool SharesAxis(CameraMoveAxis a, CameraMoveAxis b)
{
    return (static_cast<int32_t>(a) & static_cast<int32_t>(b)) != 0;
}

/// The kinds of camera action; the manager ranks them by kind.
enum class CameraActionType : int32_t
{
    CurveZoom = 0,
    FocusToTarget = 1,
    MoveToTarget = 2,
    MoveToTargetRev = 3,
    MoveToTargetStraight = 4,
    MoveToTargetInstantly = 5,
    MayaZoom = 6,
    Scroll = 7,
    Drag = 8,
    DragRotate = 9,
    ZoomAndPanAndRotate = 10,
    ZoomAndRotate = 11,
    FollowTarget = 12,
    ChangeCameraHeight = 13,
    AutoUpdateHeight = 14,
    CollisionResolve = 15,
    CollisionCheck = 16,
    CollisionResolveSphereCollider = 17,
    KeyboardMovement = 18,
    Shake = 19,
    DirMovement = 20,
};

/// One way of moving the map camera: it reads touches or a request and proposes a camera position each frame. The
/// camera manager runs the actions in rank order and takes the proposal of the last one enabled. An action begins
/// disabled and finished. Main thread.
class CameraAction : public Object
{
public:
    explicit CameraAction(CameraActionType type);

    /// The manager's entry point: the callback, when given, hears of the action and the touch count first.
    void Update(Vector3 currentCameraPos, const Action<CameraAction&, int>& updateCallback = nullptr);
    /// The finished callback, then the action's own clean-up.
    void OnFinish();

    virtual void OnDestroy() {}
    virtual void OnCameraSettingChange(const std::shared_ptr<MapCameraSetting>& newSetting) { (void)newSetting; }
    /// Runs after every global action's update, enabled or not.
    virtual void PostUpdate() {}
    virtual void OnInterrupted(CameraActionType type);
    /// The position proposed for this frame; asked only while the action is enabled after its update.
    virtual Vector3 GetTargetPosition() = 0;
    /// Whether the proposed position may be pushed below the minimum height and sprung back.
    virtual bool canBounce() const { return false; }

    bool enabled() const { return mEnabled; }
    /// True also clears the finished flag; false leaves it.
    void SetEnabled(bool value);
    bool isFinished() const { return mIsFinished; }
    /// Also sets the enabled flag to the opposite.
    void SetFinished(bool value);
    bool blockOtherActions() const { return mBlockOtherActions; }
    void SetBlockOtherActions(bool value) { mBlockOtherActions = value; }
    void SetInterruptedCallback(Action<CameraActionType> callback) { mInterruptedCallback = std::move(callback); }
    void SetFinishedCallback(Action<> callback) { mFinishedCallback = std::move(callback); }

    bool affectViewCenter() const { return mAffectViewCenter; }
    void SetAffectViewCenter(bool value) { mAffectViewCenter = value; }
    CameraMoveAxis moveAxis() const { return mMoveAxis; }
    void SetMoveAxis(CameraMoveAxis axis) { mMoveAxis = axis; }
    CameraMoveAxis ownAxis() const { return mOwnAxis; }
    void SetOwnAxis(CameraMoveAxis axis) { mOwnAxis = axis; }
    bool ignoreAxis() const { return mIgnoreAxis; }
    void SetIgnoreAxis(bool value) { mIgnoreAxis = value; }
    CameraActionType actionType() const { return mActionType; }
    int32_t updateOrder() const { return mUpdateOrder; }
    void SetUpdateOrder(int32_t order) { mUpdateOrder = order; }
    int32_t callOrder() const { return mCallOrder; }
    void SetCallOrder(int32_t order) { mCallOrder = order; }

protected:
    virtual void UpdateImpl(Vector3 currentCameraPos) = 0;
    virtual void OnFinishImpl() = 0;

private:
    bool mAffectViewCenter = true;
    CameraMoveAxis mMoveAxis = CameraMoveAxis::All;
    CameraMoveAxis mOwnAxis = CameraMoveAxis::All;
    bool mIgnoreAxis = false;
    CameraActionType mActionType;
    int32_t mUpdateOrder = 0;
    int32_t mCallOrder = 0;
    bool mEnabled = false;
    bool mIsFinished = true;
    bool mBlockOtherActions = false;
    Action<CameraActionType> mInterruptedCallback;
    Action<> mFinishedCallback;
};

/// Orders actions by update order, lower first.
struct ComapreCameraAction
{
    int operator()(const CameraAction& a, const CameraAction& b) const { return a.updateOrder() - b.updateOrder(); }
};

} // namespace QEL::Map
