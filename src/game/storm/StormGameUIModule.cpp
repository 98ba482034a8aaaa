/*
 * Shows a storm game on screen: the start countdown, the HUD, floating score and loss texts, and
 * the reward window at the end. Init opens the windows ahead of time but keeps them hidden, and
 * Start runs the countdown and then reveals the HUD. Events bring in score changes and lost
 * buildings; losses are gathered in m_BrokenBuildingCount and shown by Update. The waiting
 * routines end with the game token, the rest with DeInit.
 */
#include "game/storm/StormGameUIModule.h"

#include "base/math/Scalar.h"
#include "base/text/Format.h"
#include "config/tables/storm.h"
#include "core/events/EventMgr.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/localization/LocalizationMgr.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"
#include "game/hud/UICountdown.h"
#include "game/storm/StormEvents.h"
#include "game/storm/StormGameMgr.h"
#include "game/storm/StormGamePlayModule.h"
#include "game/storm/UIStormGameFloatText.h"
#include "game/storm/UIStormGameHud.h"
#include "game/storm/UIStormGameReward.h"
#include "script/tips/FloatTips.h"
#include "ui/root/UICamera.h"
#include "ui/window/WndMgr.h"

#include <cmath>

namespace Q7::ScriptGame::StormGame {
namespace {

// Contains comes first so that Get is not asked for a missing row; an unknown game counts as an
// ordinary one.
bool IsCheat(int gameCfgId)
{
    XCfg::StormGame::Container& games = XCfg::StormGame::I();
    return games.Contains(gameCfgId) && games.Get(gameCfgId)->Cheat;
}

} // namespace

void StormGameUIModule::Init(int gameCfgId)
{
    m_BrokenBuildingCount = 0;
    // Reset before the windows are opened, because KeepHiddenUnlessWanted reads these flags.
    m_HudWanted = false;
    m_CountdownWanted = false;
    const engine::CancellationToken token = StormGameMgr::I().GameToken();
    // A cheat game gets no HUD, score texts or reward window, just the countdown and the messages
    // about lost buildings.
    if (!IsCheat(gameCfgId)) {
        static_cast<void>(KeepHiddenUnlessWanted(WndMgr::Show<UIStormGameHud>(), token));
        WndMgr::Show<UIStormGameFloatText>();
        EventMgr::I().RegisterEvent(this, &StormGameUIModule::OnScoreChange);
        // The event type is spelled out because OnGameEnd takes no parameter from which it could
        // be deduced.
        EventMgr::I().RegisterEvent<TEventStormGameEnd>(this, &StormGameUIModule::OnGameEnd);
    }
    static_cast<void>(KeepHiddenUnlessWanted(WndMgr::Show<UICountdown>(), token));
    EventMgr::I().RegisterEvent(this, &StormGameUIModule::OnRepairStateChange);
}

// Applies the flag at once, and again one frame after the window was shown, in case showing it has
// made it visible. The flag is read anew each time, so a ShowHud(true) during the wait is
// respected.
Task<> StormGameUIModule::KeepHiddenUnlessWanted(Ptr<UIWnd> window, engine::CancellationToken token)
{
    if (!window) {
        co_return;
    }
    Apply(window);
    co_await window->Shown(0, token);
    co_await engine::NextFrame(token);
    Apply(window);
}

bool StormGameUIModule::IsWanted(const Ptr<UIWnd>& window) const
{
    return window.As<UICountdown>() ? m_CountdownWanted : m_HudWanted;
}

void StormGameUIModule::Apply(const Ptr<UIWnd>& window) const
{
    if (window && window->IsLogicShown()) {
        window->SetIsHidden(!IsWanted(window));
    }
}

// StormGamePlayModule::Start must run before this, since the countdown takes its end from
// StormGameStartTime.
void StormGameUIModule::Start()
{
    static_cast<void>(RunStart(StormGameMgr::I().GameToken()));
}

// The countdown counts on the server clock, the game on the play clock: the pauses of earlier games lie between.
Task<> StormGameUIModule::RunStart(engine::CancellationToken token)
{
    const Ptr<UICountdown> countdown = WndMgr::Get<UICountdown>();
    if (countdown && countdown->IsLogicShown()) {
        countdown->SetIsHidden(false);
        // Example: a start at 54000 on the play clock with 2000 of pauses so far lies at 56000 on
        // the server clock.
        const int64_t end = StormGamePlayModule::I().StormGameStartTime + StormGameMgr::I().PauseDuration();
        static_cast<void>(countdown->Start(end, LocalizationMgr::GetText("LC_MINIGAME_storm_start_countdown")));
        const Ref<UICountdown> watched = countdown;
        // A countdown that was closed or has vanished ends the wait as well, or the HUD would
        // never appear.
        co_await engine::WaitUntil([watched] { return !watched || watched->Finished() || !watched->IsLogicShown(); },
                                   token);
    }
    // A game left during the countdown must stop here, or Update would be registered after DeInit
    // has removed it.
    if (token.IsCancelled()) {
        co_return;
    }
    ShowHud(true);
    FrameUpdateRegistry::I().RegisterUpdate(this, &StormGameUIModule::Update);
}

void StormGameUIModule::ShowHud(bool show)
{
    // The wish is stored even if the window is not shown yet; KeepHiddenUnlessWanted then applies
    // it later.
    m_HudWanted = show;
    Apply(WndMgr::Get<UIStormGameHud>());
}

void StormGameUIModule::Update(float /*dt*/)
{
    if (m_BrokenBuildingCount < 1) {
        return;
    }
    const Ptr<UIStormGameHud> hud = WndMgr::Get<UIStormGameHud>();
    if (hud && hud->IsLogicShown() && hud->V && hud->V->GoSurviveNumAnchor) {
        const Ref<Camera> camera = UICamera::Instance();
        const Vector3 anchor = hud->V->GoSurviveNumAnchor->Position();
        const Vector3 screen = camera ? camera->WorldToScreenPoint(anchor) : anchor;
        // Losses since the last update share one text: three buildings broken in one frame give a
        // single -3.
        UIStormGameFloatText::FloatTextScreenPos(
            Format("<color=#{0}>-{1}</color>", BrokenBuildingTextColor, m_BrokenBuildingCount), {screen.x, screen.y},
            UIStormGameFloatText::TextStyle{.Size = 34});
    }
    // Cleared even when no HUD was there to show the loss, so old losses do not turn up in a later
    // text.
    m_BrokenBuildingCount = 0;
}

void StormGameUIModule::OnScoreChange(const TEventScoreChange& event)
{
    const int64_t delta = base::ToInt64(event.Cur - event.Pre);
    // The minus sign comes with the number, so only the plus is added: 30 gives +30, -5 gives -5
    // and 0 gives +0.
    UIStormGameFloatText::FloatTextWorldPos(Format("{0}{1}", delta < 0 ? "" : "+", delta),
                                            event.Pos + Vector3(0, 1.6F, 0));
}

void StormGameUIModule::OnGameEnd()
{
    WndMgr::Show<UIStormGameReward>();
}

void StormGameUIModule::OnRepairStateChange(const TEventRepairStateChange& event)
{
    if (event.Cur != RepairState::Broken) {
        return;
    }
    // The message appears at once for each building, while the number waits for the next Update.
    ++m_BrokenBuildingCount;
    FloatTips::I().FloatMsg(LocalizationMgr::GetText("LC_MINIGAME_storm_destory"), FloatTips::TipsType::Normal,
                            15111053);
}

// Hides all four windows, whichever of them this game opened, as a cheat game and an unfinished
// one show fewer.
void StormGameUIModule::DeInit()
{
    FrameUpdateRegistry::I().UnregisterUpdate(this);
    EventMgr::I().UnregisterEvent(this);
    WndMgr::Hide<UIStormGameFloatText>();
    WndMgr::Hide<UIStormGameHud>();
    WndMgr::Hide<UIStormGameReward>();
    WndMgr::Hide<UICountdown>();
}

} // namespace Q7::ScriptGame::StormGame
