#pragma once

#include "core/singleton/Singleton.h"
#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <string>

namespace engine {
class RectTransform;
} // namespace engine

namespace Q7::ScriptGame {

struct UITipsData : UIData
{
    std::string Title;
    std::string Content;
    /// What the box points at.
    Ref<engine::RectTransform> ParentTran;
    float Width = 490;
};

struct UIItemTipsData : UIData
{
    std::int64_t ItemCfgId = 0;
    /// Below 0: what the player holds.
    std::int64_t OwnCount = -1;
    Ref<engine::RectTransform> ParentTran;
};

struct UITipsView : UIView
{
    UITipsView() : UIView("Common/Control/PrefabWnd/UITips") {}

    UIBind<Node> GoWindowRoot{this, "windowRoot/Box", false};
    UIBind<Node> GoAnchor{this, "Box/Arrow"};
    /// The card itself, which takes the width.
    UIBind<Node> GoBody{this, "windowRoot/Box"};
    UIBind<Node> GoOwnText{this, "Box/Own"};
    UIBind<QELText> LabOwn{this, "Box/Own"};
    UIBind<QELText> Title{this, "Box/Title"};
    UIBind<QELText> PropertyName{this, "Box/PropertyName"};
    UIBind<QELText> Desc{this, "Box/Desc"};
};

/// A small box that explains what was tapped, beside it, with an arrow that points at it. Main thread only.
class UITips : public UIWndOf<UITipsView>
{
public:
    UITips();

protected:
    void OnLoad() override;
    void OnRefresh() override;
    /// Hides what this kind of box does not show.
    virtual void InitNodes();
    /// Puts the box below the target if it fits, else above, and keeps it on the screen.
    void SetTipsPosition(const Ref<engine::RectTransform>& target);

    Ref<engine::RectTransform> m_TipRootTran;
    Ref<engine::RectTransform> m_canvasRectTransform;
    Ref<engine::RectTransform> m_RootCanvas;
    Vector2 m_screenLowerLeft;
    Vector2 m_screenUpperRight;
    static constexpr float m_const_offset = 20;
    static constexpr float m_anchorOffset_Top = -4;
    static constexpr float m_anchorOffset_Bottom = -13;
    static constexpr float m_anchorHeight = 17;
};

/// The box of an asset: its name, what it is for, and how much of it the player owns.
class UIItemTips final : public UITips
{
protected:
    void OnRefresh() override;
    void InitNodes() override;
};

/// Opens the tips boxes, refilling one shared record for each. Main thread only.
class TipsMgr final : public Singleton<TipsMgr>
{
public:
    void ShowTips(const std::string& title, const std::string& content, const Ref<engine::RectTransform>& parent,
                  float width = 490);
    void ShowItemTips(std::int64_t cfgId, const Ref<engine::RectTransform>& parent, std::int64_t ownCount = -1);

private:
    Ptr<UITipsData> m_TipsData;
    Ptr<UIItemTipsData> m_ItemTipsData;
};

} // namespace Q7::ScriptGame
