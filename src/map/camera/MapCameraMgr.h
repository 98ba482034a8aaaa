#pragma once

#include "base/math/Vector3.h"
#include "base/object/Callback.h"
#include "map/Fwd.h"

#include <memory>
#include <string>

namespace QEL::Map {

class MapCameras;
class MapCameraSetting;

/// The map camera as the map engine's core sees it: the camera group under one root, the loaded camera settings and
/// the active one, the present camera height, and the switches that a map's setting turns. Main thread.
class MapCameraMgr
{
public:
    /// Takes the camera group below the root's child "MapCamera", or the root itself without one.
    static void Init(const Ref<Node>& cameraRoot);
    static void Uninit();
    static const Ref<Node>& MapCameraRoot();
    static const Ptr<MapCameras>& mapCameras();

    /// The height of the camera group's container, or the height set by hand for a camera-less run.
    static float currentCameraHeight();
    static void SetCurrentCameraHeight(float height);
    /// The lowest height that the camera may take now, which the map front end sets.
    static float currentMinimumHeight();
    static void SetCurrentMinimumHeight(float height);

    /// One setting per camera setting name of the map list, loaded once per process.
    static void LoadCameraSetting();
    static std::shared_ptr<MapCameraSetting> GetMapCameraSetting(const std::string& name);
    /// Adds or replaces a setting by name.
    static void AddCameraSetting(std::shared_ptr<MapCameraSetting> setting);
    /// Logs "Invalid camera setting " + name and keeps the active one when there is none of that name.
    static void SetActiveCameraSetting(const std::string& name);
    static const std::shared_ptr<MapCameraSetting>& activeCameraSetting();
    static void ClearCameraZoomRange();
    /// The transient state goes back to its start.
    static void Reset();

    /// Moves the camera container so that it stands at `targetPos` now.
    static void MoveCameraToTargetInstantly(Vector3 targetPos, Action<> onCameraReachTarget);

    // What a map's setting turns.
    static void SetClampBorder(bool value);
    static void SetUpdateFarClipPlane(bool value);
    static void SetUpdateNearClipPlane(bool value);
    static void SetBouncingTime(float seconds);
    static void SetFreeRotation(bool value);
    static void EnableCameraZoomRotate(bool enable);
    static void SetEnableCameraXAngleChange(bool enable);
    static bool clampBorder();
    static bool updateFarClipPlane();
    static bool updateNearClipPlane();
    static float bouncingTime();
    static bool freeRotation();
    static bool cameraZoomRotate();
    static bool enableCameraXAngleChange();

    /// Forgets everything: settings, cameras and switches.
    static void ResetAll();
};

} // namespace QEL::Map
