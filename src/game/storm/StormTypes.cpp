#include "game/storm/StormTypes.h"

#include "game/storm/CycloneConfig.h"
#include "game/storm/UIStormGameFloatText.h"
#include "ui/window/WndRegistry.h"

namespace Q7::ScriptGame {

void RegisterStormTypes()
{
    WndRegistry::Register<UIStormGameFloatText>();
    Cyclone::CycloneConfig::RegisterType();
}

} // namespace Q7::ScriptGame
