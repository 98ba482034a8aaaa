#include "game/storm/StormTypes.h"

#include "game/storm/UIStormGameFloatText.h"
#include "ui/window/WndRegistry.h"

namespace Q7::ScriptGame {

void RegisterStormTypes()
{
    WndRegistry::Register<UIStormGameFloatText>();
}

} // namespace Q7::ScriptGame
