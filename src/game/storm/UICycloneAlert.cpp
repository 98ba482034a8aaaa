/*
 * Writes the cyclone controller's current distance into the alert's label on each refresh and
 * again on each Update, and hides the window when its close button is clicked.
 */
#include "game/storm/UICycloneAlert.h"

#include "core/localization/LocalizationMgr.h"
#include "game/storm/CycloneCtrl.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame::Cyclone {

void UICycloneAlert::OnLoad()
{
    V->OnCloseClick = {this, [this] { WndMgr::Hide(Ptr<UIWnd>(this)); }};
    UpdateEnable = true;
}

void UICycloneAlert::ShowDistance()
{
    if (V && V->ZADTextLeftDistance) {
        V->ZADTextLeftDistance->SetText(
            LocalizationMgr::Format("LC_MENU_hud_emergency_storm_distance", CycloneCtrl::I().CurDistance()));
    }
}

} // namespace Q7::ScriptGame::Cyclone
