#pragma once

#include "base/math/Vector2.h"
#include "base/object/Ref.h"
#include "game/Fwd.h"

#include <functional>

namespace engine {
class Camera;
} // namespace engine

namespace Q7::ScriptGame {

/// What the widgets ask of the camera that shows the world: the game's camera manager, which the widget module
/// installs, or a test's camera. Main thread only.
struct WidgetCamera
{
    /// False while the scene has no camera set up.
    std::function<bool()> IsValid;
    std::function<Ref<engine::Camera>()> Main;
    /// The lowest and highest height that the scene's camera may take.
    std::function<Vector2()> HeightRange;
    /// The height at which the camera's rig stands: a shake or a blend that moves the drawn camera leaves it alone.
    std::function<float()> Height;

    static const WidgetCamera& Current();
    static void Install(WidgetCamera camera);
    /// Installs the answers of `CameraMgr`.
    static void InstallCameraMgr();
};

} // namespace Q7::ScriptGame
