/*
 * Declares a window with a line of text and a button for each of three worker conditions, whose
 * height follows from the number of lines shown. The view binds the nodes, and the window recounts
 * its lines on each refresh.
 */
#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <map>

namespace Q7::ScriptGame {

struct UIWorkerStatusTipsView : UIView
{
    UIWorkerStatusTipsView() : UIView("HUD/Prefab/UIWorkerStatusTips") {}

    UIBind<Node> GoWindowRoot{this, "windowRoot/Body"};
    UIBind<Node> GoHungryTips{this, "Content/HungryTips"};
    UIBind<Node> GoSickTips{this, "Content/SickTips"};
    UIBind<Node> GoHomelessTips{this, "Content/HomelessTips"};
    UIBind<QELText> HungryTips{this, "HungryTips/Text"};
    UIBind<QELText> SickTips{this, "SickTips/Text"};
    UIBind<QELText> HomelessTips{this, "HomelessTips/Text"};

    UIClick OnHungryGotoClick{this, "windowRoot/Body/Content/HungryTips/Goto"};
    UIClick OnSickGotoClick{this, "windowRoot/Body/Content/SickTips/Goto"};
    UIClick OnHomelessGotoClick{this, "windowRoot/Body/Content/HomelessTips/Goto"};
};

/// Says in words what the worker panel's warning counters count, beside them. Main thread only.
class UIWorkerStatusTips final : public UIWndOf<UIWorkerStatusTipsView>
{
public:
    UIWorkerStatusTips();

    // Between 0 and 3 as of the last refresh, and 0 before the first.
    int AbnormalInfoCount() const { return m_AbnormalInfoCount; }

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void OnDestroyed() override;

private:
    void SetTipsPos();
    void SetAbnormalInfo();
    void SetWndHeight();

    // One line takes 194 and each further line adds 100, so three take 394. A fourth kind of line
    // would need an entry of its own here.
    const std::map<int, float> m_TipsHeight{{1, 194}, {2, 294}, {3, 394}};
    int m_AbnormalInfoCount = 0;
};

} // namespace Q7::ScriptGame
