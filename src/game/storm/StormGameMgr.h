#pragma once

#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "game/Fwd.h"
#include "game/storm/AttackTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace cspb {
class MiniGameStormFinishNtf;
class MiniGameStormNtf;
class MiniGameStormQuestChangeNtf;
} // namespace cspb

namespace XCfg {
struct StormGame;
}

namespace Q7::ScriptGame::StormGame {

/// The phase of the server's storm event.
enum class StormState : int32_t
{
    None = 0,
    Prepare = 1,
    Storm = 2,
};

/// The storm game's spine: it keeps the server's storm event, derives its phase from the server clock, lets the city
/// rain during the storm, runs a game's life (enter, start, pause, continue, exit) over the entity, play and UI
/// modules, keeps the game-play clock that stands still while paused, and sends the result. Main thread only.
///
///     co_await StormGameMgr::I().EnterGame();   // the event's game, started at once
class StormGameMgr final : public QEL::SingletonActivableModule<StormGameMgr>, public QEL::IFrameUpdateEvent
{
public:
    enum class GameState : int32_t
    {
        None = 0,
        Beginning = 1,
        Playing = 2,
        Ending = 3,
    };

    /// The scene beside the city's in which the game is played.
    static constexpr const char* SceneName = "Q7_City_Storm";
    /// The scene switches into the storm scene and back, which the boot installs.
    static inline std::function<void()> City2Storm;
    static inline std::function<void()> Storm2City;

    void Init() override;
    /// Leaves a game, and forgets the event and its result: they belong to the account that logs out.
    void DeInit() override;
    void SetActive(bool active) override { m_IsActive = active; }
    void Update(float dt) override;

    // ---- The event

    /// None without a notification or its trigger row. A tutorial event keeps its preparation running until its
    /// reward is drawn.
    Ptr<cspb::MiniGameStormNtf> StartData();
    const Ptr<cspb::MiniGameStormFinishNtf>& FinishData() const { return m_FinishData; }
    StormState CurrentStormState() const { return m_StormState; }
    void UpdateStormState();
    void UpdateStorm();
    /// Outside a game: light rain during the storm, the server's weather otherwise.
    void RefreshCityStorm();
    /// True for an event without quests.
    bool IsPrepareFinish();
    bool IsDrawPrepareReward();
    void RequestGetStormGameQuestReward();
    void RequestStormGameFinish();

    // ---- The game

    GameState CurrentGameState() const { return m_GameState; }
    Ptr<XCfg::StormGame> CurrentGameCfg() const;
    int64_t PauseTs() const { return m_PauseTs; }
    bool IsPause() const { return m_PauseTs > 0; }
    int64_t PauseDuration() const;
    /// The server clock less the game's pauses: every timer of a game runs on it.
    int64_t GamePlayCurrentTime() const;
    /// Cancelled when a game is left: the routines of a game wait with it.
    engine::CancellationToken GameToken() const { return m_GameCancel.Token(); }

    Task<> EnterGame(int cfgId, std::string buildingCfgName, bool autoStart);
    /// The event's game and layout, started at once; nothing without an event.
    Task<> EnterGame();
    /// Only for a game that was entered and has not started yet.
    Task<> StartGame();
    Task<> ExitGame();
    void PauseGame();
    void ContinueGame();
    /// Entering and leaving: the storm while playing, and the city's weather afterwards.
    void SetGameWeather(bool active);

    // ---- Single attacks, while playing

    void CustomWeatherAttack(const AttackData& data, int64_t delayMs);
    void DoWeatherAttack(int type, int num);
    void ThunderAttack();
    void TornadoAttack();
    void DropAttack();
    void FloatAttack();

private:
    void OnStartNtf(const cspb::MiniGameStormNtf& ntf);
    void OnFinishNtf(const cspb::MiniGameStormFinishNtf& ntf);
    void OnQuestChangeNtf(const cspb::MiniGameStormQuestChangeNtf& ntf);
    /// Tears a game down, whatever state it reached.
    Task<> LeaveGame();

    StormState m_StormState = StormState::None;
    Ptr<cspb::MiniGameStormNtf> m_StartData;
    Ptr<cspb::MiniGameStormFinishNtf> m_FinishData;
    int64_t m_PauseTs = 0;
    int32_t m_CurrentGameCfgId = 0;
    std::optional<std::string> m_BuildingCfgName;
    bool m_InStorm = false;
    int64_t m_TotalPauseTime = 0;
    GameState m_GameState = GameState::None;
    engine::CancellationSource m_GameCancel;
};

} // namespace Q7::ScriptGame::StormGame
