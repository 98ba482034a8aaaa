/*
 * Carries out tutorial steps that drive the storm game and the cyclone displays. `OnGuideStart`
 * picks the action from the configured value; entering, leaving and starting go on as coroutines
 * that nobody awaits, and they report through `m_State`, which `OnGuideUpdate` hands to the guide.
 * Entering hides the city before the storm scene loads, and leaving brings it back once the scene
 * is unloaded. The cyclone steps are direct calls that keep no state.
 */
#include "game/storm/StormGuideActions.h"

#include "config/tables/storm.h"
#include "core/scene/GameSceneMgr.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Combine.h"
#include "engine/tasks/Wait.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/scene/CityMgr.h"
#include "game/exploration/ExplorationMapMgr.h"
#include "game/hud/HudMgr.h"
#include "game/hud/UIHud.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/storm/StormGameMgr.h"
#include "game/storm/UIStormGameEntrance.h"
#include "ui/window/WndMgr.h"

#include <vector>

namespace Q7::ScriptGame::StormGame {

using engine::TaskStatus;

// The task of a coroutine is discarded here, so `m_State` is the only sign of its progress. Pause
// and continue have nothing to wait for and succeed within this call.
void GuideEnterStorm::OnGuideStart()
{
    switch (m_ActionType) {
    case ActionType::EnterStorm:
        static_cast<void>(Enter());
        break;
    case ActionType::ExitStorm:
        static_cast<void>(Exit());
        break;
    case ActionType::StartStormGame:
        static_cast<void>(Start());
        break;
    case ActionType::PauseGame:
        StormGameMgr::I().PauseGame();
        m_State = TaskStatus::Success;
        break;
    case ActionType::ContinueGame:
        StormGameMgr::I().ContinueGame();
        m_State = TaskStatus::Success;
        break;
    }
}

engine::Task<> GuideEnterStorm::Enter()
{
    // Clears a `Success` left by an earlier run of the same node, which would otherwise end the
    // step before the game is entered.
    m_State = TaskStatus::Running;
    const int32_t game = GameId != 0 ? GameId : kDefaultGameId;
    XCfg::StormGame::Container& games = XCfg::StormGame::I();
    // An id without a row gives an empty layout name instead of a failed lookup; the game is still
    // entered with it.
    const std::string layout = games.Contains(game) ? games.Get(game)->Layout : std::string();
    City::CityMgr::I().SetActive(false);
    WndMgr::Hide<UIHud>();
    WndMgr::Hide<UIStormGameEntrance>();
    if (!co_await QEL::GameSceneMgr::I().LoadAdditiveSceneAsync(StormGameMgr::SceneName)) {
        co_return;
    }
    // The loaded scene gets one frame before the game is set up in it.
    co_await engine::NextFrame();
    co_await StormGameMgr::I().EnterGame(game, layout, false);
    m_State = TaskStatus::Success;
}

engine::Task<> GuideEnterStorm::Exit()
{
    m_State = TaskStatus::Running;
    std::vector<engine::Task<>> leaving;
    leaving.push_back(StormGameMgr::I().ExitGame());
    leaving.push_back(QEL::GameSceneMgr::I().UnloadAdditiveSceneAsync(StormGameMgr::SceneName));
    // Both the game's exit and the unloading must be over before the city is switched on again
    // below.
    co_await engine::WhenAll(std::move(leaving));
    co_await engine::NextFrame();
    // The city is active again before its blocks are created and its entities' places refreshed;
    // the HUD comes last, over a restored city.
    City::CityMgr::I().SetActive(true);
    City::CityBlockMgr::I().CreateCityBlocks(City::CityBlockMgr::CityMapId);
    City::CityEntityMgr::I().RefreshAllEntityPlaceInfo();
    UnifyWidgetMgr::I().CutCategory(WidgetCategory::City);
    WndMgr::Show<UIHud>();
    m_State = TaskStatus::Success;
}

engine::Task<> GuideEnterStorm::Start()
{
    m_State = TaskStatus::Running;
    co_await StormGameMgr::I().StartGame();
    m_State = TaskStatus::Success;
}

// The value decides, whatever the designers' names of the values say.
void GuideOperateCyclone::OnGuideStart()
{
    Exploration::ExplorationMapMgr& map = Exploration::ExplorationMapMgr::I();
    // Showing and hiding pair up crosswise: value 0 shows the map's panel and value 4 hides it,
    // while value 1 shows the panel of `HudMgr` and value 3 hides that one.
    switch (Operate) {
    case OperateType::ShowHUDCyclone:
        map.ShowHudStormCyclone(ConfigId);
        break;
    case OperateType::ShowExplorateHUDCyclone:
        HudMgr::I().ShowHudStormCyclone(ConfigId);
        break;
    case OperateType::ShowCycloneEffect:
        // Only 1 to 4 select an effect; with 0 or 5, for example, the step does nothing.
        if (ConfigId >= 1 && ConfigId <= 4) {
            map.ShowFTECyclone(ConfigId);
        }
        break;
    case OperateType::HideHUDCyclone:
        HudMgr::I().HideHudStormCyclone();
        break;
    case OperateType::HideExplorateCyclone:
        // Takes away the map's panel and its cyclone effect together, so one step undoes both
        // values 0 and 2.
        map.HideHudStormCyclone();
        map.HideFTECyclone();
        break;
    }
}

void RegisterStormGuideActions()
{
    using Storm = GuideEnterStorm::ActionType;
    engine::ReflectEnum<Storm>("GuideEnterStorm.ActionType", {{"EnterStorm", Storm::EnterStorm},
                                                              {"ExitStorm", Storm::ExitStorm},
                                                              {"StartStormGame", Storm::StartStormGame},
                                                              {"PauseGame", Storm::PauseGame},
                                                              {"ContinueGame", Storm::ContinueGame}});
    using Operate = GuideOperateCyclone::OperateType;
    engine::ReflectEnum<Operate>("GuideOperateCyclone.OperateType",
                                 {{"ShowHUDCyclone", Operate::ShowHUDCyclone},
                                  {"ShowExplorateHUDCyclone", Operate::ShowExplorateHUDCyclone},
                                  {"ShowCycloneEffect", Operate::ShowCycloneEffect},
                                  {"HideHUDCyclone", Operate::HideHUDCyclone},
                                  {"HideExplorateCyclone", Operate::HideExplorateCyclone}});
    // `m_State` is left out, since it belongs to a run and not to the configured data.
    Reflect<GuideEnterStorm, Guide::GuideAction>("GuideEnterStorm")
        .Field("m_ActionType", &GuideEnterStorm::m_ActionType)
        .Field("GameId", &GuideEnterStorm::GameId);
    Reflect<GuideOperateCyclone, Guide::GuideAction>("GuideOperateCyclone")
        .Field("Operate", &GuideOperateCyclone::Operate)
        .Field("ConfigId", &GuideOperateCyclone::ConfigId);
}

} // namespace Q7::ScriptGame::StormGame
