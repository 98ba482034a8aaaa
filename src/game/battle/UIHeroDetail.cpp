/*
 * Fills a pop-up with one hero's details and up to three skills. OnSetInitData keeps the troop
 * from the window's data, OnLoad wires the clicks and collects the skill items, and OnRefresh
 * writes the kept troop into the view and hands each item a skill or null. The items must exist
 * before the refresh: with an empty item vector no skill is shown.
 */
#include "game/battle/UIHeroDetail.h"

#include "base/text/Format.h"
#include "config/tables/battle.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "engine/scene/Node.h"
#include "ui/helpers/Nodes.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame::Battle {
namespace {

constexpr int kSkillItems = 3;

} // namespace

void UISkillInfoItem::SetSkill(const Ptr<XCfg::BattleSkill>& skill)
{
    m_Skill = skill;
    Refresh();
}

void UISkillInfoItem::Refresh()
{
    // Switching the root before the null check is what hides an item that held a skill earlier;
    // its old texts stay in place unseen.
    m_View->Root->SetActive(m_Skill != nullptr);
    if (!m_Skill) {
        return;
    }
    QEL::ResourceMgr::LoadImage(m_View->ImgIcon,
                                QEL::ToDisplayKeyAssetPath(m_Skill->Displaykey, QEL::DisplayKeyType::Icon));
    m_View->TxtName->SetText(m_Skill->Name);
    m_View->TxtDesc->SetText(m_Skill->Desc);
    m_View->TxtType->SetText(m_Skill->TypeStr);
}

UIHeroDetail::UIHeroDetail()
{
    m_WndType = WndType::PopUp;
}

void UIHeroDetail::OnSetInitData()
{
    if (const Ptr<UIHeroDetailData> data = GetData()) {
        m_Troop = data->Troop;
    }
}

void UIHeroDetail::OnLoad()
{
    V->OnPanelClick = {this, &UIHeroDetail::OnPanelClick};
    V->OnCloseClick = {this, &UIHeroDetail::OnPanelClick};
    // The node names count from 1 and the vector from 0, so SkillInfo1 ends up at index 0.
    for (int i = 1; i <= kSkillItems; ++i) {
        const Ref<Node> node = QEL::UI::UIHelper::GetChild(V->Root, Format("Panel/Skills/SkillInfo{0}", i));
        m_SkillInfoItems.push_back(New<UISkillInfoItem>(BindView<UISkillInfoView>(node)));
    }
}

void UIHeroDetail::OnRefresh()
{
    if (!m_Troop) {
        return;
    }
    QEL::ResourceMgr::LoadImage(V->ImgHead,
                                QEL::ToDisplayKeyAssetPath(m_Troop->DisplayKey, QEL::DisplayKeyType::Image));
    V->TxtName->SetText(m_Troop->Name);
    V->TxtLevel->SetText(Format("{0}", m_Troop->Level));
    V->TxtProfession->SetText(m_Troop->Profession);
    XCfg::BattleSoldier::Container& soldiers = XCfg::BattleSoldier::I();
    V->TxtSoldier->SetText(soldiers.Contains(m_Troop->SoldierCfgID) ? soldiers.Get(m_Troop->SoldierCfgID)->Name : "");
    // The tests add up: a Star of 2 lights the first two nodes and switches the third off.
    V->GoStar1->SetActive(m_Troop->Star >= 1);
    V->GoStar2->SetActive(m_Troop->Star >= 2);
    V->GoStar3->SetActive(m_Troop->Star >= 3);
    // Every item shows this hero's skills only; those beyond them are hidden.
    XCfg::BattleSkill::Container& skills = XCfg::BattleSkill::I();
    size_t next = 0;
    for (const int64_t id : m_Troop->Skills) {
        if (next >= m_SkillInfoItems.size()) {
            break;
        }
        // The index moves on only for ids found in the table. Ids 7, 99, 8 with 99 missing fill
        // items 0 and 1 without a gap, and item 2 is hidden below.
        if (skills.Contains(id)) {
            m_SkillInfoItems[next++]->SetSkill(skills.Get(id));
        }
    }
    for (; next < m_SkillInfoItems.size(); ++next) {
        m_SkillInfoItems[next]->SetSkill(nullptr);
    }
}

void UIHeroDetail::OnPanelClick()
{
    QEL::UI::WndMgr::Hide<UIHeroDetail>();
}

void UIHeroDetail::OnDestroyed()
{
    m_SkillInfoItems.clear();
}

} // namespace Q7::ScriptGame::Battle
