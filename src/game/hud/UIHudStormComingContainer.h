#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIContainer.h"

namespace Q7::ScriptGame {

struct UIHudStormComingContainerView : UIView
{
    UIHudStormComingContainerView() : UIView("HUD/Prefab/Container/UIHudStormComingContainer") {}

    UIBind<QELText> ZADTextEventName{this, "Storm/AlertStorm/ZADTextEventName"};
    UIBind<QELText> ZADTextEventCD{this, "Storm/AlertStorm/ZADTextEventCD"};
    UIClick OnAlertStormClick{this, "Storm/AlertStorm"};
};

/// The warning of a cyclone that approaches: its distance, counting down, and on a tap the cyclone's alert window.
/// Shown in the first city's HUD and in the exploration HUD. Main thread only.
class UIHudStormComingContainer final : public UIContainerOf<UIHudStormComingContainerView>
{
public:
    /// Starts the countdown for a row of `Storm`; a missing row leaves the panel as it was.
    void SetData(int stormCfgId);
    void Update();

protected:
    void OnLoad(const Ptr<UIData>& data) override;

private:
    float m_LeftDistance = 0;
    float m_MinDistance = 0;
    float m_DecreaseSpeed = 0;
};

} // namespace Q7::ScriptGame
