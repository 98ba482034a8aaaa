#pragma once

#include "core/singleton/Singleton.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "game/Fwd.h"
#include "ui/window/UIWnd.h"

#include <cstdint>

namespace Q7::ScriptGame::StormGame {

struct TEventRepairStateChange;
struct TEventScoreChange;

/// What a storm game shows: the countdown to the first wave, the HUD, the floating score and loss texts, and the
/// result at the end. A practice game (`Cheat`) has no HUD, no score texts and no result. Main thread only.
class StormGameUIModule final : public QEL::Singleton<StormGameUIModule>
{
public:
    static constexpr const char* BrokenBuildingTextColor = "FF5F5F";

    void Init(int gameCfgId);
    /// Runs by itself: the countdown, then the HUD. It ends without effect when the game is left first.
    void Start();
    void DeInit();
    void ShowHud(bool show);
    void Update(float dt);

private:
    Task<> RunStart(engine::CancellationToken token);
    /// A window that is opened shows itself once its showing is done: it is hidden again then, unless wanted.
    Task<> KeepHiddenUnlessWanted(Ptr<UIWnd> window, engine::CancellationToken token);
    bool IsWanted(const Ptr<UIWnd>& window) const;
    void Apply(const Ptr<UIWnd>& window) const;
    void OnScoreChange(const TEventScoreChange& event);
    void OnGameEnd();
    void OnRepairStateChange(const TEventRepairStateChange& event);

    int32_t m_BrokenBuildingCount = 0;
    bool m_HudWanted = false;
    bool m_CountdownWanted = false;
};

} // namespace Q7::ScriptGame::StormGame
