#include "boot/scenes/SceneSwitchFlows.h"

#include "boot/flow/FlowContext.h"
#include "boot/flow/FlowMgr.h"
#include "core/log/D.h"
#include "core/scene/GameSceneMgr.h"
#include "engine/tasks/Combine.h"
#include "engine/tasks/Wait.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/scene/CityMgr.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/fishing/FishingGameMgr.h"
#include "game/guide/screen/BlackScreenMgr.h"
#include "game/hud/UIHud.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/storm/StormGameMgr.h"
#include "game/storm/UIStormGameEntrance.h"
#include "game/weather/WeatherModule.h"
#include "ui/window/WndMgr.h"

#include <stdexcept>
#include <typeinfo>

namespace Q7::ScriptCore::BootFlow {
namespace {

using ScriptGame::Exploration::ExplorationMgr;
using ScriptGame::FishingGame::FishingGameMgr;
using ScriptGame::Guide::BlackScreenMgr;
using ScriptGame::StormGame::StormGameMgr;
namespace StormGame = ScriptGame::StormGame;

constexpr float kFadeTime = 0.5f;

template <class Node>
const FlowNodes& NodesOf()
{
    static const FlowNodes nodes{base::New<Node>()};
    return nodes;
}

int32_t TeamOf(const std::any& args)
{
    if (const auto* index = std::any_cast<int32_t>(&args)) {
        return *index;
    }
    if (const auto* index = std::any_cast<int>(&args); index) {
        return *index;
    }
    return 0;
}

/// The city's pop-ups, such as the build menu, close with the city: left open over another scene, they would act on a
/// city that is off.
void CloseTheCitysPopUps()
{
    QEL::UI::WndMgr::HideUIType(QEL::UI::WndType::PopUp);
}

/// The city comes back on after the fishing game. A reconnect during the game enters the city again and switches it
/// on, and the game's exit has since taken the camera's scene settings: the camera takes the city's again, or it
/// would stand still and a building's ring, moving it, would meet none.
void ActivateTheCity()
{
    ScriptGame::City::CityMgr& city = ScriptGame::City::CityMgr::I();
    if (city.IsActive()) {
        city.SetSceneCamera(true);
    } else {
        city.SetActive(true);
    }
}

/// Runs a switch once the flow before it has ended. Over one that is still under way, such as another switch whose
/// screen has not cleared yet or a reconnect's way into the city, it would cut that flow short and play its own scene
/// over the other's: a bubble of the city that a tap reached just before it went took the player into the fishing
/// game over the exploration sea.
void RunSwitch(const char* flowName, const FlowNodes& nodes, std::any args)
{
    if (const base::Ptr<FlowContext>& current = FlowMgr::FlowContextOb();
        current && current->Code == FlowCode::None && !current->IsCancelled()) {
        QEL::D::I().Log("[SceneSwitch] {0} is refused: another flow is under way", flowName);
        return;
    }
    FlowMgr::FlowRun(flowName, nodes, nullptr, std::move(args));
}

/// A way out of the city runs only from the city. The GM panel's commands ask for the city's games from wherever the
/// player is: from the sea, the fishing game started over it, its HUD with the arrow home stood over the game, whose
/// camera had no settings for the arrow's tap to move it by, and after the game it stood over the city.
bool LeavesTheCity(const char* flowName)
{
    if (ScriptGame::City::CityMgr::I().IsActive()) {
        return true;
    }
    QEL::D::I().Log("[SceneSwitch] {0} is refused: the city is not on", flowName);
    return false;
}

/// A way back to the city runs only from its game. The GM panel's commands that leave a game ask for it from anywhere:
/// asked at sea, the way back from the fishing game switched the city on under the sea.
bool LeavesTheGame(const char* flowName, bool isInTheGame)
{
    if (isInTheGame) {
        return true;
    }
    QEL::D::I().Log("[SceneSwitch] {0} is refused: the game is not on", flowName);
    return false;
}

} // namespace

engine::Task<FlowCode> SceneSwitchNode::OnStart(base::Ptr<FlowContext> context, std::any args)
{
    co_await BlackScreenMgr::I().Enter(ScriptGame::Guide::BSStyle::Image, nullptr, kFadeTime);
    FlowCode code = FlowCode::Exception;
    std::exception_ptr failure;
    try {
        code = co_await Switch(context, std::move(args));
    } catch (...) {
        failure = std::current_exception();
    }
    // The black screen never stays up, whatever failed below it.
    co_await BlackScreenMgr::I().Exit(kFadeTime);
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return code;
}

void SwitchSceneCity2Exploration::City2Exploration(std::any args)
{
    if (!LeavesTheCity("city2explore")) {
        return;
    }
    RunSwitch("city2explore", NodesOf<SwitchSceneCity2Exploration>(), std::move(args));
}

engine::Task<FlowCode> SwitchSceneCity2Exploration::Switch(base::Ptr<FlowContext> /*context*/, std::any args)
{
    const int32_t team = TeamOf(args);
    ScriptGame::City::CityMgr::I().SetActive(false);
    ScriptGame::City::CityEntityMgr::I().SetActive(false);
    QEL::UI::WndMgr::Hide<ScriptGame::UIHud>();
    CloseTheCitysPopUps();
    if (!co_await QEL::GameSceneMgr::I().LoadAdditiveSceneAsync(ExplorationMgr::MapSceneName)) {
        throw std::runtime_error(std::string("the scene ") + ExplorationMgr::MapSceneName + " did not load");
    }
    ExplorationMgr::I().EnterExplorationMap(team);
    co_return FlowCode::Success;
}

void SwitchSceneExploration2City::Exploration2City(std::any args)
{
    RunSwitch("explore2city", NodesOf<SwitchSceneExploration2City>(), std::move(args));
}

engine::Task<FlowCode> SwitchSceneExploration2City::Switch(base::Ptr<FlowContext> /*context*/, std::any /*args*/)
{
    ExplorationMgr::I().ExitExplorationMap();
    co_await QEL::GameSceneMgr::I().UnloadAdditiveSceneAsync(ExplorationMgr::MapSceneName);
    ScriptGame::City::CityMgr::I().SetActive(true);
    // The entities went off with the city; their listeners, their expiry sweep and the operations come back with them.
    ScriptGame::City::CityEntityMgr::I().SetActive(true);
    ScriptGame::City::CityEntityMgr::I().SetCanvasActive(true);
    ScriptGame::UnifyWidgetMgr::I().CutCategory(ScriptGame::WidgetCategory::City);
    QEL::UI::WndMgr::Show<ScriptGame::UIHud>();
    co_return FlowCode::Success;
}

void SwitchSceneCity2StormGame::City2Storm(std::any args)
{
    if (!LeavesTheCity("city2storm")) {
        return;
    }
    RunSwitch("city2storm", NodesOf<SwitchSceneCity2StormGame>(), std::move(args));
}

engine::Task<FlowCode> SwitchSceneCity2StormGame::Switch(base::Ptr<FlowContext> /*context*/, std::any args)
{
    ScriptGame::City::CityMgr::I().SetActive(false);
    QEL::UI::WndMgr::Hide<ScriptGame::UIHud>();
    CloseTheCitysPopUps();
    QEL::UI::WndMgr::Hide<StormGame::UIStormGameEntrance>();
    if (!co_await QEL::GameSceneMgr::I().LoadAdditiveSceneAsync(StormGameMgr::SceneName)) {
        throw std::runtime_error(std::string("the scene ") + StormGameMgr::SceneName + " did not load");
    }
    co_await engine::NextFrame();
    if (const auto* game = std::any_cast<StormGameArgs>(&args)) {
        co_await StormGameMgr::I().EnterGame(game->first, game->second, true);
    } else {
        co_await StormGameMgr::I().EnterGame();
    }
    co_return FlowCode::Success;
}

void SwitchSceneStormGame2City::Storm2City(std::any args)
{
    if (!LeavesTheGame("storm2city", StormGameMgr::I().CurrentGameState() != StormGameMgr::GameState::None)) {
        return;
    }
    RunSwitch("storm2city", NodesOf<SwitchSceneStormGame2City>(), std::move(args));
}

engine::Task<FlowCode> SwitchSceneStormGame2City::Switch(base::Ptr<FlowContext> /*context*/, std::any /*args*/)
{
    std::vector<engine::Task<>> leaving;
    leaving.push_back(StormGameMgr::I().ExitGame());
    leaving.push_back(QEL::GameSceneMgr::I().UnloadAdditiveSceneAsync(StormGameMgr::SceneName));
    co_await engine::WhenAll(std::move(leaving));
    co_await engine::NextFrame();
    ScriptGame::City::CityMgr::I().SetActive(true);
    StormGameMgr::I().SetGameWeather(false);
    ScriptGame::City::CityBlockMgr::I().CreateCityBlocks(ScriptGame::City::CityBlockMgr::CityMapId);
    ScriptGame::City::CityEntityMgr::I().RefreshAllEntityPlaceInfo();
    ScriptGame::UnifyWidgetMgr::I().CutCategory(ScriptGame::WidgetCategory::City);
    QEL::UI::WndMgr::Show<ScriptGame::UIHud>();
    co_return FlowCode::Success;
}

void SwitchSceneCity2FishingGame::City2FishingGame(std::any args)
{
    if (!LeavesTheCity("city2fishing")) {
        return;
    }
    RunSwitch("city2fishing", NodesOf<SwitchSceneCity2FishingGame>(), std::move(args));
}

engine::Task<FlowCode> SwitchSceneCity2FishingGame::Switch(base::Ptr<FlowContext> /*context*/, std::any args)
{
    const auto* story = std::any_cast<FishingGameMgr::StoryEntry>(&args);
    const auto* entity = std::any_cast<base::Ptr<ScriptGame::City::LCityEntity>>(&args);
    // Checked before the city goes off, where a wrong argument left the player in a city that took no input.
    if (!story && !entity) {
        QEL::D::Error("SwitchSceneCity2FishingGame.OnStart: args type error: {0}",
                      args.has_value() ? args.type().name() : "null");
        co_return FlowCode::Exception;
    }
    ScriptGame::City::CityMgr::I().SetActive(false);
    QEL::UI::WndMgr::Hide<ScriptGame::UIHud>();
    CloseTheCitysPopUps();
    FishingGameMgr& game = FishingGameMgr::I();
    bool entered = false;
    if (story) {
        entered = co_await game.EnterGame(std::get<0>(*story), std::get<1>(*story), std::get<2>(*story));
    } else {
        entered = co_await game.EnterGame(*entity);
    }
    co_await engine::NextFrame();
    if (!entered && game.GameState == ScriptGame::FishingGame::FishingGameState::None) {
        // A game refused after its scene was loaded had already turned the weather and the camera to the sea.
        ActivateTheCity();
        ScriptGame::Weather::WeatherModule::I().RefreshImpl();
        QEL::UI::WndMgr::Show<ScriptGame::UIHud>();
    }
    co_return FlowCode::Success;
}

void SwitchSceneFishingGame2City::FishingGame2City(std::any args)
{
    if (!LeavesTheGame("fishing2city",
                       FishingGameMgr::I().GameState != ScriptGame::FishingGame::FishingGameState::None)) {
        return;
    }
    RunSwitch("fishing2city", NodesOf<SwitchSceneFishingGame2City>(), std::move(args));
}

engine::Task<FlowCode> SwitchSceneFishingGame2City::Switch(base::Ptr<FlowContext> /*context*/, std::any /*args*/)
{
    co_await FishingGameMgr::I().ExitGame();
    co_await engine::NextFrame();
    ActivateTheCity();
    ScriptGame::Weather::WeatherModule::I().RefreshImpl();
    QEL::UI::WndMgr::Show<ScriptGame::UIHud>();
    co_return FlowCode::Success;
}

void InstallSceneSwitches()
{
    StormGameMgr::City2Storm = [] { SwitchSceneCity2StormGame::City2Storm(); };
    StormGameMgr::Storm2City = [] { SwitchSceneStormGame2City::Storm2City(); };
    FishingGameMgr::City2FishingGame = [](std::any args) {
        SwitchSceneCity2FishingGame::City2FishingGame(std::move(args));
    };
    FishingGameMgr::FishingGame2City = [] { SwitchSceneFishingGame2City::FishingGame2City(); };
    ExplorationMgr::City2Exploration = [](int32_t teamIndex) {
        SwitchSceneCity2Exploration::City2Exploration(teamIndex > 0 ? std::any(teamIndex) : std::any());
    };
    ExplorationMgr::Exploration2City = [] { SwitchSceneExploration2City::Exploration2City(); };
}

} // namespace Q7::ScriptCore::BootFlow
