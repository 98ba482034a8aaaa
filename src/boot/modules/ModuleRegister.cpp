/*
 * Puts the game's feature modules into `ModuleMgr`. `Install` only hands over
 * `RegisterGameModules` under a type name and a method name; the modules themselves are registered
 * when that function is called for. Nothing is awaited between the first `Register` and the last,
 * so the list fills in one go and only then gives a frame away.
 */
#include "boot/modules/ModuleRegister.h"
#include "actors/motion/JobMotion.h"

#include "boot/data/GameDataLayerModule.h"
#include "boot/modules/GameSettingMgr.h"
#include "boot/modules/TipMgr.h"
#include "core/module/ModuleMgr.h"
#include "engine/tasks/Wait.h"
#include "game/audio/GameAudioMgr.h"
#include "game/battle/BattleMgr.h"
#include "game/city/area/AreaDrawingMgr.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/building/CityBuildingMgr.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/input/CityEntityInteractMgr.h"
#include "game/city/path/CityBlockPathMgr.h"
#include "game/city/scene/CityMgr.h"
#include "game/city/traffic/CityTrafficMgr.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/fishing/FishingGameMgr.h"
#include "game/guide/GuideModule.h"
#include "game/guide/quest/ChapterTaskMgr.h"
#include "game/guide/screen/BlackScreenMgr.h"
#include "game/guide/story/ChoiceMgr.h"
#include "game/guide/unlock/FunctionOpenMgr.h"
#include "game/hud/HudMgr.h"
#include "game/hud/locator/LocatorTriggerMgr.h"
#include "game/hud/reward/FlyIconMgr.h"
#include "game/hud/reward/RewardMgr.h"
#include "game/hud/tips/ResFloatTipsMgr.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/redpoint/RedPointMgr.h"
#include "game/kit/widget/WidgetRgsConf.h"
#include "game/management/BuffMgr.h"
#include "game/storm/StormGameMgr.h"
#include "game/weather/WeatherMgr.h"
#include "game/workers/WorkerModule.h"
#include "game/workers/queue/PlayerQueueMgr.h"
#include "game/workers/queue/WorkerQueueJobMgr.h"
#include "game/workers/ui/AutoUIPopMgr.h"
#include "script/panic/ServerPanicSystem.h"
#include "script/player/LPlayer.h"
#include "script/worldmap/LMapMgr.h"
#include "script/worldmap/RMapMgr.h"

namespace Q7::ScriptGame::ModuleRegister {

using QEL::ModuleMgr;

void Install()
{
    // Both names are plain strings, not derived from the C++ names, so renaming the namespace or
    // the function does not change them. `ModuleConfig` has to ask for exactly this pair.
    ModuleMgr::I().AddRegistrar(TypeName, MethodName, &RegisterGameModules);
    Battle::ModuleRegister::Install();
}

// A new module belongs below the last one that its `Init` relies on. A place further up runs its
// `Init` earlier and hands it the events earlier too.
engine::Task<bool> RegisterGameModules()
{
    // The order binds: it is the order of every module's `Init` and of the events that reach them.
    ModuleMgr& modules = ModuleMgr::I();
    // First, so that the data layer's `Init` has had its turn before those of the modules below.
    modules.Register(GameDataLayerModule::I());
    modules.Register(ScriptCore::ServerPanicSystem::I());
    modules.Register(ScriptCore::JobMotion::I());
    modules.Register(Guide::BlackScreenMgr::I());
    modules.Register(Weather::WeatherMgr::I());
    modules.Register(Queue::PlayerQueueMgr::I());
    modules.Register(UnifyWidgetModule::I());
    // The flag belongs to the module on its line and has to move along with it when the order
    // changes; calls without one take the parameter's default.
    modules.Register(City::CityMgr::I(), false);
    modules.Register(TipMgr::I());
    modules.Register(ScriptCore::LPlayer::I());
    modules.Register(ScriptCore::LMapMgr::I());
    modules.Register(ScriptCore::RMapMgr::I());
    modules.Register(PlayerAssetMgr::I());
    modules.Register(LocatorTriggerMgr::I(), false);
    modules.Register(City::CityEntityMgr::I());
    modules.Register(City::CityEntityInteractMgr::I());
    modules.Register(City::CityBlockMgr::I());
    modules.Register(City::CityBlockPathMgr::I());
    modules.Register(City::AreaDrawingMgr::I(), true);
    modules.Register(BuffMgr::I());
    modules.Register(FunctionOpen::FunctionOpenMgr::I());
    modules.Register(HudMgr::I());
    modules.Register(City::CityTrafficMgr::I(), true);
    modules.Register(Audio::GameAudioMgr::I());
    modules.Register(City::CityBuildingMgr::I());
    modules.Register(Worker::WorkerModule::I());
    modules.Register(Worker::WorkerQueueJobMgr::I());
    modules.Register(StormGame::StormGameMgr::I());
    modules.Register(Choice::ChoiceMgr::I());
    modules.Register(AutoUIPopMgr::I());
    modules.Register(FlyIcon::FlyIconMgr::I());
    modules.Register(Reward::RewardMgr::I());
    modules.Register(Exploration::ExplorationMgr::I());
    modules.Register(ChapterTask::ChapterTaskMgr::I());
    modules.Register(RedPointMgr::I());
    modules.Register(ResFloatTipsMgr::I());
    // Its `Init` and `DeInit` are empty, so this line only gives it a place in the order.
    modules.Register(GameSettingMgr::I());
    modules.Register(Guide::GuideModule::I());
    modules.Register(FishingGame::FishingGameMgr::I(), false);
    co_await engine::NextFrame();
    // True says that the list was gone through, not that every `Init` succeeded: one that threw is
    // only logged.
    co_return true;
}

} // namespace Q7::ScriptGame::ModuleRegister
