#include "game/hud/HudTypes.h"

#include "game/hud/UIHud.h"
#include "ui/window/WndRegistry.h"

namespace Q7::ScriptGame {

void RegisterHudTypes()
{
    WndRegistry::Register<UIHud>();
}

} // namespace Q7::ScriptGame
