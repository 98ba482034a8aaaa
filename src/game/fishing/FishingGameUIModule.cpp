/*
 * Connects the game's end to its windows: Init shows the play window and listens for the end
 * event, whose handler shows the reward window. The three state methods go through ShowButtons,
 * which shows the far button for a throw, the near one for a stab, or neither.
 */
#include "game/fishing/FishingGameUIModule.h"

#include "core/events/EventMgr.h"
#include "engine/scene/Node.h"
#include "game/fishing/FishingGameDef.h"
#include "game/fishing/FishingGameMgr.h"
#include "game/fishing/UIFishingGame.h"
#include "game/fishing/UIFishingGameReward.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame::FishingGame {

void FishingGameUIModule::Init()
{
    QEL::UI::WndMgr::Show<UIFishingGame>();
    RegisterEvent();
}

void FishingGameUIModule::DeInit()
{
    // Unregistered before the windows are hidden, so that an end event from then on cannot show
    // the reward window again.
    UnRegisterEvent();
    QEL::UI::WndMgr::Hide<UIFishingGame>();
    QEL::UI::WndMgr::Hide<UIFishingGameReward>();
}

void FishingGameUIModule::RegisterEvent()
{
    QEL::EventMgr::I().RegisterEvent(this, &FishingGameUIModule::OnFishingGameEnd, &FishingGameMgr::I());
}

void FishingGameUIModule::UnRegisterEvent()
{
    QEL::EventMgr::I().UnregisterEvent(this);
}

void FishingGameUIModule::OnFishingGameEnd(const TEventFishingGameEnd& /*event*/)
{
    QEL::UI::WndMgr::Show<UIFishingGameReward>();
}

void FishingGameUIModule::ShowButtons(bool far, bool near)
{
    const Ptr<UIFishingGame> window = QEL::UI::WndMgr::Get<UIFishingGame>();
    // The buttons are reached through V, so a window without it has nothing to switch.
    if (!window || window->IsHidden() || !window->V) {
        return;
    }
    window->V->GoBtnAttackFar->SetActive(far);
    window->V->GoBtnAttackNear->SetActive(near);
}

void FishingGameUIModule::SetThrowState() const
{
    ShowButtons(true, false);
}

void FishingGameUIModule::SetStabState() const
{
    ShowButtons(false, true);
}

void FishingGameUIModule::NoTargetState() const
{
    ShowButtons(false, false);
}

} // namespace Q7::ScriptGame::FishingGame
