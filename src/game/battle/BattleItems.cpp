/*
 * Fills and animates the small views of a battle: hand cards, the panel of a side's last action,
 * and buffs. Each item wraps a view, and its setter turns server data and config rows into texts,
 * colours and visibility. A tap on a card only fires an event; the request to play it leaves when
 * PlayFightAnim ends its flight. The card tweens share the resting position taken at construction,
 * and looked-up rows may be missing, which blanks or hides their part of the view.
 */
#include "game/battle/BattleItems.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "config/store/RowOrNone.h"
#include "config/tables/battle.h"
#include "core/events/EventMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/BattleMgr.h"
#include "game/battle/LBattle.h"
#include "game/battle/UIHeroDetail.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/battle.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/window/UIWnd.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame::Battle {
namespace {

constexpr float kCardTweenSeconds = 0.5f;
// Both points are local positions, measured in the space of the card's parent like m_Pos.
constexpr Vector3 kFightTarget{-21, 1335, 0};
constexpr Vector3 kEnterStart{-913, 2412, 0};

// Null while there is no battle, so callers check the side before they ask it for a hero.
Ptr<LBattleTroop> SelfSide()
{
    const Ptr<LBattle>& battle = BattleMgr::I().Battle;
    return battle ? battle->SelfTroop() : nullptr;
}

} // namespace

std::optional<Color> HeroColor(int32_t heroIndex)
{
    switch (heroIndex) {
    case 0:
        return Color(1, 0, 0, 1);
    case 1:
        return Color(0, 0, 1, 1);
    case 2:
        return Color(0, 1, 0, 1);
    default:
        return std::nullopt;
    }
}

// The resting place is read once, here, so the view must already stand in its slot. All three
// animations put the card back there.
UICardInfoItem::UICardInfoItem(const Ptr<UICardInfoView>& view) : m_View(view), m_Pos(view->Root->LocalPosition()) {}

void UICardInfoItem::RegisterEvent()
{
    UIWnd::AddListener(EventTriggerType::Click, m_View->Root, {this, &UICardInfoItem::OnClick});
    UIWnd::AddListener(EventTriggerType::LongPressBegin, m_View->Root, {this, &UICardInfoItem::OnLongPress});
}

int32_t UICardInfoItem::HeroIndex() const
{
    // Without a card the index is -1, for which HeroColor gives no colour.
    return m_Card ? m_Card->heroIndex : -1;
}

void UICardInfoItem::SetCard(int32_t index, const Ptr<cspb::BattleCardInfo>& card)
{
    m_Index = index;
    // The card is stored before the lookups below, because HeroIndex reads m_Card and would
    // otherwise answer for the previous card.
    m_Card = card;
    const Ptr<LBattleTroop> self = SelfSide();
    const Ptr<XCfg::BattleTroop> hero = self ? self->GetTroopCfgByHeroIndex(HeroIndex()) : nullptr;
    // The picture comes from the first skill in the hero's list. A missing battle, hero, skill or
    // row each ends in null here.
    const Ptr<XCfg::BattleSkill> skill =
        hero && !hero->Skills.empty() ? Cfg::RowOrNone<XCfg::BattleSkill>(hero->Skills.front()) : nullptr;
    // A missing row shows no picture.
    m_View->ImgSkill->GetNode()->SetActive(skill != nullptr);
    if (skill) {
        QEL::ResourceMgr::LoadImage(m_View->ImgSkill,
                                    QEL::ToDisplayKeyAssetPath(skill->Displaykey, QEL::DisplayKeyType::Icon));
    }
    m_View->GoTxtEraseNum->SetActive(card && card->isBlessed);
    // With no colour for the index, the image keeps the one it had.
    if (const std::optional<Color> color = HeroColor(HeroIndex())) {
        m_View->Img()->SetColor(*color);
    }
    Show();
}

void UICardInfoItem::PlayFightAnim(bool sendMsg)
{
    const Ref<Node> root = m_View->Root;
    // A relative turn of -360 degrees about z is one full spin, and it lasts as long as the move,
    // so both end together.
    engine::Tweens::LocalRotate(root, {0, 0, -360}, kCardTweenSeconds)->SetRelative();
    engine::Tweens::LocalMove(root, kFightTarget, kCardTweenSeconds)
        ->OnComplete({this, [this, sendMsg] {
                          // The card is hidden before it goes back to its slot, so the jump is not
                          // seen. Position and rotation are restored for the next card that this
                          // item shows.
                          Hide();
                          m_View->Root->SetLocalPosition(m_Pos);
                          m_View->Root->SetLocalRotation(Quaternion::Identity);
                          // The card is read when the flight ends, not when it starts, so the
                          // request carries the position of the card held at that moment.
                          if (sendMsg && m_Card) {
                              const Ptr<cspb::BattleRoundStartReq> request = New<cspb::BattleRoundStartReq>();
                              request->cardPos = m_Card->carPos;
                              MessageMgr::Send(request, false);
                          }
                      }});
}

// Slides the card to another place and then snaps it back to its own slot. The item's resting
// position does not change, so Pos gives the same answer before and after.
void UICardInfoItem::PlayMoveAnim(Vector3 to)
{
    engine::Tweens::LocalMove(m_View->Root, to, kCardTweenSeconds)->OnComplete({this, [this] {
                                                                                    m_View->Root->SetLocalPosition(
                                                                                        m_Pos);
                                                                                }});
}

void UICardInfoItem::PlayEnterAnim(std::function<void()> onFinish)
{
    // The card jumps to the start point first, since the tween runs from wherever the node stands.
    // The callback may be empty and is tested before the call.
    m_View->Root->SetLocalPosition(kEnterStart);
    engine::Tweens::LocalMove(m_View->Root, m_Pos, kCardTweenSeconds)->OnComplete({this, [onFinish] {
                                                                                       if (onFinish) {
                                                                                           onFinish();
                                                                                       }
                                                                                   }});
}

void UICardInfoItem::SetCardLink(const Ref<Node>& top, const Ref<Node>& bottom)
{
    m_LinkTop = top;
    m_LinkBottom = bottom;
}

void UICardInfoItem::HideCardLink()
{
    // Either link may be unset, so each is tested on its own.
    if (m_LinkTop) {
        m_LinkTop->SetActive(false);
    }
    if (m_LinkBottom) {
        m_LinkBottom->SetActive(false);
    }
}

void UICardInfoItem::Show()
{
    m_View->Root->SetActive(true);
}

void UICardInfoItem::Hide()
{
    m_View->Root->SetActive(false);
}

void UICardInfoItem::OnClick()
{
    if (m_Card) {
        QEL::EventMgr::I().FireEvent(this, TEventCardFight{.Card = m_Card});
    }
}

void UICardInfoItem::OnLongPress()
{
    const Ptr<LBattleTroop> self = SelfSide();
    const Ptr<XCfg::BattleTroop> hero = self ? self->GetTroopCfgByHeroIndex(HeroIndex()) : nullptr;
    // Without a known hero there is nothing to show, so no window opens.
    if (!hero) {
        return;
    }
    const Ptr<UIHeroDetailData> data = New<UIHeroDetailData>();
    data->Troop = hero;
    QEL::UI::WndMgr::Show<UIHeroDetail>(data);
}

void UIBattleInfoItem::SetAction(const Ptr<LBattleAction>& action)
{
    m_Action = action;
    Refresh();
}

void UIBattleInfoItem::Refresh()
{
    // Both texts start blank, so an action of a kind without a branch below leaves no words or
    // number from the action before it.
    std::string text;
    std::string number;
    const cspb::ActionType kind = m_Action && m_Action->Act() ? m_Action->Act()->actionType : cspb::ActionType{};
    if (kind == cspb::ActionType::OnDmg) {
        text = base::Join("、", BattleMgr::DamageActionNames(*m_Action->Act()));
        // The first parameter depends on the kind: for damage and healing it is the amount, so 35
        // shows as a red or a green "35"; for an added buff it is the id of the buff's row, and no
        // number is shown.
        number = Format("{0}", m_Action->Param(0));
        m_View->TxtNum->SetColor(Color(1, 0, 0, 1));
    } else if (kind == cspb::ActionType::OnRecover) {
        text = "治疗";
        number = Format("{0}", m_Action->Param(0));
        m_View->TxtNum->SetColor(Color(0, 1, 0, 1));
    } else if (kind == cspb::ActionType::OnAddBuff) {
        const Ptr<XCfg::BattleBuff> buff = Cfg::RowOrNone<XCfg::BattleBuff>(static_cast<int32_t>(m_Action->Param(0)));
        text = buff ? buff->Name : "";
    }
    m_View->TxtAction->SetText(text);
    m_View->TxtNum->SetText(number);
    const Ref<engine::ClipPlayer> clips = m_View->Root->GetComponent<engine::ClipPlayer>();
    if (clips) {
        clips->Stop();
    }
    m_View->Root->SetActive(true);
    if (clips) {
        if (engine::ClipState* state = clips->GetState("anim_battleinfo_move")) {
            // Rewinding makes the clip play from its beginning even when a new action arrives
            // while the last one is still moving.
            state->Time = 0;
        }
        clips->Play("anim_battleinfo_move");
    }
}

void UIBattleInfoItem::Hide()
{
    m_View->Root->SetActive(false);
}

void UIBuffInfoItem::SetBuff(const cspb::BattleBuff& buff)
{
    m_View->TxtRound->SetText(Format("{0}", buff.roundNum));
    m_View->TxtLayerNum->SetText(Format("{0}", buff.overlayNum));
    // A single layer shows no count: 1 hides the node, 2 shows it with "2".
    m_View->GoTxtLayerNum->SetActive(buff.overlayNum > 1);
    // The lookup takes two steps: the server's id names a sub-buff row, whose type names the buff
    // row with the name and the sign. If either is missing, the name is blank and the colour red.
    const Ptr<XCfg::BattleSubBuff> sub = Cfg::RowOrNone<XCfg::BattleSubBuff>(buff.buffCfgID);
    const Ptr<XCfg::BattleBuff> kind = sub ? Cfg::RowOrNone<XCfg::BattleBuff>(sub->Type) : nullptr;
    std::string name = kind ? kind->Name : "";
    bool isPositive = kind && kind->IsPositive;
    // A buff of this kind changes an attribute, so its name and its colour come from the attribute
    // named by the first parameter. An empty list gives id 0, and an attribute without a row
    // leaves the sign of the buff row in force.
    if (kind && kind->Id == XCfg::BattleBuffType::I().AttrAdd()) {
        const auto attrId = static_cast<int32_t>(buff.paramList.empty() ? 0 : buff.paramList.front());
        if (const Ptr<XCfg::BattleAttr> attr = Cfg::RowOrNone<XCfg::BattleAttr>(attrId)) {
            isPositive = attr->IsPositive;
        }
        name = BattleMgr::GetAttrName(attrId);
    }
    m_View->TxtName->SetText(name);
    m_View->Img()->SetColor(isPositive ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1));
    Show();
}

void UIBuffInfoItem::Show()
{
    m_View->Root->SetActive(true);
}

void UIBuffInfoItem::Hide()
{
    m_View->Root->SetActive(false);
}

} // namespace Q7::ScriptGame::Battle
