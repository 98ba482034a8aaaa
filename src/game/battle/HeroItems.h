#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"

#include <cstdint>

namespace XCfg {
struct BattleTroop;
}

namespace Q7::ScriptGame::Battle {

/// What a hero's card shows, in the list and in a chosen slot.
struct UIHeroInfoView : UIView
{
    UIHeroInfoView() : UIView("Battle/HeroInfo") {}

    UIBind<Node> GoImgHero{this, "GoImgHero"};
    UIBind<QELText> TxtLevel{this, "GoImgHero/TxtLevel"};
    UIBind<QELText> TxtName{this, "GoImgHero/TxtName"};
    UIBind<QELImage> ImgHead{this, "GoImgHero/ImgHead"};
    UIBind<QELImage> ImgSoldierType{this, "GoImgHero/ImgSoldierType"};
    UIBind<Node> GoStar1{this, "GoImgHero/Stars/Star1"};
    UIBind<Node> GoStar2{this, "GoImgHero/Stars/Star2"};
    UIBind<Node> GoStar3{this, "GoImgHero/Stars/Star3"};
};

struct UISelectedHeroView : UIHeroInfoView
{
    UIBind<Node> GoEmpty{this, "GoEmpty"};
};

/// Shows a hero's level, name, head, soldier type and stars.
void ShowHero(const UIHeroInfoView& view, const XCfg::BattleTroop& troop);

/// A hero of the troop editor's list. A tap chooses it; a long press shows its detail. Main thread only.
class UIHeroInfoItem final : public Object
{
public:
    explicit UIHeroInfoItem(const Ptr<UIHeroInfoView>& view) : m_View(view) {}

    void SetTroop(const Ptr<XCfg::BattleTroop>& troop);
    void Refresh();
    void RegisterEvents();
    const Ptr<XCfg::BattleTroop>& Troop() const { return m_Troop; }
    const Ptr<UIHeroInfoView>& View() const { return m_View; }

private:
    void OnClickHero();
    void OnLongPressHero();

    Ptr<UIHeroInfoView> m_View;
    Ptr<XCfg::BattleTroop> m_Troop;
};

/// One of the three chosen heroes, or an empty slot. A tap gives the hero back to the list. Main thread only.
class UISelectedHeroItem final : public Object
{
public:
    explicit UISelectedHeroItem(const Ptr<UISelectedHeroView>& view) : m_View(view) {}

    void SetTroop(const Ptr<XCfg::BattleTroop>& troop);
    bool IsSelectedThis(const XCfg::BattleTroop& troop) const;
    bool IsSelected() const { return m_Troop != nullptr; }
    int64_t GetTroopId() const;
    void Refresh();
    void RegisterEvents();
    const Ptr<XCfg::BattleTroop>& Troop() const { return m_Troop; }

private:
    void OnClickHero();
    void OnLongPressHero();

    Ptr<UISelectedHeroView> m_View;
    Ptr<XCfg::BattleTroop> m_Troop;
};

} // namespace Q7::ScriptGame::Battle
