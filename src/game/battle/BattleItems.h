#pragma once

#include "base/math/Vector3.h"
#include "engine/scene/Node.h"
#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"

#include <cstdint>
#include <functional>

namespace cspb {
class BattleBuff;
class BattleCardInfo;
} // namespace cspb

namespace Q7::ScriptGame::Battle {

class LBattleAction;

/// The colour of a hero's cards and links; none for an index outside the three.
std::optional<Color> HeroColor(int32_t heroIndex);

struct UICardInfoView : UIView
{
    UICardInfoView() : UIView("Battle/CardInfo") {}

    Ref<QELImage> Img() const { return Root->GetComponent<QELImage>(); }
    UIBind<QELImage> ImgSkill{this, "ImgSkill"};
    UIBind<Node> GoTxtEraseNum{this, "GoTxtEraseNum"};
};

/// One card of the hand: its hero's colour and skill, the blessed mark, and the tweens of a play. Main thread only.
class UICardInfoItem final : public Object
{
public:
    explicit UICardInfoItem(const Ptr<UICardInfoView>& view);

    void RegisterEvent();
    void SetCard(int32_t index, const Ptr<cspb::BattleCardInfo>& card);
    /// Flies the card off; the card that was tapped then asks the server to play it.
    void PlayFightAnim(bool sendMsg);
    void PlayMoveAnim(Vector3 to);
    void PlayEnterAnim(std::function<void()> onFinish);
    void SetCardLink(const Ref<Node>& top, const Ref<Node>& bottom);
    void HideCardLink();
    void Show();
    void Hide();

    int32_t Index() const { return m_Index; }
    int32_t HeroIndex() const;
    Vector3 Pos() const { return m_Pos; }
    const Ptr<cspb::BattleCardInfo>& CardInfo() const { return m_Card; }
    const Ptr<UICardInfoView>& V() const { return m_View; }
    const Ref<Node>& LinkTop() const { return m_LinkTop; }

private:
    void OnClick();
    void OnLongPress();

    Ptr<UICardInfoView> m_View;
    int32_t m_Index = 0;
    Ptr<cspb::BattleCardInfo> m_Card;
    Vector3 m_Pos;
    Ref<Node> m_LinkTop;
    Ref<Node> m_LinkBottom;
};

struct UIBattleInfoView : UIView
{
    UIBattleInfoView() : UIView("Battle/BattleInfo") {}

    UIBind<QELText> TxtAction{this, "TxtAction"};
    UIBind<QELText> TxtNum{this, "TxtNum"};
};

/// A side's panel that shows the last of its actions in the playback.
class UIBattleInfoItem final : public Object
{
public:
    explicit UIBattleInfoItem(const Ptr<UIBattleInfoView>& view) : m_View(view) {}

    void SetAction(const Ptr<LBattleAction>& action);
    void Refresh();
    void Hide();

    const Ptr<UIBattleInfoView>& V() const { return m_View; }

private:
    Ptr<UIBattleInfoView> m_View;
    Ptr<LBattleAction> m_Action;
};

struct UIBuffInfoView : UIView
{
    UIBuffInfoView() : UIView("Battle/BuffInfo") {}

    Ref<QELImage> Img() const { return Root->GetComponent<QELImage>(); }
    UIBind<QELText> TxtName{this, "TxtName"};
    UIBind<QELText> TxtRound{this, "TxtRound"};
    UIBind<Node> GoTxtLayerNum{this, "GoTxtLayerNum"};
    UIBind<QELText> TxtLayerNum{this, "GoTxtLayerNum/TxtLayerNum"};
};

/// One buff of a side: its name, the rounds left and its stacks.
class UIBuffInfoItem final : public Object
{
public:
    explicit UIBuffInfoItem(const Ptr<UIBuffInfoView>& view) : m_View(view) {}

    void SetBuff(const cspb::BattleBuff& buff);
    void Show();
    void Hide();

private:
    Ptr<UIBuffInfoView> m_View;
};

} // namespace Q7::ScriptGame::Battle
