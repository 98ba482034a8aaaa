/*
 * Runs the storm event of the city and the storm game side by side. The event's phase follows from
 * the server's data and the clock and is polled in Update; the city's weather follows that phase
 * only while no game is on. The game steps from None through Beginning and Playing to Ending and
 * back to None: EnterGame prepares the scene and the modules, StartGame starts them, and ExitGame
 * takes them down. Pauses are summed up here, and taking them off the game time gives the clock
 * that the game's systems run on.
 */
#include "game/storm/StormGameMgr.h"

#include "config/store/RowOrNone.h"
#include "config/tables/storm.h"
#include "core/events/EventMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/tasks/Wait.h"
#include "game/audio/AmbAudioModule.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/path/CityBlockPathMgr.h"
#include "game/city/traffic/CityTrafficMgr.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/storm/AttackSystem.h"
#include "game/storm/ScoreSystem.h"
#include "game/storm/StormEvents.h"
#include "game/storm/StormGameEntityModule.h"
#include "game/storm/StormGamePlayModule.h"
#include "game/storm/StormGameUIModule.h"
#include "game/weather/WeatherModule.h"
#include "game/workers/ConstWorker.h"
#include "net/messages/MessageMgr.h"
#include "net/time/GameTime.h"
#include "protocol/messages/common.h"
#include "protocol/messages/mini_game.h"
#include "script/camera/CameraConfig.h"
#include "script/camera/CameraMgr.h"
#include "script/graphics/GraphicsInit.h"

#include <algorithm>

namespace Q7::ScriptGame::StormGame {
namespace {

using Weather::WeatherModule;
using WeatherUtils::WeatherType;

int64_t Now()
{
    return GameTime::I().Time();
}

} // namespace

void StormGameMgr::Init()
{
    MessageMgr::RegisterMsg(this, &StormGameMgr::OnStartNtf);
    MessageMgr::RegisterMsg(this, &StormGameMgr::OnFinishNtf);
    MessageMgr::RegisterMsg(this, &StormGameMgr::OnQuestChangeNtf);
}

void StormGameMgr::DeInit()
{
    MessageMgr::UnregisterMsg(this);
    static_cast<void>(ExitGame());
    m_StartData = nullptr;
    m_FinishData = nullptr;
    m_StormState = StormState::None;
    m_InStorm = false;
}

void StormGameMgr::Update(float /*dt*/)
{
    if (m_IsActive) {
        UpdateStorm();
    }
}

// Gives null also when the trigger row is missing, so callers then act as if there were no event.
// A call can move the stored end of the preparation, so reading through it is not free of effects.
Ptr<cspb::MiniGameStormNtf> StormGameMgr::StartData()
{
    if (!m_StartData) {
        return nullptr;
    }
    const Ptr<XCfg::StormGameTrigger> trigger = Cfg::RowOrNone<XCfg::StormGameTrigger>(m_StartData->triggerCfgID);
    if (!trigger) {
        return nullptr;
    }
    const int64_t now = Now();
    if (trigger->IsFte && !m_StartData->isDrawPrepareReward && m_StartData->prepareEndTs < now &&
        trigger->PrepareDuration != 0) {
        // Moves the end on by whole durations to a time after now. With an end of 1000, a duration
        // of 100 and a time of 1250, it adds 100 * (2 + 1) and gives 1300. Until the reward is
        // drawn, such a trigger therefore stays in Prepare.
        m_StartData->prepareEndTs +=
            trigger->PrepareDuration * ((now - m_StartData->prepareEndTs) / trigger->PrepareDuration + 1);
    }
    return m_StartData;
}

void StormGameMgr::UpdateStormState()
{
    const Ptr<cspb::MiniGameStormNtf> data = StartData();
    const int64_t now = Now();
    StormState state = StormState::None;
    // Prepare is tested first and wins over Storm, even if endTs has passed; once both times are
    // over, the state is None.
    if (data && now < data->prepareEndTs) {
        state = StormState::Prepare;
    } else if (data && now < data->endTs) {
        state = StormState::Storm;
    }
    if (state != m_StormState) {
        // Stored before the event is raised, so a listener that asks for the state gets the new
        // one.
        m_StormState = state;
        EventMgr::I().FireEvent(this, TEventStormGameStartStateChange{});
    }
}

void StormGameMgr::UpdateStorm()
{
    UpdateStormState();
    const bool inStorm = m_StormState == StormState::Storm;
    // Compared with the last value, so the weather is touched when the storm begins or ends and
    // not in every frame.
    if (inStorm != m_InStorm) {
        m_InStorm = inStorm;
        RefreshCityStorm();
    }
}

void StormGameMgr::RefreshCityStorm()
{
    // During a game the weather is the game's. UpdateStorm still keeps m_InStorm up to date, so a
    // later call made in state None applies the right weather.
    if (m_GameState != GameState::None) {
        return;
    }
    WeatherModule& weather = WeatherModule::I();
    if (m_InStorm) {
        weather.ServerWeatherEnabled = false;
        weather.SetWeather(WeatherType::SmallRain, true);
    } else if (!weather.ServerWeatherEnabled) {
        weather.ServerWeatherEnabled = true;
        weather.SyncServerWeather();
    }
}

// For the city's weather to be chosen again on deactivation, m_GameState has to be None already,
// because RefreshCityStorm returns early in any other state.
void StormGameMgr::SetGameWeather(bool active)
{
    WeatherModule& weather = WeatherModule::I();
    weather.RefreshImpl();
    if (active) {
        weather.ServerWeatherEnabled = false;
        weather.SetWeather(WeatherType::Storm);
        return;
    }
    RefreshCityStorm();
    // The weather chosen above was applied while the game's scene still held the weather: apply it to the city's.
    weather.SetWeather(weather.CurrentWeather, true);
}

bool StormGameMgr::IsPrepareFinish()
{
    const Ptr<cspb::MiniGameStormNtf> data = StartData();
    if (!data) {
        return true;
    }
    // A null quest or one in any other state makes this false; an empty quest list counts as
    // finished.
    return std::ranges::all_of(data->quests, [](const Ptr<cspb::PlayerQuest>& quest) {
        return quest && quest->state == cspb::QuestState::QuestStateNotReward;
    });
}

bool StormGameMgr::IsDrawPrepareReward()
{
    const Ptr<cspb::MiniGameStormNtf> data = StartData();
    return data && data->isDrawPrepareReward;
}

void StormGameMgr::RequestGetStormGameQuestReward()
{
    const Ptr<cspb::MiniGameStormNtf> data = StartData();
    if (data && !data->isDrawPrepareReward) {
        // Nothing is marked locally, so further calls send again until the server's data says that
        // the reward is drawn.
        MessageMgr::Send(cspb::MiniGameStormDrawQuestAllReq());
    }
}

void StormGameMgr::RequestStormGameFinish()
{
    const Ptr<cspb::MiniGameStormNtf> data = StartData();
    if (!data) {
        return;
    }
    cspb::MiniGameStormFinishReq request;
    request.gameID = data->storyID;
    const Ptr<ScoreSystem> score = StormGamePlayModule::I().ScoreSystem;
    // At least one star is reported, even for a game scored with none. ScoreSystem::DeInit sets
    // Star back to 0, so the request has to be sent before the game is torn down to carry the real
    // result.
    request.star = std::max(score ? score->Star : 0, 1);
    MessageMgr::Send(request);
}

Ptr<XCfg::StormGame> StormGameMgr::CurrentGameCfg() const
{
    // An id of 0 stands for no game and is not looked up.
    return m_CurrentGameCfgId != 0 ? Cfg::RowOrNone<XCfg::StormGame>(m_CurrentGameCfgId) : nullptr;
}

int64_t StormGameMgr::PauseDuration() const
{
    // With 500 of earlier pauses and a pause begun at 10000, the result at 12000 is 2500 and at
    // 13000 it is 3500. The game-play clock reads 9500 both times, which is how it stands still.
    return m_PauseTs < 1 ? m_TotalPauseTime : Now() + m_TotalPauseTime - m_PauseTs;
}

// The pause total is carried from one game to the next, so use this clock for differences between
// two readings and not as the time of day.
int64_t StormGameMgr::GamePlayCurrentTime() const
{
    return Now() - PauseDuration();
}

Task<> StormGameMgr::EnterGame(int cfgId, std::string buildingCfgName, bool autoStart)
{
    // The id is set back to 0 when a game is left, so between games a cfgId of 0 is refused as
    // well.
    if (m_GameState != GameState::None || cfgId == m_CurrentGameCfgId) {
        co_return;
    }
    // Set before anything else, so that a second call is refused while this one is still preparing
    // the game.
    m_GameState = GameState::Beginning;
    // A new source is needed for each game, as LeaveGame cancels the old one for good.
    m_GameCancel = engine::CancellationSource();
    m_CurrentGameCfgId = cfgId;
    m_BuildingCfgName = buildingCfgName;
    City::CityBlockMgr::I().CreateCityBlocks(City::CityBlockMgr::StormGameMapId);
    City::CityBlockPathMgr::I().SetDefaultPathCostMap(Worker::ConstWorker::PathCostMapTryNoWater());
    UnifyWidgetMgr::I().CutCategory(WidgetCategory::Storm);
    City::CityTrafficMgr::I().SetTrafficScene(City::TrafficScene::StormGame);
    GraphicsInit::SetupMainCameraRendering(true);
    SetGameWeather(true);
    if (const Ptr<CameraConfig> camera = QEL::SingletonConfig<CameraConfig>::I()) {
        CameraMgr::I().SetSceneCamera(camera->StormGameScene);
    }
    CameraMgr::I().SwitchStartFocusOnSceneDefault(true);
    CameraMgr::I().OnFinishedSwitch(CameraModeType::StormGame);
    Audio::AmbAudioModule::I().ResetCamera();
    StormGameEntityModule::I().Init(buildingCfgName, cfgId);
    StormGamePlayModule::I().Init(cfgId);
    StormGameUIModule::I().Init(cfgId);
    // Without autoStart the game waits in Beginning until StartGame is called.
    if (autoStart) {
        co_await StartGame();
    }
}

Task<> StormGameMgr::EnterGame()
{
    const Ptr<cspb::MiniGameStormNtf> data = StartData();
    if (!data) {
        co_return;
    }
    XCfg::StormGame::Container& games = XCfg::StormGame::I();
    // With no row for the game the layout name stays empty, and the entity module then copies the
    // city's buildings.
    const std::string layout = games.Contains(data->cfgID) ? games.Get(data->cfgID)->Layout : std::string();
    co_await EnterGame(data->cfgID, layout, true);
}

// A second start, or one after the game was left, would start the modules again or run on torn-down ones.
Task<> StormGameMgr::StartGame()
{
    if (m_GameState != GameState::Beginning) {
        co_return;
    }
    // Taken before the wait, because m_GameCancel may belong to another game afterwards. If this
    // game was left and a new one entered meanwhile, the state could read Beginning again, and
    // only the old token tells the two apart.
    const engine::CancellationToken token = m_GameCancel.Token();
    StormGamePlayModule::I().Start();
    StormGameUIModule::I().Start();
    // The state is still Beginning while the modules start, so pausing and custom attacks have no
    // effect until the next frame.
    co_await engine::NextFrame();
    if (m_GameState == GameState::Beginning && !token.IsCancelled()) {
        m_GameState = GameState::Playing;
    }
}

// Leaving while the game is still beginning is allowed too: a game entered to wait for its start, as the tutorial does,
// and left before the start would stay beginning for good, and every later game would be refused its entry.
Task<> StormGameMgr::ExitGame()
{
    if (m_GameState != GameState::Playing && m_GameState != GameState::Beginning) {
        co_return;
    }
    co_await LeaveGame();
}

Task<> StormGameMgr::LeaveGame()
{
    // Ending comes first, so that neither another exit nor a new entry gets through during the
    // teardown and the frame of waiting after it.
    m_GameState = GameState::Ending;
    m_GameCancel.Cancel();
    // A pause that runs at the exit counts as finished, so that the next game does not start frozen.
    if (m_PauseTs >= 1) {
        m_TotalPauseTime += Now() - m_PauseTs;
        m_PauseTs = 0;
    }
    CameraMgr::I().SetSceneCamera(nullptr);
    // The modules go in the reverse of the order in which EnterGame set them up.
    StormGameUIModule::I().DeInit();
    StormGamePlayModule::I().DeInit();
    StormGameEntityModule::I().DeInit();
    // Cleared only after the modules are down, so CurrentGameCfg still finds the game's row while
    // they clean up.
    m_CurrentGameCfgId = 0;
    m_BuildingCfgName.reset();
    m_FinishData = nullptr;
    co_await engine::NextFrame();
    m_GameState = GameState::None;
}

void StormGameMgr::PauseGame()
{
    // A second pause keeps the first start time; overwriting it would lose the time already paused
    // from the total.
    if (m_GameState == GameState::Playing && m_PauseTs < 1) {
        m_PauseTs = Now();
    }
}

void StormGameMgr::ContinueGame()
{
    if (m_GameState == GameState::Playing && m_PauseTs != 0) {
        // A pause from 10000 to 12000 adds 2000 to the total, and the clock goes on from where it
        // stopped.
        m_TotalPauseTime += Now() - m_PauseTs;
        m_PauseTs = 0;
    }
}

void StormGameMgr::CustomWeatherAttack(const AttackData& data, int64_t delayMs)
{
    if (m_GameState != GameState::Playing) {
        return;
    }
    if (const Ptr<AttackSystem> attacks = StormGamePlayModule::I().WeatherAttackSystem) {
        attacks->Attack(data, delayMs);
    }
}

void StormGameMgr::DoWeatherAttack(int type, int num)
{
    // Fields other than the type and the number of targets keep the defaults of AttackData.
    CustomWeatherAttack(AttackData{.Type = type, .TargetNum = num}, 0);
}

void StormGameMgr::ThunderAttack()
{
    DoWeatherAttack(XCfg::StormGameAttackType::I().ThunderBig(), 1);
}

void StormGameMgr::TornadoAttack()
{
    DoWeatherAttack(XCfg::StormGameAttackType::I().Waterspout(), 1);
}

void StormGameMgr::DropAttack()
{
    DoWeatherAttack(XCfg::StormGameAttackType::I().HitSky(), 1);
}

void StormGameMgr::FloatAttack()
{
    DoWeatherAttack(XCfg::StormGameAttackType::I().HitWater(), 1);
}

void StormGameMgr::OnStartNtf(const cspb::MiniGameStormNtf& ntf)
{
    // Keeps a copy of its own, which later quest changes and StartData update in place.
    m_StartData = New<cspb::MiniGameStormNtf>(ntf);
    // Runs before the event, so listeners find the phase that matches the new data.
    UpdateStorm();
    EventMgr::I().FireEvent(this, TEventStormGameStartDataUpdate{});
}

void StormGameMgr::OnFinishNtf(const cspb::MiniGameStormFinishNtf& ntf)
{
    // Held only until the game is left, as LeaveGame drops it.
    m_FinishData = New<cspb::MiniGameStormFinishNtf>(ntf);
    EventMgr::I().FireEvent(this, TEventStormGameFinishDataUpdate{});
}

void StormGameMgr::OnQuestChangeNtf(const cspb::MiniGameStormQuestChangeNtf& ntf)
{
    if (!m_StartData) {
        return;
    }
    auto& stored = m_StartData->quests;
    for (const Ptr<cspb::PlayerQuest>& quest : ntf.quests) {
        if (!quest) {
            continue;
        }
        // Searches from the back and replaces just the last entry with the same cfgID. A quest
        // that is not in the stored list is ignored and not added.
        for (size_t i = stored.size(); i-- > 0;) {
            if (stored[i] && stored[i]->cfgID == quest->cfgID) {
                stored[i] = quest;
                break;
            }
        }
    }
    // Raised once for the whole message, even if no stored quest matched.
    EventMgr::I().FireEvent(this, TEventStormGameStartDataUpdate{});
}

} // namespace Q7::ScriptGame::StormGame
