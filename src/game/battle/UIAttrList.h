#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <string>
#include <vector>

namespace cspb {
class BattleAttr;
class BattleDetailAttrNtf;
} // namespace cspb

namespace Q7::ScriptGame::Battle {

struct UIAttrListData : UIData
{
    Ptr<cspb::BattleDetailAttrNtf> Ntf;
};

struct UIAttrInfoView : UIView
{
    UIAttrInfoView() : UIView("Battle/AttrInfo") {}

    UIBind<QELText> TxtName{this, "TxtName"};
    UIBind<QELText> TxtValue{this, "TxtValue"};
};

/// A row of the attribute list: a troop's title, or one attribute and its value.
class UIAttrInfoItem final : public Object
{
public:
    explicit UIAttrInfoItem(const Ptr<UIAttrInfoView>& view) : m_View(view) {}

    void SetTitle(const std::string& txt);
    void SetAttr(const cspb::BattleAttr& attr);
    void Show();
    void Hide();

private:
    Ptr<UIAttrInfoView> m_View;
};

struct UIAttrListView : UIView
{
    UIAttrListView() : UIView("Battle/ui_attr_list") {}

    UIBind<Node> GoAttrInfo{this, "Panel/Attrs/Viewport/Content/AttrInfo"};
    UIClick OnCloseClick{this, "Panel/BtnClose"};
};

/// Every troop's attributes, as the server reported them on request. Main thread only.
class UIAttrList final : public UIWndOf<UIAttrListView, UIAttrListData>
{
public:
    UIAttrList();

    Ptr<UIAttrInfoItem> GetItem(size_t index);

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void OnDestroyed() override;

private:
    void OnCloseClick();

    std::vector<Ptr<UIAttrInfoItem>> m_AttrInfoItems;
};

} // namespace Q7::ScriptGame::Battle
