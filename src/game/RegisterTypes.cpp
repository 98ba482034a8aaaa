/*
 * Registers the game's types by calling one function for each area, in a fixed order. The types of
 * HVN come first, ahead of those registered from this namespace. A new area needs its own call
 * here, as nothing in this function finds types by itself.
 */
#include "game/RegisterTypes.h"

#include "game/battle/BattleTypes.h"
#include "game/city/gather/GatherTypes.h"
#include "game/exploration/ExplorationTypes.h"
#include "game/fishing/FishingTypes.h"
#include "game/guide/GuideTypes.h"
#include "game/guide/ProgressTypes.h"
#include "game/hud/HudTypes.h"
#include "game/kit/KitTypes.h"
#include "game/management/ManagementTypes.h"
#include "game/storm/StormTypes.h"
#include "game/weather/WeatherTypes.h"
#include "game/workers/WorkerTypes.h"
#include "game/workers/bt/WorkerTreeTypes.h"
#include "water/RegisterTypes.h"

namespace Q7::ScriptGame {

void RegisterTypes()
{
    HVN::RegisterTypes();
    RegisterKitTypes();
    RegisterHudTypes();
    RegisterManagementTypes();
    RegisterStormTypes();
    RegisterExplorationTypes();
    RegisterFishingTypes();
    RegisterBattleTypes();
    RegisterWeatherTypes();
    Worker::RegisterWorkerTypes();
    Worker::RegisterWorkerTreeTypes();
    City::RegisterGatherTypes();
    Guide::RegisterGuideTypes();
    RegisterProgressTypes();
}

} // namespace Q7::ScriptGame
