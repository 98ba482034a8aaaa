#pragma once

#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "engine/tasks/Task.h"
#include "game/Fwd.h"
#include "game/fishing/FishingGameDef.h"

#include <any>
#include <cstdint>
#include <functional>
#include <string>

namespace cspb {
class ForkSharkGameFinishNtf;
class ForkSharkGameFinishReq;
enum class ForkSharkParentType : int32_t;
} // namespace cspb

namespace XCfg {
struct ForkFishGame;
}

namespace Q7::ScriptGame::City {
class LCityEntity;
}

namespace Q7::ScriptGame::FishingGame {

/// The fishing game: a shark speared from a raft in a scene of its own beside the city, against the clock. It holds
/// the game's state, row and clock, drives its five sub-modules each frame, and reports the result to the server,
/// whose answer the reward window shows. Registered inactive; entering a game activates it. Main thread only.
///
///     co_await FishingGameMgr::I().EnterGame(cityEntity);   // from the scene switch, under the black screen
class FishingGameMgr final : public QEL::SingletonActivableModule<FishingGameMgr>, public IFrameUpdateEvent
{
public:
    /// Run the scene switches to and from the game, which only the boot knows; installed by it. The argument is a
    /// city entity or a `StoryEntry`.
    static inline std::function<void(std::any args)> City2FishingGame;
    static inline std::function<void()> FishingGame2City;

    /// The argument of the switch for a game that a story step starts.
    using StoryEntry = std::tuple<int64_t, int32_t, std::function<void(bool)>>;

    void Init() override;
    /// Also ends a game that is still under way, as at a log-out, so that the next one can start.
    void DeInit() override;
    void SetActive(bool active) override { m_IsActive = active; }
    void Update(float dt) override;

    /// Each answers whether a game was entered. One under way already leaves everything as it is, and a missing
    /// `ForkFishGame` row gives up before the scene loads.
    Task<bool> EnterGame(int64_t storyId, int32_t gameId, std::function<void(bool)> callback);
    Task<bool> EnterGame(Ptr<City::LCityEntity> cityEntity);
    /// With `GameID` and `GameCfg` set already.
    Task<bool> EnterGame();
    Task<> ExitGame();
    void PauseGame();
    void ResumeGame();

    /// Once per game: the time-out and the shark's death may both ask.
    void SendForkSharkGameFinishReq();
    bool CheckTimeOut() const;

    FishingGameState GameState = FishingGameState::None;
    std::string GameScene;
    int32_t GameID = 0;
    /// Kept after the game.
    Ptr<XCfg::ForkFishGame> GameCfg;
    int32_t RaftCurHP = 0;
    /// The last answer of the server, kept until the next.
    Ptr<cspb::ForkSharkGameFinishNtf> GameFinishNtf;

    float RemainTime() const;
    int32_t RaftMaxHP() const;
    float GameDuration() const { return m_GameDuration; }
    int64_t UnitId() const { return m_UnitId; }

private:
    void InitNet();
    void DeInitNet();
    void OnForkSharkGameFinishNtf(const Ptr<cspb::ForkSharkGameFinishNtf>& ntf);
    /// The scene of the hour: the sunny one by day, the stormy one at night.
    void LoadGameScene();
    Task<> UnloadGameScene();
    /// False when a part could not start in the loaded scene; the parts that did are undone by `DeInitSubModules`.
    static bool InitSubModules();
    static void DeInitSubModules();
    void CleanUp();
    /// What the end of a game undoes, whichever way it came: the story's callback, the camera, the game's parts and
    /// its state.
    void EndGame();
    void OnSceneUnloaded(const std::string& sceneName);

    float m_GameDuration = 0;
    std::function<void(bool)> m_GameFinishCallback;
    int64_t m_UnitId = 0;
    cspb::ForkSharkParentType m_ParentType{};
    Ptr<cspb::ForkSharkGameFinishReq> m_FinishReq;
    bool m_FinishSent = false;
};

} // namespace Q7::ScriptGame::FishingGame
