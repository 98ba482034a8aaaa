#include "map/camera/MapCameraMgr.h"

#include "base/object/Immortal.h"
#include "core/log/D.h"
#include "engine/scene/Node.h"
#include "map/camera/MapCameraSetting.h"
#include "map/camera/MapCameras.h"
#include "map/core/MapManager.h"

#include <unordered_map>

namespace QEL::Map {
namespace {

struct CameraState
{
    Ref<Node> root;
    Ptr<MapCameras> cameras;
    std::unordered_map<std::string, std::shared_ptr<MapCameraSetting>> settings;
    std::shared_ptr<MapCameraSetting> active;
    bool settingsLoaded = false;
    float manualHeight = 0;
    float minimumHeight = 0;
    bool clampBorder = false;
    bool updateFarClipPlane = false;
    bool updateNearClipPlane = false;
    float bouncingTime = 0;
    bool freeRotation = false;
    bool zoomRotate = false;
    bool xAngleChange = false;
};

CameraState& State()
{
    return Immortal<CameraState>();
}

} // namespace

void MapCameraMgr::Init(const Ref<Node>& cameraRoot)
{
    CameraState& state = State();
    state.root = cameraRoot;
    Ref<Node> container = cameraRoot ? cameraRoot->Find("MapCamera") : nullptr;
    state.cameras = New<MapCameras>(container ? container : cameraRoot);
}

void MapCameraMgr::Uninit()
{
    State().root = nullptr;
    State().cameras = nullptr;
}

const Ref<Node>& MapCameraMgr::MapCameraRoot()
{
    return State().root;
}

const Ptr<MapCameras>& MapCameraMgr::mapCameras()
{
    return State().cameras;
}

float MapCameraMgr::currentCameraHeight()
{
    const CameraState& state = State();
    if (state.cameras && state.cameras->transform()) {
        return state.cameras->transform()->Position().y;
    }
    return state.manualHeight;
}

float MapCameraMgr::currentMinimumHeight()
{
    return State().minimumHeight;
}

void MapCameraMgr::SetCurrentMinimumHeight(float height)
{
    State().minimumHeight = height;
}

void MapCameraMgr::SetCurrentCameraHeight(float height)
{
    CameraState& state = State();
    state.manualHeight = height;
    if (state.cameras && state.cameras->transform()) {
        Vector3 position = state.cameras->transform()->Position();
        position.y = height;
        state.cameras->transform()->SetPosition(position);
    }
}

void MapCameraMgr::LoadCameraSetting()
{
    CameraState& state = State();
    if (state.settingsLoaded) {
        return;
    }
    state.settingsLoaded = true;
    for (const std::string& name : MapManager::GetCameraSettingFilePaths()) {
        if (!state.settings.contains(name)) {
            // TODO(feature): read each setting's file from the configuration folder; until then the named setting
            // keeps the default height table.
            auto setting = std::make_shared<MapCameraSetting>();
            setting->name = name;
            state.settings[name] = std::move(setting);
        }
    }
}

std::shared_ptr<MapCameraSetting> MapCameraMgr::GetMapCameraSetting(const std::string& name)
{
    const auto found = State().settings.find(name);
    return found == State().settings.end() ? nullptr : found->second;
}

void MapCameraMgr::AddCameraSetting(std::shared_ptr<MapCameraSetting> setting)
{
    if (setting) {
        State().settings[setting->name] = std::move(setting);
    }
}

void MapCameraMgr::SetActiveCameraSetting(const std::string& name)
{
    std::shared_ptr<MapCameraSetting> setting = GetMapCameraSetting(name);
    if (!setting) {
        D::Error("Invalid camera setting {0}", name);
        return;
    }
    State().active = std::move(setting);
}

const std::shared_ptr<MapCameraSetting>& MapCameraMgr::activeCameraSetting()
{
    return State().active;
}

void MapCameraMgr::ClearCameraZoomRange()
{
    if (State().active) {
        State().active->ClearCustomHeightRange();
    }
}

void MapCameraMgr::Reset()
{
    // TODO(feature): the camera actions' transient state (orthographic size, rotation centre) lives here too.
}

void MapCameraMgr::MoveCameraToTargetInstantly(Vector3 targetPos, Action<> onCameraReachTarget)
{
    const CameraState& state = State();
    if (!state.cameras || !state.cameras->transform()) {
        return;
    }
    state.cameras->transform()->SetPosition(targetPos);
    if (onCameraReachTarget) {
        onCameraReachTarget();
    }
}

void MapCameraMgr::SetClampBorder(bool value)
{
    State().clampBorder = value;
}

void MapCameraMgr::SetUpdateFarClipPlane(bool value)
{
    State().updateFarClipPlane = value;
}

void MapCameraMgr::SetUpdateNearClipPlane(bool value)
{
    State().updateNearClipPlane = value;
}

void MapCameraMgr::SetBouncingTime(float seconds)
{
    State().bouncingTime = seconds;
}

void MapCameraMgr::SetFreeRotation(bool value)
{
    State().freeRotation = value;
}

void MapCameraMgr::EnableCameraZoomRotate(bool enable)
{
    State().zoomRotate = enable;
}

void MapCameraMgr::SetEnableCameraXAngleChange(bool enable)
{
    State().xAngleChange = enable;
}

bool MapCameraMgr::clampBorder()
{
    return State().clampBorder;
}

bool MapCameraMgr::updateFarClipPlane()
{
    return State().updateFarClipPlane;
}

bool MapCameraMgr::updateNearClipPlane()
{
    return State().updateNearClipPlane;
}

float MapCameraMgr::bouncingTime()
{
    return State().bouncingTime;
}

bool MapCameraMgr::freeRotation()
{
    return State().freeRotation;
}

bool MapCameraMgr::cameraZoomRotate()
{
    return State().zoomRotate;
}

bool MapCameraMgr::enableCameraXAngleChange()
{
    return State().xAngleChange;
}

void MapCameraMgr::ResetAll()
{
    State() = CameraState{};
}

} // namespace QEL::Map
