/*
 * Declares the alert's view, which binds a distance label and a close button by node path, and its
 * window, whose refresh and Update share one method so that the label follows the controller's
 * distance.
 */
#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

namespace Q7::ScriptGame::Cyclone {

struct UICycloneAlertView : UIView
{
    UICycloneAlertView() : UIView("Cyclone/UICycloneAlert") {}

    UIBind<QELText> ZADTextLeftDistance{this, "ZADTextLeftDistance"};
    UIClick OnCloseClick{this, "Close"};
};

/// How far the approaching cyclone still is. Main thread only.
class UICycloneAlert final : public UIWndOf<UICycloneAlertView>
{
protected:
    void OnLoad() override;
    void OnRefresh() override { ShowDistance(); }
    void Update(float /*deltaTime*/) override { ShowDistance(); }

private:
    void ShowDistance();
};

} // namespace Q7::ScriptGame::Cyclone
