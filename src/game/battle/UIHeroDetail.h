#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <vector>

namespace XCfg {
struct BattleSkill;
struct BattleTroop;
} // namespace XCfg

namespace Q7::ScriptGame::Battle {

struct UIHeroDetailData : UIData
{
    Ptr<XCfg::BattleTroop> Troop;
};

struct UISkillInfoView : UIView
{
    UISkillInfoView() : UIView("Battle/SkillInfo") {}

    UIBind<QELImage> ImgIcon{this, "ImgIcon"};
    UIBind<QELText> TxtName{this, "TxtName"};
    UIBind<QELText> TxtDesc{this, "TxtDesc"};
    UIBind<QELText> TxtType{this, "TxtType"};
};

/// One skill of a hero: its icon, name, description and kind.
class UISkillInfoItem final : public Object
{
public:
    explicit UISkillInfoItem(const Ptr<UISkillInfoView>& view) : m_View(view) {}

    /// None hides the item.
    void SetSkill(const Ptr<XCfg::BattleSkill>& skill);
    void Refresh();

private:
    Ptr<UISkillInfoView> m_View;
    Ptr<XCfg::BattleSkill> m_Skill;
};

struct UIHeroDetailView : UIView
{
    UIHeroDetailView() : UIView("Battle/ui_hero_detail") {}

    UIBind<QELImage> ImgHead{this, "Panel/ImgHead"};
    UIBind<QELText> TxtName{this, "Panel/TxtName"};
    UIBind<QELText> TxtLevel{this, "Panel/TxtLevel"};
    UIBind<QELText> TxtProfession{this, "Panel/TxtProfession"};
    UIBind<QELText> TxtSoldier{this, "Panel/TxtSoldier"};
    UIBind<Node> GoStar1{this, "Panel/Stars/Star1"};
    UIBind<Node> GoStar2{this, "Panel/Stars/Star2"};
    UIBind<Node> GoStar3{this, "Panel/Stars/Star3"};
    UIClick OnPanelClick{this, "Bg"};
    /// The cross in the panel's corner, which closes the detail as a tap beside it does.
    UIClick OnCloseClick{this, "Panel/BtnClose"};
};

/// A hero's portrait, level, profession, soldiers, stars and skills. A tap beside it closes it. Main thread only.
class UIHeroDetail final : public UIWndOf<UIHeroDetailView, UIHeroDetailData>
{
public:
    UIHeroDetail();

protected:
    void OnSetInitData() override;
    void OnLoad() override;
    void OnRefresh() override;
    void OnDestroyed() override;

private:
    void OnPanelClick();

    Ptr<XCfg::BattleTroop> m_Troop;
    std::vector<Ptr<UISkillInfoItem>> m_SkillInfoItems;
};

} // namespace Q7::ScriptGame::Battle
