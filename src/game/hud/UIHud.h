#pragma once

#include "base/containers/OrderedMap.h"
#include "game/Fwd.h"
#include "game/kit/widget/MenuClearance.h"
#include "ui/view/UIView.h"
#include "ui/window/UIWnd.h"

#include <vector>

namespace Q7::ScriptGame {

class UIHudRssContainer;
class UIHudStormComingContainer;

struct UIHudView : UIView
{
    UIHudView() : UIView("HUD/Prefab/UIHud") {}

    UIBind<Node> TopBg{this, "windowRoot/Body/TopBg"};
    UIBind<Node> AvatarNode{this, "windowRoot/Body/AvatarNode"};
    UIBind<Node> ScheduleNode{this, "windowRoot/Body/ScheduleNode"};
    UIBind<Node> PowerNode{this, "windowRoot/Body/PowerNode"};
    UIBind<Node> RssNode{this, "windowRoot/Body/RssNode"};
    UIBind<Node> BottomNode{this, "windowRoot/Body/BottomNode"};
    UIBind<Node> WorkerNode{this, "windowRoot/Body/WorkerNode"};
    UIBind<Node> AlertNode{this, "windowRoot/Body/AlertNode"};
    UIBind<Node> QuestNode{this, "windowRoot/Body/QuestNode"};
};

/// The city's main screen: resources, clock, power and the bottom bar over the world. Its panels live in screen bands,
/// and `HudMgr` hides a band's panels while another window covers it. Main thread only.
class UIHud final : public UIWndOf<UIHudView>
{
public:
    UIHud();

    /// Shows the panels of the bands that `area` leaves free and hides the others. A panel shown again is refreshed,
    /// since it heard no events while it was hidden.
    void UpdateHudNodes(UI::ScreenArea area);

    /// Empty until the window has loaded.
    Ptr<UIHudRssContainer> RssContainer() const;
    /// The panels of one band, in the order they were listed.
    std::vector<Ptr<UIContainer>> HudNodes(UI::ScreenArea band) const;
    /// The cyclone's warning; only the first city has one.
    const Ptr<UIHudStormComingContainer>& StormComing() const { return m_StormComing; }

protected:
    void OnLoad() override;
    void Update(float deltaTime) override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    /// The world's bubbles give way where the top band, the quest and the bottom bar stand, and where the buttons at
    /// the sides are.
    void KeepBubblesOutOfTheBands();

    OrderedMap<UI::ScreenArea, std::vector<Ptr<UIContainer>>> m_HudNodes;
    Ptr<UIHudStormComingContainer> m_StormComing;
    KeptButtons m_SideButtons;
};

} // namespace Q7::ScriptGame
