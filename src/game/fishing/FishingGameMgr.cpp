/*
 * Runs a fishing game from entry to finish. The EnterGame overloads for a story and for a city
 * entity fill in the unit and the game row, then share a third that loads the day or night scene,
 * sets up the modules and moves GameState from Enter to Play. Update runs the clock and the
 * modules, and sends the finish request when time is up. ExitGame, or an unload of the scene from
 * elsewhere, goes through EndGame, which answers the story's callback and clears the state.
 */
#include "game/fishing/FishingGameMgr.h"

#include "config/tables/city.h"
#include "config/tables/constants.h"
#include "config/tables/fishing.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/scene/GameSceneMgr.h"
#include "engine/tasks/Wait.h"
#include "game/city/building/LCityDriftBuilding.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/sea/RCityShark.h"
#include "game/city/traffic/CityTrafficMgr.h"
#include "game/fishing/FishingGameBehaviorModule.h"
#include "game/fishing/FishingGameCameraModule.h"
#include "game/fishing/FishingGameEntityModule.h"
#include "game/fishing/FishingGameSMModule.h"
#include "game/fishing/FishingGameUIModule.h"
#include "game/fishing/FishingGameUtils.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/weather/DayNightModule.h"
#include "game/weather/WeatherModule.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/city.h"
#include "script/camera/CameraMgr.h"

#include <cmath>

namespace Q7::ScriptGame::FishingGame {
namespace {

Ptr<XCfg::ForkFishGame> GameRow(int32_t gameId)
{
    XCfg::ForkFishGame::Container& games = XCfg::ForkFishGame::I();
    if (!games.Contains(gameId)) {
        D::I().Assert(false, "Find ForkFishGame config failed! id = {0}", gameId);
        return nullptr;
    }
    return games.Get(gameId);
}

} // namespace

void FishingGameMgr::Init()
{
    m_GameFinishCallback = nullptr;
    InitNet();
    QEL::GameSceneMgr::I().RegisterSceneLoadUnload(nullptr, {this, &FishingGameMgr::OnSceneUnloaded});
}

// Unlike EndGame, this drops a waiting callback without calling it.
void FishingGameMgr::DeInit()
{
    DeInitNet();
    QEL::GameSceneMgr::I().UnregisterSceneLoadUnload(this);
    // A log-out takes the scenes with it; what the game set up goes too, and the next game starts from nothing.
    if (GameState != FishingGameState::None) {
        m_IsActive = false;
        DeInitSubModules();
        CleanUp();
    }
    m_GameFinishCallback = nullptr;
}

void FishingGameMgr::InitNet()
{
    MessageMgr::RegisterMsg(this, &FishingGameMgr::OnForkSharkGameFinishNtf);
}

void FishingGameMgr::DeInitNet()
{
    MessageMgr::UnregisterMsg(this);
}

float FishingGameMgr::RemainTime() const
{
    // GameTime is in milliseconds and the integer division drops the part of a second: 90500 gives
    // 90, so after 30.5 seconds 59.5 remain.
    const int64_t seconds = GameCfg ? GameCfg->GameTime / 1000 : 0;
    return static_cast<float>(seconds) - m_GameDuration;
}

int32_t FishingGameMgr::RaftMaxHP() const
{
    return GameCfg ? GameCfg->Hp : 0;
}

// An entry that is refused, or that finds no row or no spear arm, does not call the callback; the
// false result is the caller's answer.
Task<bool> FishingGameMgr::EnterGame(int64_t storyId, int32_t gameId, std::function<void(bool)> callback)
{
    // A game under way keeps its unit, its row and its callback: overwritten, its finish would name another unit and
    // answer another story's callback.
    if (GameState != FishingGameState::None) {
        co_return false;
    }
    GameID = gameId;
    m_ParentType = cspb::ForkSharkParentType::StoryChoice;
    m_UnitId = storyId;
    m_GameFinishCallback = std::move(callback);
    GameCfg = GameRow(gameId);
    co_return co_await EnterGame();
}

// Sharks and drift buildings name their game in separate tables. This way in sets no callback, so
// the outcome is reported through the request and its event alone.
Task<bool> FishingGameMgr::EnterGame(Ptr<City::LCityEntity> cityEntity)
{
    if (GameState != FishingGameState::None) {
        co_return false;
    }
    if (cityEntity.As<City::LCityShark>()) {
        XCfg::CityUnitShark::Container& rows = XCfg::CityUnitShark::I();
        if (rows.Contains(cityEntity->CfgID())) {
            GameID = rows.Get(cityEntity->CfgID())->GameCfgID;
        } else {
            D::I().Assert(false, "Find CityUnitShark config failed! id = {0}", cityEntity->CfgID());
        }
        m_UnitId = cityEntity->ID();
        m_ParentType = cspb::ForkSharkParentType::SharkUnit;
    } else if (cityEntity.As<City::LCityDriftBuilding>()) {
        XCfg::CityUnitDriftBuilding::Container& rows = XCfg::CityUnitDriftBuilding::I();
        if (rows.Contains(cityEntity->CfgID())) {
            GameID = rows.Get(cityEntity->CfgID())->GameCfgID;
        } else {
            D::I().Assert(false, "Find CityUnitDriftBuilding config failed! id = {0}", cityEntity->CfgID());
        }
        m_UnitId = cityEntity->ID();
        m_ParentType = cspb::ForkSharkParentType::DriftBuilding;
    }
    GameCfg = GameRow(GameID);
    co_return co_await EnterGame();
}

Task<bool> FishingGameMgr::EnterGame()
{
    if (GameState != FishingGameState::None) {
        co_return false;
    }
    // Without its row there is no shark and no clock: nothing is loaded, and the caller takes the player back.
    if (!GameCfg || GameCfg->Id != GameID) {
        CleanUp();
        co_return false;
    }
    // Set before the first wait, so that a second EnterGame is refused while this one is loading.
    GameState = FishingGameState::Enter;
    LoadGameScene();
    co_await engine::NextFrame();
    // During the wait DeInit or OnSceneUnloaded may have cleaned up and set None; going on would
    // set up modules for a game that is gone.
    if (GameState != FishingGameState::Enter) {
        co_return false;
    }
    CameraMgr::I().SetSceneCamera(nullptr);
    Weather::WeatherModule::I().RefreshImpl();
    UnifyWidgetMgr::I().CutCategory(WidgetCategory::None);
    City::CityTrafficMgr::I().SetTrafficScene(City::TrafficScene::None);
    if (!InitSubModules()) {
        // A damaged scene: the game would run without its spear arm, so the player goes back as without a row.
        DeInitSubModules();
        // Exit makes OnSceneUnloaded ignore the unload that follows, which would otherwise run
        // EndGame as well.
        GameState = FishingGameState::Exit;
        co_await UnloadGameScene();
        CameraMgr::I().SetSceneCamera(nullptr);
        // Comes after the unload, which reads GameScene, because this empties it.
        CleanUp();
        co_return false;
    }
    co_await engine::NextFrame();
    if (GameState != FishingGameState::Enter) {
        co_return false;
    }
    m_IsActive = true;
    m_GameDuration = 0;
    m_FinishSent = false;
    GameState = FishingGameState::Play;
    RaftCurHP = GameCfg->Hp;
    co_return true;
}

void FishingGameMgr::LoadGameScene()
{
    // The cast drops the fraction of the hour, so 17.9 is checked as 17.
    const int32_t hour = static_cast<int32_t>(Weather::DayNightModule::I().DayHour);
    const bool isDay = XCfg::ConstMiniGame::I().ForkFishDayTimeRange().Check(hour);
    // Recorded before the load, since OnSceneUnloaded and UnloadGameScene go by this name.
    GameScene = isDay ? FishingGameDef::DaySceneName : FishingGameDef::NightSceneName;
    const std::string asset = QEL::ToDisplayKeyAssetPath(isDay ? FishingGameDef::DayScene : FishingGameDef::NightScene,
                                                         QEL::DisplayKeyType::Prefab);
    QEL::GameSceneMgr::I().LoadAdditiveSceneSync(GameScene, asset);
}

Task<> FishingGameMgr::ExitGame()
{
    if (GameState != FishingGameState::Play && GameState != FishingGameState::Pause) {
        co_return;
    }
    // Set before the unload, so that OnSceneUnloaded takes it as the game's own and a second
    // ExitGame returns at once.
    GameState = FishingGameState::Exit;
    m_IsActive = false;
    co_await UnloadGameScene();
    co_await engine::NextFrame();
    EndGame();
    co_await engine::NextFrame();
    GameState = FishingGameState::None;
}

void FishingGameMgr::EndGame()
{
    if (m_GameFinishCallback) {
        // Moved out and cleared before the call, so that it cannot run twice even if the callback
        // leads back here.
        const std::function<void(bool)> callback = std::move(m_GameFinishCallback);
        m_GameFinishCallback = nullptr;
        // The modules are still up at this point, and GameState is not None yet, so an EnterGame
        // run inside the callback is refused.
        callback(GameCfg && FishingGameUtils::CheckTaskComplete(GameCfg->Tasks));
    }
    CameraMgr::I().SetSceneCamera(nullptr);
    DeInitSubModules();
    CleanUp();
}

void FishingGameMgr::OnSceneUnloaded(const std::string& sceneName)
{
    // The game's own way back unloads its scene as it leaves. Any other unload, such as the city's that a reconnect
    // loads anew, took the game's sea away: the game ends here as its way back would end it, so that its windows do
    // not stay over the city and the city comes back whole.
    if (GameScene.empty() || sceneName != GameScene || GameState == FishingGameState::None ||
        GameState == FishingGameState::Exit) {
        return;
    }
    D::I().Log("[FishingGameMgr] the scene {0} went away during the game, which ends", sceneName);
    m_IsActive = false;
    EndGame();
}

Task<> FishingGameMgr::UnloadGameScene()
{
    co_await QEL::GameSceneMgr::I().UnloadAdditiveSceneAsync(GameScene);
}

// The camera comes first, as the entity module finds the spear arm under it. A failure there stops
// before the other three are initialised.
bool FishingGameMgr::InitSubModules()
{
    FishingGameCameraModule::I().Init();
    if (!FishingGameEntityModule::I().Init()) {
        return false;
    }
    FishingGameSMModule::I().Init();
    FishingGameBehaviorModule::I().Init();
    FishingGameUIModule::I().Init();
    return true;
}

// Also runs after InitSubModules has failed half-way, so the DeInit of the behaviour, SM and UI
// modules must accept not having been initialised for this game.
void FishingGameMgr::DeInitSubModules()
{
    FishingGameBehaviorModule::I().DeInit();
    FishingGameSMModule::I().DeInit();
    FishingGameUIModule::I().DeInit();
    FishingGameEntityModule::I().DeInit();
    FishingGameCameraModule::I().DeInit();
}

// Two things stay: m_IsActive, which the callers that end a running game clear themselves, and
// GameCfg, which RemainTime and RaftMaxHP go on reading until the next entry replaces it.
void FishingGameMgr::CleanUp()
{
    GameID = 0;
    m_UnitId = 0;
    m_ParentType = cspb::ForkSharkParentType::ForkSharkParentTypeNone;
    GameState = FishingGameState::None;
    GameScene.clear();
    RaftCurHP = 0;
    m_GameDuration = 0;
    m_GameFinishCallback = nullptr;
}

void FishingGameMgr::PauseGame()
{
    if (GameState == FishingGameState::Play) {
        GameState = FishingGameState::Pause;
    }
}

void FishingGameMgr::ResumeGame()
{
    if (GameState == FishingGameState::Pause) {
        GameState = FishingGameState::Play;
    }
}

bool FishingGameMgr::CheckTimeOut() const
{
    // The first test keeps a game from ending in its opening tenth of a second, whatever its row
    // says; the second allows for rounding. A 60-second game times out once more than 59.999
    // seconds have passed.
    return m_GameDuration > 0.1f && RemainTime() < 0.001f;
}

void FishingGameMgr::Update(float dt)
{
    if (!m_IsActive) {
        return;
    }
    // Time-out does not leave the game: it sends the request and pauses, which makes the entity
    // and camera updates below return at once. The scene stays until ExitGame or an unload from
    // elsewhere.
    if (GameState == FishingGameState::Play && CheckTimeOut()) {
        SendForkSharkGameFinishReq();
        PauseGame();
    }
    m_GameDuration += dt;
    FishingGameEntityModule::I().Update(dt);
    FishingGameSMModule::I().Update(dt);
    FishingGameBehaviorModule::I().Update(dt);
    FishingGameCameraModule::I().Update(dt);
}

void FishingGameMgr::SendForkSharkGameFinishReq()
{
    // Once a game: the time-out and the shark's death may both end it, and a second request would finish it twice.
    if (m_FinishSent) {
        return;
    }
    m_FinishSent = true;
    if (!m_FinishReq) {
        m_FinishReq = New<cspb::ForkSharkGameFinishReq>();
    }
    m_FinishReq->isWin = GameCfg && FishingGameUtils::CheckTaskComplete(GameCfg->Tasks);
    m_FinishReq->unitID = m_UnitId;
    m_FinishReq->parentType = m_ParentType;
    // The request object is reused from game to game, so the counts of an earlier one must go
    // first.
    m_FinishReq->killFishNum.clear();
    for (const auto& [fish, count] : FishingGameEntityModule::I().FishingCount) {
        m_FinishReq->killFishNum[fish] = count;
    }
    MessageMgr::Send(m_FinishReq, false);
}

void FishingGameMgr::OnForkSharkGameFinishNtf(const Ptr<cspb::ForkSharkGameFinishNtf>& ntf)
{
    // Stored before the event goes out, so that its listeners can read the verdict from here. The
    // game itself stays in its state until ExitGame is called.
    GameFinishNtf = ntf;
    QEL::EventMgr::I().FireEvent(this, TEventFishingGameEnd{});
}

} // namespace Q7::ScriptGame::FishingGame
