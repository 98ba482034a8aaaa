#pragma once

#include "base/math/Vector3.h"
#include "base/object/Callback.h"
#include "script/Fwd.h"

#include <string>

namespace engine {
class Camera;
} // namespace engine

namespace Q7::ScriptCore {

/// The world map's camera as the game sees it: each call goes unchanged to the map engine's camera manager.
class RMapCameraMgr
{
public:
    /// The first camera of the camera group; none before `Init`.
    static Ref<engine::Camera> Camera();
    static Ref<Node> CameraRoot();
    static float CurrentHeight();

    static void Init(const Ref<Node>& root);
    static void DeInit();
    static void Update();
    /// Puts the camera root there in the next frame.
    static void SetCameraPosition(Vector3 pos);
    static void MoveCameraToTarget(float lookAtPosX, float lookAtPosZ, const std::string& cameraSettingName,
                                   float moveDuration, float zoomDuration, Action<> onCameraReachTarget,
                                   bool forceMoving, bool clampToBorder,
                                   bool triggerCameraReachTargetCallbackWhenBeingInterrupted);
    static void MoveCameraToTargetByHeight(float lookAtPosX, float lookAtPosZ, float cameraHeight, float moveDuration,
                                           float zoomDuration, Action<> onCameraReachTarget, bool forceMoving,
                                           bool clampToBorder,
                                           bool triggerCameraReachTargetCallbackWhenBeingInterrupted);
    static void MoveCameraToTargetRev(float lookAtPosX, float lookAtPosZ, const std::string& cameraSettingName,
                                      float moveDuration, float zoomDuration, Action<> onCameraReachTarget,
                                      bool forceMoving, bool triggerCameraReachTargetCallbackWhenBeingInterrupted);
};

} // namespace Q7::ScriptCore
