/*
 * Passes the game's camera calls on to the map engine's static camera manager and keeps no state
 * of its own. Init hands over the root node, Update is the per-frame step, and DeInit ends the
 * manager's use. The three timed moves differ in how the zoom is chosen and in which options they
 * take.
 */
#include "script/worldmap/RMapCameraMgr.h"

#include "engine/render/Camera.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameras.h"

namespace Q7::ScriptCore {

using QEL::Map::MapCameraMgr;

Ref<engine::Camera> RMapCameraMgr::Camera()
{
    // The group itself can be null, so it is tested before its first camera is asked for.
    const Ptr<QEL::Map::MapCameras>& cameras = MapCameraMgr::mapCameras();
    return cameras ? cameras->firstCamera() : nullptr;
}

Ref<Node> RMapCameraMgr::CameraRoot()
{
    return MapCameraMgr::MapCameraRoot();
}

float RMapCameraMgr::CurrentHeight()
{
    return MapCameraMgr::currentCameraHeight();
}

void RMapCameraMgr::Init(const Ref<Node>& root)
{
    MapCameraMgr::Init(root);
}

void RMapCameraMgr::DeInit()
{
    MapCameraMgr::Uninit();
}

void RMapCameraMgr::Update()
{
    MapCameraMgr::Update();
}

void RMapCameraMgr::SetCameraPosition(Vector3 pos)
{
    // This takes the position of the camera root itself, whereas the moves below take the ground
    // point to look at.
    MapCameraMgr::MoveCameraToTargetInstantly(pos, {});
}

void RMapCameraMgr::MoveCameraToTarget(float lookAtPosX, float lookAtPosZ, const std::string& cameraSettingName,
                                       float moveDuration, float zoomDuration, Action<> onCameraReachTarget,
                                       bool forceMoving, bool clampToBorder,
                                       bool triggerCameraReachTargetCallbackWhenBeingInterrupted)
{
    // The durations are neighbouring floats and the last three options neighbouring bools, so a
    // swapped pair would compile unnoticed; keep the order when changing a signature.
    MapCameraMgr::MoveCameraToTargetBySetting(lookAtPosX, lookAtPosZ, cameraSettingName, moveDuration, zoomDuration,
                                              std::move(onCameraReachTarget), forceMoving, clampToBorder,
                                              triggerCameraReachTargetCallbackWhenBeingInterrupted);
}

void RMapCameraMgr::MoveCameraToTargetByHeight(float lookAtPosX, float lookAtPosZ, float cameraHeight,
                                               float moveDuration, float zoomDuration, Action<> onCameraReachTarget,
                                               bool forceMoving, bool clampToBorder,
                                               bool triggerCameraReachTargetCallbackWhenBeingInterrupted)
{
    // Takes the height as a number instead of the name of a camera setting; the other arguments
    // match those of MoveCameraToTarget.
    MapCameraMgr::MoveCameraToTargetByHeight(lookAtPosX, lookAtPosZ, cameraHeight, moveDuration, zoomDuration,
                                             std::move(onCameraReachTarget), forceMoving, clampToBorder,
                                             triggerCameraReachTargetCallbackWhenBeingInterrupted);
}

void RMapCameraMgr::MoveCameraToTargetRev(float lookAtPosX, float lookAtPosZ, const std::string& cameraSettingName,
                                          float moveDuration, float zoomDuration, Action<> onCameraReachTarget,
                                          bool forceMoving, bool triggerCameraReachTargetCallbackWhenBeingInterrupted)
{
    // Has no clampToBorder, so the last bool follows forceMoving directly, unlike in the two moves
    // above.
    MapCameraMgr::MoveCameraToTargetRev(lookAtPosX, lookAtPosZ, cameraSettingName, moveDuration, zoomDuration,
                                        std::move(onCameraReachTarget), forceMoving,
                                        triggerCameraReachTargetCallbackWhenBeingInterrupted);
}

} // namespace Q7::ScriptCore
