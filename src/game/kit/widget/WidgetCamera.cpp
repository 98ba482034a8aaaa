/*
 * Keeps the one process-wide set of camera callbacks, which Install replaces whole and Current
 * hands out by reference.
 */
#include "game/kit/widget/WidgetCamera.h"

#include "engine/render/Camera.h"

namespace Q7::ScriptGame {

namespace {

WidgetCamera& Installed()
{
    // These stand-by answers keep each callback callable before the first Install, with IsValid
    // giving false.
    static auto* const camera = new WidgetCamera{[] { return false; }, [] { return Ref<engine::Camera>(); },
                                                 [] { return Vector2(); }, [] { return 0.0f; }};
    return *camera;
}

} // namespace

const WidgetCamera& WidgetCamera::Current()
{
    return Installed();
}

void WidgetCamera::Install(WidgetCamera camera)
{
    Installed() = std::move(camera);
}

} // namespace Q7::ScriptGame
