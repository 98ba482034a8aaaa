#include "game/hud/HudTypes.h"

#include "game/hud/UICountdown.h"
#include "game/hud/UIHud.h"
#include "ui/window/WndRegistry.h"

namespace Q7::ScriptGame {

void RegisterHudTypes()
{
    WndRegistry::Register<UIHud, UICountdown>();
}

} // namespace Q7::ScriptGame
