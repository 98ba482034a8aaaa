/*
 * Turns the state of the storm game into at most one visible alert and keeps its countdown
 * current. Storm events only note the time; `Update`, which `UIHud` calls, refreshes the panel
 * once that note is old enough and otherwise just advances the countdown. `OnRefresh` does not
 * wait and refreshes at once.
 */
#include "game/hud/UIHudAlertContainer.h"

#include "base/text/Format.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/time/DurationFormat.h"
#include "game/storm/StormEvents.h"
#include "game/storm/StormGameMgr.h"
#include "game/storm/UIStormGameEntrance.h"
#include "net/time/GameTime.h"
#include "protocol/messages/mini_game.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame {
namespace {

using StormGame::StormGameMgr;
using StormGame::StormState;

/// Storm events that come close together are shown once, this long after the last.
constexpr int64_t kStormRefreshDelay = 200;

} // namespace

UIHudAlertContainer::StormAlertType UIHudAlertContainer::GetStormAlertType()
{
    StormGameMgr& storm = StormGameMgr::I();
    const StormState state = storm.CurrentStormState();
    if (state == StormState::None) {
        return StormAlertType::None;
    }
    // The order of the checks matters. Unfinished preparation gives the alert whatever the
    // reward's state; the reward shows only once preparation is finished and until it is drawn.
    // After that the panel shows the plain countdown for the rest of the prepare state and the
    // alert in the states that follow.
    if (!storm.IsPrepareFinish()) {
        return StormAlertType::Alert;
    }
    if (!storm.IsDrawPrepareReward()) {
        return StormAlertType::Reward;
    }
    return state == StormState::Prepare ? StormAlertType::NoReward : StormAlertType::Alert;
}

void UIHudAlertContainer::OnLoad(const Ptr<UIData>& /*data*/)
{
    V->OnProtestAlertClick = {this, [] { OnProtestAlertClick(); }};
    V->OnStormAlertClick = {this, [] { OnStormAlertClick(); }};
    V->OnStormRewardClick = {this, [] { OnStormAlertClick(); }};
    V->OnStormNoRewardClick = {this, [] { OnStormAlertClick(); }};
}

void UIHudAlertContainer::OnRegisterEvents()
{
    // Each event moves the time forward, so a burst delays its own refresh: events at 0, 150 and
    // 300 ms give one refresh, at the first update after 500 ms.
    const auto dirty = [this] { m_StormDirtyTime = GameTime::I().Time(); };
    EventMgr::I().RegisterEvent<StormGame::TEventStormGameStartStateChange>(this, dirty);
    EventMgr::I().RegisterEvent<StormGame::TEventStormGameStartDataUpdate>(this, dirty);
}

void UIHudAlertContainer::OnRefresh(const Ptr<UIData>& data)
{
    UIContainerOf::OnRefresh(data);
    V->AlertProtest->SetActive(false);
    RefreshStorm();
}

void UIHudAlertContainer::RefreshStorm()
{
    const StormAlertType kind = GetStormAlertType();
    const StormState state = StormGameMgr::I().CurrentStormState();
    V->GoStormReward->SetActive(kind == StormAlertType::Reward);
    V->GoStormNoReward->SetActive(kind == StormAlertType::NoReward);
    V->AlertStorm->SetActive(kind == StormAlertType::Alert);
    // Stopped on every refresh, so an arrow left running by a raging storm does not play on; it
    // starts again below only if the storm still rages.
    if (V->StormArrowAnim) {
        V->StormArrowAnim->Stop();
    }
    if (kind == StormAlertType::Alert) {
        V->LabStormEvent->SetText(LocalizationMgr::Format(state == StormState::Storm ? "LC_MENU_hud_weather_performing"
                                                                                     : "LC_MENU_hud_weather_coming",
                                                          LocalizationMgr::GetText("LC_MENU_hud_weather_01")));
        if (state == StormState::Storm && V->StormArrowAnim) {
            V->StormArrowAnim->Play();
        }
    }
    // Forced, because a label that has just appeared would otherwise keep its old time until the
    // one-second limit has passed.
    UpdateStormTime(true);
}

void UIHudAlertContainer::Update()
{
    if (!V) {
        return;
    }
    const int64_t now = GameTime::I().Time();
    // Zero means that no event is waiting.
    if (m_StormDirtyTime > 0 && now - m_StormDirtyTime > kStormRefreshDelay) {
        m_StormDirtyTime = 0;
        RefreshStorm();
        // `RefreshStorm` has already updated the time.
        return;
    }
    UpdateStormTime(false);
}

void UIHudAlertContainer::UpdateStormTime(bool force)
{
    StormGameMgr& storm = StormGameMgr::I();
    const StormState state = storm.CurrentStormState();
    if (state == StormState::None) {
        return;
    }
    const int64_t now = GameTime::I().Time();
    // Without `force` the labels change at most once a second, although `Update` calls more often.
    if (!force && now - m_StormLastUpdateTs < 1000) {
        return;
    }
    m_StormLastUpdateTs = now;
    const Ptr<cspb::MiniGameStormNtf> data = storm.StartData();
    if (!data) {
        return;
    }
    // A raging storm counts to its end, the other states to the end of preparation. Times are in
    // milliseconds: 61500 left is shown as 61 seconds, and a time already past as zero.
    const int64_t remaining = (state == StormState::Storm ? data->endTs : data->prepareEndTs) - now;
    const std::string text = QEL::SCommon::Seconds2HMS(remaining > 0 ? remaining / 1000 : 0);
    V->StormEventTime->SetText(text);
    V->StormNoRewardTime->SetText(text);
}

void UIHudAlertContainer::OnStormAlertClick()
{
    // The alert can outlast the storm until the delayed refresh, so the state is asked again at
    // the tap.
    if (StormGameMgr::I().CurrentStormState() != StormState::None) {
        WndMgr::Show<StormGame::UIStormGameEntrance>();
    }
}

} // namespace Q7::ScriptGame
