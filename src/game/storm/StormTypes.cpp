/*
 * Makes the storm types known at start-up: five windows go to the window registry, while the two
 * config types and the nodes go through registration functions of their own. A new storm window
 * needs its line here to be found by name.
 */
#include "game/storm/StormTypes.h"

#include "game/storm/CycloneConfig.h"
#include "game/storm/StormGameBuildingListCfg.h"
#include "game/storm/StormGameNodes.h"
#include "game/storm/UICycloneAlert.h"
#include "game/storm/UIStormGameEntrance.h"
#include "game/storm/UIStormGameFloatText.h"
#include "game/storm/UIStormGameHud.h"
#include "game/storm/UIStormGameReward.h"
#include "ui/window/WndRegistry.h"

namespace Q7::ScriptGame {

void RegisterStormTypes()
{
    WndRegistry::Register<UIStormGameFloatText>();
    WndRegistry::Register<StormGame::UIStormGameEntrance>();
    WndRegistry::Register<StormGame::UIStormGameHud>();
    WndRegistry::Register<StormGame::UIStormGameReward>();
    WndRegistry::Register<Cyclone::UICycloneAlert>();
    Cyclone::CycloneConfig::RegisterType();
    StormGame::StormGameBuildingListCfg::RegisterType();
    StormGame::RegisterStormNodes();
}

} // namespace Q7::ScriptGame
