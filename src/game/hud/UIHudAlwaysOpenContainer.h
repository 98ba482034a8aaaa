#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/window/UIContainer.h"

namespace Q7::ScriptGame {

struct UIHudAlwaysOpenContainerView : UIView
{
    UIHudAlwaysOpenContainerView() : UIView("HUD/Prefab/Container/UIHudAlwaysOpenContainer") {}

    UIBind<Node> GoSharkBtn{this, "LeftBtns/SharkBtn"};
    UIClick OnSharkBtnClick{this, "LeftBtns/SharkBtn"};
};

/// The HUD's buttons that no covering window hides: one that finds a shark in the city, shown while there is one.
/// Main thread only.
class UIHudAlwaysOpenContainer final : public UIContainerOf<UIHudAlwaysOpenContainerView>
{
public:
    /// Shows the shark button exactly while the city has a shark.
    void RefreshSharkBtn();
    /// The camera goes to the first shark and then lets the player move it again.
    static void OnSharkClick();

protected:
    void OnLoad(const Ptr<UIData>& data) override;
    void OnRefresh(const Ptr<UIData>& data) override;
    void OnRegisterEvents() override;
};

} // namespace Q7::ScriptGame
