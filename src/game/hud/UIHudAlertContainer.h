#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/window/UIContainer.h"

namespace Q7::ScriptGame {

struct UIHudAlertContainerView : UIView
{
    UIHudAlertContainerView() : UIView("HUD/Prefab/Container/UIHudAlertContainer") {}

    // TODO(storm): the storm alerts (reward, no reward, the storm itself, with their countdowns and the arrow's
    // animation) join here once the storm game exists.
    UIBind<Node> AlertProtest{this, "Protest/AlertProtest"};
    UIClick OnProtestAlertClick{this, "Protest/AlertProtest"};
};

/// The HUD's alerts beside the worker panel. The workers' protest has no alert of its own yet: it stays hidden.
/// Main thread only.
class UIHudAlertContainer final : public UIContainerOf<UIHudAlertContainerView>
{
public:
    /// A protest asks nothing of the player here.
    static void OnProtestAlertClick() {}

protected:
    void OnLoad(const Ptr<UIData>& data) override;
    void OnRefresh(const Ptr<UIData>& data) override;
};

} // namespace Q7::ScriptGame
