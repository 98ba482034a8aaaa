#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIContainer.h"

namespace Q7::ScriptGame {

struct UIHudPowerContainerView : UIView
{
    UIHudPowerContainerView() : UIView("HUD/Prefab/Container/UIHudPowerContainer") {}

    UIBind<QELText> PlayerPower{this, "PlayerPower"};
};

/// The HUD's count of the player's power. Main thread only.
class UIHudPowerContainer final : public UIContainerOf<UIHudPowerContainerView>
{
protected:
    void OnRefresh(const Ptr<UIData>& data) override;
    void OnRegisterEvents() override;

private:
    void Redraw();
};

} // namespace Q7::ScriptGame
