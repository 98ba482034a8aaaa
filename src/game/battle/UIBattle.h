/*
 * Splits the battle screen into a view, which ties nodes of the Battle/ui_battle layout to typed
 * members, and a window, which works on them. Data comes in through the round, end and card-fight
 * events and through RefreshOnRoundNtf, which takes a round directly. Time comes in through
 * Update, which hands its delta on to TryRefreshBattleInfo. The action index, total time and
 * card-animation flag are members of the window, so they last from one update to the next.
 */
#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/controls/QELSlider.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace cspb {
class BattleBuff;
class BattleRoundInfo;
} // namespace cspb

namespace Q7::ScriptGame::Battle {

// Bare declarations are enough here, because the header only holds these types in Ptr or takes
// them by reference; code that reads their members needs the full headers.
class LBattle;
class UIBattleInfoItem;
class UIBuffInfoItem;
class UICardInfoItem;
struct TEventBattleEndNtf;
struct TEventBattleRoundNtf;
struct TEventCardFight;

struct UIBattleView : UIView
{
    UIBattleView() : UIView("Battle/ui_battle") {}

    UIBind<Node> GoCardList{this, "CardList"};
    UIBind<Node> GoSkillList{this, "SkillList"};
    UIBind<Node> GoBuffInfo1{this, "BuffList1/BuffInfo"};
    UIBind<Node> GoBuffInfo2{this, "BuffList2/BuffInfo"};
    // The same node is bound again as OnClickOverlay below: this member gives access to the node
    // itself, the other receives its clicks.
    UIBind<Node> GoOverlay{this, "Overlay"};
    UIBind<Node> GoBattleInfo1{this, "BattleInfo1"};
    UIBind<Node> GoBattleInfo2{this, "BattleInfo2"};
    UIBind<QELImage> GoImgEnemyCard1{this, "EnemyCards/EnemyCard1"};
    UIBind<QELImage> GoImgEnemyCard2{this, "EnemyCards/EnemyCard2"};
    UIBind<QELImage> GoImgEnemyCard3{this, "EnemyCards/EnemyCard3"};
    UIBind<Node> GoTwo{this, "Links/Two"};
    UIBind<Node> GoThree{this, "Links/Three"};
    UIBind<Node> GoTwoBottom{this, "Links/TwoBottom"};
    UIBind<Node> GoThreeBottom{this, "Links/ThreeBottom"};
    UIBind<QELSlider> SliderSelfHp{this, "Self/Hp"};
    UIBind<QELSlider> SliderEnemyHp{this, "Enemy/Hp"};
    UIBind<QELText> TxtSelfHp{this, "Self/HpText"};
    UIBind<QELText> TxtEnemyHp{this, "Enemy/HpText"};
    UIBind<QELText> TxtSelfName{this, "Self/Name"};
    UIBind<QELText> TxtEnemyName{this, "Enemy/Name"};
    UIBind<QELImage> ImgSelfHead{this, "Self/Head"};
    UIBind<QELImage> ImgEnemyHead{this, "Enemy/Head"};
    UIBind<QELImage> ImgSelfFill{this, "Self/Fill"};
    UIBind<QELImage> ImgEnemyFill{this, "Enemy/Fill"};
    UIBind<QELText> TxtRound{this, "Round"};
    // The window has private methods with these same names. These members belong to the view and
    // are reached through V, so the two do not clash.
    UIClick OnClickExit{this, "BtnExit"};
    UIClick OnClickHistory{this, "BtnHistory"};
    UIClick OnClickAttr{this, "BtnAttr"};
    UIClick OnClickOverlay{this, "Overlay"};
};

/// The card battle's screen: both sides, the hand of six cards and its groups, whose turn it is, and a panel per side
/// that plays each round's actions back one after the other. Main thread only.
class UIBattle final : public UIWndOf<UIBattleView>
{
public:
    UIBattle();

    void RefreshOnRoundNtf(const Ptr<cspb::BattleRoundInfo>& roundInfo);
    void TryRefreshBattleInfo(float dt);

    // Hands out the window's own vector, not a copy: a caller sees later changes, and must not
    // hold iterators while the window can change it.
    const std::vector<Ptr<UICardInfoItem>>& CardItems() const { return m_CardInfoItems; }
    bool IsPlayCardAnim() const { return m_IsPlayCardAnim; }
    size_t ActionIndex() const { return m_ActionIndex; }

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void OnRegisterEvents() override;
    void Update(float deltaTime) override { TryRefreshBattleInfo(deltaTime); }
    void OnDestroyed() override;

private:
    void RefreshRound();
    void RefreshHp();
    void RefreshBuffs();
    void RefreshCard(const Ptr<cspb::BattleRoundInfo>& roundInfo);
    void RefreshCardLink(const std::vector<std::pair<Ptr<UICardInfoItem>, int>>& linkInfo);
    void RefreshSkill();
    // The item list and the template row are arguments, so one body can serve either side's list;
    // items is a non-const reference because the call may change it.
    void RefreshBuff(const std::vector<Ptr<cspb::BattleBuff>>& buffs, std::vector<Ptr<UIBuffInfoItem>>& items,
                     const Ref<Node>& templateRow);
    // The inline class keyword also declares LBattleAction in this namespace, which is why it has
    // no line among the forward declarations above.
    void ShowEnemyCards(const Ptr<class LBattleAction>& action);
    void HideEnemyCards();
    void OnClickExit();
    void OnClickOverlay();
    void OnClickHistory();
    void OnClickAttr();
    void OnBattleRoundNtf(const TEventBattleRoundNtf& event);
    void OnBattleEndNtf(const TEventBattleEndNtf& event);
    void OnCardFight(const TEventCardFight& event);

    Ptr<LBattle> m_Battle;
    float m_TotalTime = 0;
    // Unsigned, so compare it with a size before subtracting: 0 - 1 would wrap to a huge value.
    size_t m_ActionIndex = 0;
    bool m_IsPlayCardAnim = false;
    int m_PreDeleteCardNum = 0;
    Ptr<UIBattleInfoItem> m_BattleInfoItem1;
    Ptr<UIBattleInfoItem> m_BattleInfoItem2;
    std::vector<Ptr<UIBuffInfoItem>> m_BuffInfoItems1;
    std::vector<Ptr<UIBuffInfoItem>> m_BuffInfoItems2;
    std::vector<Ptr<UICardInfoItem>> m_CardInfoItems;
    std::vector<Ref<QELText>> m_SkillTexts;
    std::vector<Ref<Node>> m_Link2Pool;
    std::vector<Ref<Node>> m_Link3Pool;
    std::vector<Ref<Node>> m_Link2BottomPool;
    std::vector<Ref<Node>> m_Link3BottomPool;
};

} // namespace Q7::ScriptGame::Battle
