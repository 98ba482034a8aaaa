/*
 * Lists the attributes of each troop in a pop-up as one flat run of rows: a title, then that
 * troop's attributes, then the next title. The rows are clones of a hidden template and are
 * pooled, so a refresh overwrites those it needs, adds missing ones and hides the rest.
 */
#include "game/battle/UIAttrList.h"

#include "base/text/Format.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "game/battle/BattleMgr.h"
#include "game/battle/LBattle.h"
#include "protocol/messages/battle.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame::Battle {

void UIAttrInfoItem::SetTitle(const std::string& txt)
{
    m_View->TxtName->SetText(txt);
    // The row may have held an attribute before, so its old value is cleared.
    m_View->TxtValue->SetText("");
    Show();
}

void UIAttrInfoItem::SetAttr(const cspb::BattleAttr& attr)
{
    m_View->TxtName->SetText(BattleMgr::GetAttrName(attr.attrType));
    m_View->TxtValue->SetText(Format("{0}", attr.attrVal));
    Show();
}

void UIAttrInfoItem::Show()
{
    m_View->Root->SetActive(true);
}

void UIAttrInfoItem::Hide()
{
    m_View->Root->SetActive(false);
}

UIAttrList::UIAttrList()
{
    m_WndType = WndType::PopUp;
}

void UIAttrList::OnLoad()
{
    V->OnCloseClick = {this, &UIAttrList::OnCloseClick};
    // The template stays hidden; its clones become visible through SetTitle or SetAttr.
    V->GoAttrInfo->SetActive(false);
}

Ptr<UIAttrInfoItem> UIAttrList::GetItem(size_t index)
{
    // Fills the pool up to the index: index 2 on an empty pool makes three rows.
    while (m_AttrInfoItems.size() <= index) {
        const Ref<Node> row = engine::Instantiate(V->GoAttrInfo, V->GoAttrInfo->Parent());
        m_AttrInfoItems.push_back(New<UIAttrInfoItem>(BindView<UIAttrInfoView>(row)));
    }
    return m_AttrInfoItems[index];
}

void UIAttrList::OnRefresh()
{
    const Ptr<UIAttrListData> data = GetData();
    const Ptr<LBattle>& battle = BattleMgr::I().Battle;
    size_t used = 0;
    if (data && data->Ntf) {
        for (const Ptr<cspb::BattleTroopAttrDetail>& troop : data->Ntf->troopList) {
            if (!troop) {
                continue;
            }
            // `used` counts titles and attributes alike. Two troops with three attributes each
            // take rows 0 to 7, with titles at 0 and 4.
            GetItem(used++)->SetTitle(battle ? battle->GetHistroyRoleStr(troop->pos) : "");
            for (const Ptr<cspb::BattleAttr>& attr : troop->attrList) {
                if (attr) {
                    GetItem(used++)->SetAttr(*attr);
                }
            }
        }
    }
    for (size_t i = used; i < m_AttrInfoItems.size(); ++i) {
        m_AttrInfoItems[i]->Hide();
    }
}

void UIAttrList::OnCloseClick()
{
    QEL::UI::WndMgr::Hide<UIAttrList>();
}

void UIAttrList::OnDestroyed()
{
    // The rows point into nodes of the destroyed window, so a later load must clone new ones.
    m_AttrInfoItems.clear();
}

} // namespace Q7::ScriptGame::Battle
