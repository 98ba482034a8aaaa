#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/window/UIWnd.h"

namespace Q7::ScriptGame {

class UIResFloatTipsBaseContainer;

struct UIResFloatTipsWndView : UIView
{
    UIResFloatTipsWndView() : UIView("Common/Control/PrefabWnd/UIResFloatTipsWnd") {}

    /// Bound, not left empty: a tip's screen position is measured in this rectangle and its container is made under
    /// it, so with no binding every tip would be dropped.
    UIBind<Node> GoTipsRoot{this, "windowRoot"};
};

/// The layer over the screen in which the floating resource tips rise. Main thread only.
class UIResFloatTipsWnd final : public UIWndOf<UIResFloatTipsWndView>
{
public:
    UIResFloatTipsWnd();

    /// A new panel in the layer, shown.
    Ptr<UIResFloatTipsBaseContainer> CreateNormalTemplate();

    Action<> OnDestroyCb;

protected:
    void OnDestroyed() override;
};

} // namespace Q7::ScriptGame
