#include "game/kit/widget/WidgetCamera.h"
#include "script/camera/CameraConfig.h"
#include "script/camera/CameraMgr.h"

namespace Q7::ScriptGame {

// Kept apart from the rest, so that only those who install it need the camera manager.
void WidgetCamera::InstallCameraMgr()
{
    Install({
        [] { return CameraMgr::I().IsCameraValid(); },
        [] { return CameraMgr::I().BindCamera(); },
        [] {
            const Ptr<SceneCfg>& scene = CameraMgr::I().CurrentSceneCfg();
            return scene ? scene->MoveRange.RangeY : Vector2();
        },
        [] { return CameraMgr::I().CameraPosition().y; },
    });
}

} // namespace Q7::ScriptGame
