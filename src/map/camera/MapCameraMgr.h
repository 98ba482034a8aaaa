#pragma once

#include "base/math/Curve.h"
#include "base/math/Vector3.h"
#include "base/object/Callback.h"
#include "base/object/CallbackList.h"
#include "map/Fwd.h"
#include "map/camera/CameraAction.h"

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {
class SphereCollider;
} // namespace engine

namespace QEL::Map {

class CameraClipPlaneSetting;
class CameraZoomCurveSetting;
class KeepScaleConfig;
class MapCameraBorderClampByCurve;
class MapCameras;
class MapCameraSetting;

/// The map camera. It owns one instance of every camera action and runs them once a frame in rank order: an enabled
/// action proposes a position that the later ones receive, and the last one enabled wins. The result passes the
/// border clamp and the collision check, gets its rotation and field of view, and goes to the position listener,
/// which places the camera. The manager also holds the camera settings, the active one, the clip planes and the
/// operations through which the rest of the game moves, follows, shakes or switches the camera. All state is
/// process-wide. Main thread.
class MapCameraMgr
{
public:
    using PositionListener = std::function<void(Vector3 viewCenter, float cameraHeight, float zoom)>;

    // ---- Life cycle

    /// The camera root carries the camera's position and rotation; a map root whose child "MapCamera" is the camera
    /// root is taken for that child. A second call before `Uninit` does nothing.
    static void Init(const Ref<Node>& cameraRoot);
    static void Uninit();
    /// One setting per camera setting name of the map list, loaded once per process.
    static void LoadCameraSetting();
    static void Update();
    /// The view centre is forgotten; on every map load.
    static void Reset();
    /// Forgets everything, settings included, for the next test.
    static void ResetAll();

    // ---- Camera requests

    static void MoveCameraToTarget(Vector3 targetPos, float lookAtX, float lookAtZ, float moveDuration,
                                   float zoomDuration, Action<> onCameraReachTarget, bool forceMoving,
                                   bool clampToBorder, bool triggerCallbackWhenInterrupted);
    static void MoveCameraToTargetByZoom(float lookAtPosX, float lookAtPosZ, float zoom, float moveDuration,
                                         float zoomDuration, Action<> onCameraReachTarget, bool forceMoving,
                                         bool clampToBorder, bool triggerCallbackWhenInterrupted);
    static void MoveCameraToTargetByHeight(float lookAtPosX, float lookAtPosZ, float cameraHeight, float moveDuration,
                                           float zoomDuration, Action<> onCameraReachTarget, bool forceMoving,
                                           bool clampToBorder, bool triggerCallbackWhenInterrupted);
    static void MoveCameraToTargetBySetting(float lookAtPosX, float lookAtPosZ, const std::string& cameraSettingName,
                                            float moveDuration, float zoomDuration, Action<> onCameraReachTarget,
                                            bool forceMoving, bool clampToBorder, bool triggerCallbackWhenInterrupted);
    /// A glide at the present height.
    static void MoveCameraToTarget(float x, float z, float duration, Action<> onCameraReachTarget, bool forceMoving,
                                   bool clampToBorder, bool triggerCallbackWhenInterrupted);
    static void MoveCameraToTargetRev(float lookAtPosX, float lookAtPosZ, const std::string& cameraSettingName,
                                      float moveDuration, float zoomDuration, Action<> onCameraReachTarget,
                                      bool forceMoving, bool triggerCallbackWhenInterrupted);
    static void MoveCameraToTargetInstantly(Vector3 targetPos, Action<> onCameraReachTarget);
    static void StartFollowTarget(float x, float z, float catchDuration, float fixedCatchSpeed);
    static void StartFollowTarget(float x, float y, float z, float catchDuration, float lookAtHeight,
                                  float fixedCatchSpeed);
    static void UpdateFollowTarget(float x, float y, float z, float lookAtHeight);
    static void Shake(float duration, const Curve* rangeCurve, const Curve* speedCurve);
    static void RestoreCameraHorizontalRotation();
    static void EnableCameraDrag(bool enable);
    static void EnableCameraZoom(bool enable);
    static void EnableCameraZoomRotate(bool enable);
    static void SetScrollHeightLimit(bool hasLimit);
    static void SetCameraZoomScrollRateModifyCallback(std::function<float(float)> callback);
    static void SetCameraZoomAlgorithmSwitchHeight(float height);
    static void SetAutoUpdateTargetHeight(float height, int state);
    static void ResetAutoUpdateTargetHeight();
    static void EnableChangeCameraHeight(Vector3 targetCenter, float startDistance, Vector2 cameraHeightRange,
                                         Vector2 xzDistanceAndHeightRatioRange, Vector2 cameraRisingSpeedRange);
    static void DisableChangeCameraHeight();
    static void SetCameraHeightChangeTargetHeight(float height);
    static void SetCameraXAngleChangeParameter(const Curve* forwardDistanceCurveBelow,
                                               const Curve* forwardDistanceCurveAbove, float curveMovementSplitHeight,
                                               float curveMovementMaxHeight);
    static Vector3 GetCurveMovementCameraPosition(float lookAtX, float lookAtZ, float cameraHeight);
    static void DisableCameraCollisionCheck(bool disable);
    /// Stamps the next call order on the action.
    static void SetActionCallOrder(CameraAction& action);

    // ---- Settings

    static std::shared_ptr<MapCameraSetting> GetMapCameraSetting(const std::string& name);
    /// Adds or replaces a setting by its name.
    static void AddCameraSetting(std::shared_ptr<MapCameraSetting> setting);
    /// Logs "Invalid camera setting " + name and keeps the active one when there is none of that name.
    static void SetActiveCameraSetting(const std::string& name);
    static const std::shared_ptr<MapCameraSetting>& cameraSetting();
    static const std::shared_ptr<MapCameraSetting>& activeCameraSetting() { return cameraSetting(); }
    static Ptr<KeepScaleConfig> buildingScaleConfig();
    /// 0 when the active setting has no row of that name.
    static float GetCameraZoom(const std::string& cameraSettingName);
    static void ClearCameraMoveLookAtRange();
    static void ClearCameraZoomRange();

    // ---- Heights and pose

    /// The stored minimum, or the active setting's minimum row while it is 0.
    static float currentMinimumHeight();
    static void SetCurrentMinimumHeight(float height);
    static float GetBouncingHeight();
    static float currentMinimumHeightWithBouncing();
    static float lastCameraHeight();
    /// The height last reported to the position listener, or set by hand; the shake of the camera group inside its
    /// root leaves it alone, so detail levels do not flicker with it.
    static float currentCameraHeight();
    /// For a run without cameras: the height that `currentCameraHeight` reports until the next move.
    static void SetCurrentCameraHeight(float height);
    static Vector3 updatedCameraPosition();
    static float updatedCameraXRotation();
    static void SetUpdatedCameraXRotation(float degrees);
    static float updatedCameraYRotation();
    /// Also cancels the automatic return of the yaw.
    static void SetUpdatedCameraYRotation(float degrees);
    static float updatedOrthographicSize();
    static void SetUpdatedOrthographicSize(float size);
    static Vector3 cameraRotateCenter();
    static void SetCameraRotateCenter(Vector3 center);
    static void UpdateRotateCenter();
    static void SetForceUpdate();

    // ---- Switches

    static bool clampBorder();
    static void SetClampBorder(bool value);
    static bool isMovingToTarget();
    static void SetIsMovingToTarget(bool value);
    static bool freeRotation();
    static void SetFreeRotation(bool value);
    static const Ptr<CameraZoomCurveSetting>& cameraZoomCurveSetting();
    static void SetCameraZoomCurveSetting(Ptr<CameraZoomCurveSetting> setting);
    static bool updateFarClipPlane();
    static void SetUpdateFarClipPlane(bool value);
    static bool updateNearClipPlane();
    static void SetUpdateNearClipPlane(bool value);
    static void SetNearClipPlaneSetting(Ptr<CameraClipPlaneSetting> setting);
    static void SetFarClipPlaneSetting(Ptr<CameraClipPlaneSetting> setting);
    /// How far beyond the map's look-at area the camera may go; a drag uses it up (see `CameraDrag`).
    static float bounceRange();
    static void SetBounceRange(float range);
    /// The share of the view's ground width that each new drag gets as its bounce range; 0, the default, leaves the
    /// range to whoever sets it.
    static float dragBounceShare();
    static void SetDragBounceShare(float share);
    static float bouncingTime();
    static void SetBouncingTime(float seconds);
    static bool enableCameraXAngleChange();
    static void SetEnableCameraXAngleChange(bool enable);
    static bool hasCurveMovement();
    static void SetStopFollowTargetWhenDragOrZoom(bool value);
    static void SetEnableBouncing(bool value);
    static float minOrthoSize() { return 20; }
    static float maxOrthoSize() { return 2000; }
    static constexpr float minDelta = 0.001f;

    // ---- Parts

    static const Ref<Node>& MapCameraRoot();
    static const Ptr<MapCameras>& mapCameras();
    static const Ptr<MapCameras>& MapCamera() { return mapCameras(); }
    static Ref<engine::SphereCollider> cameraCollider();
    static int32_t GetActionUpdateOrder(CameraActionType type);
    /// The action of that exact class among the global actions, or the local ones; none when it was not made.
    template <class T>
    static Ptr<T> FindAction()
    {
        for (const Ptr<CameraAction>& action : actions()) {
            const CameraAction* present = action.Get();
            if (present && typeid(*present) == typeid(T)) {
                return action.template As<T>();
            }
        }
        return nullptr;
    }
    static std::vector<Ptr<CameraAction>> actions();
    static const std::vector<Ptr<CameraAction>>& globalActions();
    static const std::vector<Ptr<CameraAction>>& localActions();
    static void AddGlobalAction(const Ptr<CameraAction>& action);
    static void AddLocalAction(const Ptr<CameraAction>& action);
    static Vector3 ClampPosition(Vector3 cameraTargetPos, bool clampBorder, bool bounceCamera, bool canBounce,
                                 bool& clamped);
    static void SetCameraPositionChangingListener(PositionListener listener);

    // ---- Events

    static CallbackId AddCameraStartMoveToTargetCallback(Action<> callback);
    static void RemoveCameraStartMoveToTargetCallback(CallbackId id);
    static CallbackId AddCameraStopMoveToTargetCallback(Action<> callback);
    static void RemoveCameraStopMoveToTargetCallback(CallbackId id);
    static void InvokeStartMovingCallback();
    static void InvokeStartMovingRevCallback() {}
    static void OnCameraRotateBegin(Vector3) {}
    static void OnCameraRotate(Vector3) {}
    static void OnCameraRotateEnd(Vector3) {}
    static void OnStartDraggingCamera(Vector3) {}
    static void OnStopDraggingCamera(Vector3) {}
    static void OnDraggingCamera(Vector3) {}

private:
    static void CreateCameraActions(bool is2D, bool useZoomAndRotate);
    static Ptr<class CameraMoveToTarget> MoveToTargetAction();
    static void MoveCamera(Vector3 target, bool changeViewCenter, bool forceUpdate, bool canBounce);
    static void UpdateClipPlanes();
    static void OnCameraReachToTarget();
    static void InterruptCameraMoveToTarget(CameraActionType type);
};

} // namespace QEL::Map
