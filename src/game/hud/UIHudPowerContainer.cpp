/*
 * Writes the player's power into its text on every refresh and again on each TEventPlayerPowerNtf,
 * reading the current value from LPlayer both times instead of taking it from the event.
 */
#include "game/hud/UIHudPowerContainer.h"

#include "base/text/Format.h"
#include "core/events/EventMgr.h"
#include "script/player/LPlayer.h"
#include "ui/widgets/text/QELText.h"

namespace Q7::ScriptGame {

void UIHudPowerContainer::OnRefresh(const Ptr<UIData>& data)
{
    UIContainerOf::OnRefresh(data);
    Redraw();
}

void UIHudPowerContainer::OnRegisterEvents()
{
    EventMgr::I().RegisterEvent<TEventPlayerPowerNtf>(this, &UIHudPowerContainer::Redraw);
}

void UIHudPowerContainer::Redraw()
{
    if (V) {
        V->PlayerPower->SetText(Format("{0}", LPlayer::I().Power));
    }
}

} // namespace Q7::ScriptGame
