/*
 * Draws the running battle and plays its animations. Two flows meet here. Round events redraw the
 * turn, health, buffs, cards and skills from the `LBattle` at once, while TryRefreshBattleInfo
 * works through the battle's action list at its own pace, using `m_ActionIndex` as its place.
 * Playing a card locks input and animates the group out; the player's own round result then brings
 * the new cards in and unlocks it. `m_IsPlayCardAnim` and `m_PreDeleteCardNum` carry that state
 * from the one step to the other.
 */
#include "game/battle/UIBattle.h"

#include "base/text/Format.h"
#include "config/store/RowOrNone.h"
#include "config/tables/battle.h"
#include "core/events/EventMgr.h"
#include "core/frame/TimerManager.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/BattleItems.h"
#include "game/battle/BattleMgr.h"
#include "game/battle/LBattle.h"
#include "game/battle/UIBattleExit.h"
#include "game/battle/UIBattleHistory.h"
#include "game/battle/UIBattleResult.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/battle.h"
#include "script/player/LPlayer.h"
#include "script/tips/FloatTips.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame::Battle {
namespace {

constexpr int kCardSlots = 6;
constexpr int kSkillLines = 3;
// The least time between two actions shown in the info items, in the same unit as `dt`.
constexpr float kActionGap = 0.5f;
constexpr double kEnemyCardSeconds = 1.0;

int64_t Me()
{
    return ScriptCore::LPlayer::I().PlayerId;
}

void Tip(const std::string& text)
{
    FloatTips::I().FloatMsg(text, FloatTips::TipsType::Normal, FloatTips::kDefaultDisplayKey);
}

/// A marker of a pool at that index, cloned from the template when the pool is short.
Ref<Node> Marker(std::vector<Ref<Node>>& pool, size_t index, const Ref<Node>& templateNode)
{
    while (pool.size() <= index) {
        pool.push_back(engine::Instantiate(templateNode, templateNode->Parent()));
    }
    return pool[index];
}

} // namespace

UIBattle::UIBattle()
{
    m_WndType = WndType::FullScreen;
}

void UIBattle::OnLoad()
{
    UpdateEnable = true;
    V->OnClickExit = {this, &UIBattle::OnClickExit};
    V->OnClickHistory = {this, &UIBattle::OnClickHistory};
    V->OnClickAttr = {this, &UIBattle::OnClickAttr};
    V->OnClickOverlay = {this, &UIBattle::OnClickOverlay};
    // The buff rows are templates only; RefreshBuff clones them and activates the clones.
    V->GoBuffInfo1->SetActive(false);
    V->GoBuffInfo2->SetActive(false);
    for (int i = 1; i <= kCardSlots; ++i) {
        // Slot nodes are numbered from 1, while the items are indexed from 0: `CardInfo1` is item
        // 0.
        const Ref<Node> slot = V->GoCardList->Find(Format("CardInfo{0}", i));
        const Ptr<UICardInfoItem> item = New<UICardInfoItem>(BindView<UICardInfoView>(slot));
        item->RegisterEvent();
        m_CardInfoItems.push_back(item);
    }
    for (int i = 1; i <= kSkillLines; ++i) {
        const Ref<Node> line = V->GoSkillList->Find(Format("Txt_SkillTotalErase{0}", i));
        // A missing line is kept as null so that the later lines hold their index; RefreshSkill
        // skips it.
        m_SkillTexts.push_back(line ? line->GetComponent<QELText>() : nullptr);
    }
    m_BattleInfoItem1 = New<UIBattleInfoItem>(BindView<UIBattleInfoView>(V->GoBattleInfo1));
    m_BattleInfoItem2 = New<UIBattleInfoItem>(BindView<UIBattleInfoView>(V->GoBattleInfo2));
}

void UIBattle::OnRegisterEvents()
{
    QEL::EventMgr::I().RegisterEvent(this, &UIBattle::OnBattleRoundNtf);
    QEL::EventMgr::I().RegisterEvent(this, &UIBattle::OnBattleEndNtf);
    QEL::EventMgr::I().RegisterEvent(this, &UIBattle::OnCardFight);
}

void UIBattle::OnRefresh()
{
    // A full refresh also lifts the input lock, in case an animation was cut off before its end.
    m_IsPlayCardAnim = false;
    m_Battle = BattleMgr::I().Battle;
    // Everything below reads both sides, so the screen is left as it is until they exist.
    if (!m_Battle || !m_Battle->SelfTroop() || !m_Battle->EnemyTroop()) {
        return;
    }
    V->TxtSelfName->SetText(Format("player{0}", m_Battle->SelfTroop()->PlayerId()));
    V->TxtEnemyName->SetText(Format("player{0}", m_Battle->EnemyTroop()->PlayerId()));
    HideEnemyCards();
    for (const Ref<Node>& link : {V->GoTwo, V->GoThree, V->GoTwoBottom, V->GoThreeBottom}) {
        link->SetActive(false);
    }
    m_BattleInfoItem1->Hide();
    m_BattleInfoItem2->Hide();
    // The replay starts again at the battle's first action, so a refresh in mid-battle shows the
    // earlier actions once more.
    m_ActionIndex = 0;
    // No round info means no cards were just played: the hand and its links are drawn without an
    // entry animation.
    RefreshOnRoundNtf(nullptr);
}

void UIBattle::RefreshOnRoundNtf(const Ptr<cspb::BattleRoundInfo>& roundInfo)
{
    // Round events can also reach this method directly, without the check in OnRefresh.
    if (!m_Battle || !m_Battle->SelfTroop() || !m_Battle->EnemyTroop()) {
        return;
    }
    RefreshRound();
    RefreshHp();
    RefreshBuffs();
    RefreshCard(roundInfo);
    RefreshSkill();
}

void UIBattle::RefreshRound()
{
    V->TxtRound->SetText(Format("{0}", m_Battle->RoundNum));
    const bool isMine = m_Battle->CurRoundPlayerId == Me();
    // The side whose turn it is keeps its colours and the other one turns grey.
    V->ImgSelfHead->SetGrey(!isMine);
    V->ImgSelfFill->SetGrey(!isMine);
    V->ImgEnemyHead->SetGrey(isMine);
    V->ImgEnemyFill->SetGrey(isMine);
    if (isMine) {
        Tip("您的回合开始");
    }
}

void UIBattle::RefreshHp()
{
    const auto show = [](const LBattleTroop& side, const Ref<QELSlider>& slider, const Ref<QELText>& text) {
        // Both values are divided by the same number, so the ratio is unchanged: 3e8 of 4e8
        // becomes 3 / 4, a slider at 0.75. A maximum of 0 gives an empty bar instead of a division
        // by zero. The text uses the full integers.
        const float hp = static_cast<float>(side.HP()) / 1e8f;
        const float maxHp = static_cast<float>(side.MaxHP()) / 1e8f;
        slider->SetValue(maxHp > 0 ? hp / maxHp : 0);
        text->SetText(Format("{0}/{1}", side.HP(), side.MaxHP()));
    };
    show(*m_Battle->SelfTroop(), V->SliderSelfHp, V->TxtSelfHp);
    show(*m_Battle->EnemyTroop(), V->SliderEnemyHp, V->TxtEnemyHp);
}

void UIBattle::RefreshBuffs()
{
    RefreshBuff(m_Battle->SelfTroop()->Buffs(), m_BuffInfoItems1, V->GoBuffInfo1);
    RefreshBuff(m_Battle->EnemyTroop()->Buffs(), m_BuffInfoItems2, V->GoBuffInfo2);
}

void UIBattle::RefreshBuff(const std::vector<Ptr<cspb::BattleBuff>>& buffs, std::vector<Ptr<UIBuffInfoItem>>& items,
                           const Ref<Node>& templateRow)
{
    // An empty list is no buffs at all: the rows of buffs that ran out go.
    size_t shown = 0;
    for (const Ptr<cspb::BattleBuff>& buff : buffs) {
        if (!buff) {
            continue;
        }
        // `shown` grows by one per buff, so the pool is never short by more than one row. The
        // clone of a hidden template starts hidden and is activated here.
        if (items.size() <= shown) {
            const Ref<Node> row = engine::Instantiate(templateRow, templateRow->Parent());
            row->SetActive(true);
            items.push_back(New<UIBuffInfoItem>(BindView<UIBuffInfoView>(row)));
        }
        items[shown]->SetBuff(*buff);
        ++shown;
    }
    for (size_t i = shown; i < items.size(); ++i) {
        items[i]->Hide();
    }
}

void UIBattle::RefreshCard(const Ptr<cspb::BattleRoundInfo>& roundInfo)
{
    const std::vector<Ptr<cspb::BattleCardInfo>>& cards = m_Battle->SelfTroop()->Cards();
    std::vector<std::pair<Ptr<UICardInfoItem>, int>> links;
    // True while the loop is inside a group of linked cards.
    bool isGroupOpen = false;
    // Only six slots: cards beyond them are not shown.
    const size_t count = std::min(cards.size(), m_CardInfoItems.size());
    for (size_t i = 0; i < count; ++i) {
        const Ptr<cspb::BattleCardInfo>& card = cards[i];
        if (!card) {
            m_CardInfoItems[i]->Hide();
            continue;
        }
        m_CardInfoItems[i]->SetCard(static_cast<int32_t>(i), card);
        const auto index = static_cast<int32_t>(i);
        // `groupStarIndex` is the index of the group's last card. With the values 2, 2, 2, 3, 5, 5
        // the first card opens a group of 2 - 0 + 1 = 3, card 3 stands alone and gets no link, and
        // card 4 opens a group of 5 - 4 + 1 = 2. Only the opening card is recorded, since the
        // marker is placed at its slot.
        if (!isGroupOpen && card->groupStarIndex != index) {
            isGroupOpen = true;
            links.emplace_back(m_CardInfoItems[i], card->groupStarIndex - index + 1);
        }
        if (isGroupOpen && card->groupStarIndex == index) {
            isGroupOpen = false;
        }
    }
    for (size_t i = count; i < m_CardInfoItems.size(); ++i) {
        m_CardInfoItems[i]->Hide();
    }
    // Three cases: a plain redraw links the cards at once, the player's own round links them after
    // the entry animation, and the opponent's round leaves the links alone.
    if (!roundInfo) {
        RefreshCardLink(links);
    } else if (roundInfo->curRoundPlayerID == Me()) {
        // The new cards take the lowest slots, because OnCardFight moved the remaining ones up by
        // the size of the played group. After a group of three, slots 0 to 2 play the entry. The
        // count cannot exceed the slots.
        const int entering = std::min<int>(m_PreDeleteCardNum, static_cast<int>(m_CardInfoItems.size()));
        for (int i = 0; i < entering; ++i) {
            // `links` is captured by value, as the local is gone when the animation ends. The
            // links wait until then because they are placed at the cards' current positions.
            m_CardInfoItems[static_cast<size_t>(i)]->PlayEnterAnim([this, links] {
                RefreshCardLink(links);
                m_IsPlayCardAnim = false;
            });
        }
        // With no entering card there is no callback to draw the links and lift the lock, so both
        // are done here.
        if (entering == 0) {
            RefreshCardLink(links);
            m_IsPlayCardAnim = false;
        }
    }
    // On the opponent's turn the overlay is shown, and a click on it explains why cards cannot be
    // played.
    V->GoOverlay->SetActive(m_Battle->CurRoundPlayerId != Me());
}

void UIBattle::RefreshCardLink(const std::vector<std::pair<Ptr<UICardInfoItem>, int>>& linkInfo)
{
    size_t twos = 0;
    size_t threes = 0;
    for (const auto& [slot, size] : linkInfo) {
        // Pairs and larger groups use different templates and pools, each with its own counter.
        // The top and bottom markers of a link share an index.
        const bool isTwo = size == 2;
        const Ref<Node> top = isTwo ? Marker(m_Link2Pool, twos, V->GoTwo) : Marker(m_Link3Pool, threes, V->GoThree);
        const Ref<Node> bottom = isTwo ? Marker(m_Link2BottomPool, twos, V->GoTwoBottom)
                                       : Marker(m_Link3BottomPool, threes, V->GoThreeBottom);
        (isTwo ? twos : threes) += 1;
        top->SetActive(true);
        bottom->SetActive(true);
        const Ref<QELImage> topImage = top->GetComponent<QELImage>();
        const Ref<QELImage> bottomImage = bottom->GetComponent<QELImage>();
        // Where the hero has no colour, the top marker keeps the one it had. The bottom one copies
        // the top in either case, so the two match.
        if (const std::optional<Color> color = HeroColor(slot->HeroIndex()); color && topImage) {
            topImage->SetColor(*color);
        }
        if (topImage && bottomImage) {
            bottomImage->SetColor(topImage->GetColor());
        }
        // The slot is given its markers because OnCardFight later asks each item to hide its own
        // link.
        slot->SetCardLink(top, bottom);
        // Only x follows the card; height and depth stay as the template set them.
        const float x = slot->V()->Root->Position().x;
        for (const Ref<Node>& marker : {top, bottom}) {
            Vector3 at = marker->Position();
            at.x = x;
            marker->SetPosition(at);
        }
    }
    for (size_t i = twos; i < m_Link2Pool.size(); ++i) {
        m_Link2Pool[i]->SetActive(false);
    }
    for (size_t i = threes; i < m_Link3Pool.size(); ++i) {
        m_Link3Pool[i]->SetActive(false);
    }
}

void UIBattle::RefreshSkill()
{
    const std::vector<Ptr<cspb::BattleSkillInfo>>& skills = m_Battle->SelfTroop()->SkillInfos();
    V->GoSkillList->SetActive(!skills.empty());
    for (size_t i = 0; i < m_SkillTexts.size(); ++i) {
        if (!m_SkillTexts[i]) {
            continue;
        }
        // Lines beyond the skills are blanked, so a shorter list leaves no old text. Skills beyond
        // the lines are not shown.
        const Ptr<cspb::BattleSkillInfo> skill = i < skills.size() ? skills[i] : nullptr;
        if (!skill) {
            m_SkillTexts[i]->SetText("");
            continue;
        }
        // Without a row the name is empty, but the progress still appears.
        const Ptr<XCfg::BattleSkill> row = Cfg::RowOrNone<XCfg::BattleSkill>(skill->skillCfgID);
        m_SkillTexts[i]->SetText(
            Format("{0}累计消除：{1}/{2})", row ? row->Name : "", skill->eliminateAccNum, skill->maxEliminateAccNum));
    }
}

void UIBattle::OnCardFight(const TEventCardFight& event)
{
    // One play at a time: a second would measure cards that are still moving and overwrite the
    // group size.
    if (m_IsPlayCardAnim) {
        Tip("正在播放动画中，不能操作");
        return;
    }
    if (!event.Card) {
        return;
    }
    // Stays set until the player's own round result has been animated in, or the window is
    // refreshed.
    m_IsPlayCardAnim = true;
    std::vector<Vector3> homes;
    // The resting places are read before any animation starts, since afterwards the positions are
    // in motion.
    for (const Ptr<UICardInfoItem>& item : m_CardInfoItems) {
        homes.push_back(item->Pos());
    }
    int groupSize = 0;
    for (const Ptr<UICardInfoItem>& item : m_CardInfoItems) {
        item->HideCardLink();
        const Ptr<cspb::BattleCardInfo>& card = item->CardInfo();
        // Cards of one group share `groupStarIndex`, so the whole group is played, and the flag
        // marks the card that was chosen.
        if (card && card->groupStarIndex == event.Card->groupStarIndex) {
            item->PlayFightAnim(card->carPos == event.Card->carPos);
            ++groupSize;
        }
    }
    for (const Ptr<UICardInfoItem>& item : m_CardInfoItems) {
        const Ptr<cspb::BattleCardInfo>& card = item->CardInfo();
        // Cards before the group close the gap by moving up by its size. If cards 3 and 4 are
        // played, the group size is 2, so cards 0, 1 and 2 move to places 2, 3 and 4, and card 5
        // stays. The lowest places are then free for new cards.
        const size_t to = static_cast<size_t>(groupSize) + static_cast<size_t>(item->Index());
        if (card && card->groupStarIndex < event.Card->groupStarIndex && to < homes.size()) {
            item->PlayMoveAnim(homes[to]);
        }
    }
    // RefreshCard reads this when the round result arrives, to know how many cards enter.
    m_PreDeleteCardNum = groupSize;
}

void UIBattle::TryRefreshBattleInfo(float dt)
{
    // Time keeps adding up while no action is waiting, so the next one to arrive is shown without
    // a further delay.
    m_TotalTime += dt;
    if (m_TotalTime < kActionGap || !m_Battle) {
        return;
    }
    // Null means the replay has caught up; the index stays and the same place is asked for again
    // on the next call.
    const Ptr<LBattleAction> action = m_Battle->GetAction(m_ActionIndex);
    if (!action || !action->Act()) {
        return;
    }
    // Moved on before the switch, so that an action of a kind not shown here is passed over and
    // cannot block the list.
    ++m_ActionIndex;
    const cspb::BattleAction& act = *action->Act();
    const Ptr<LBattleTroop>& self = m_Battle->SelfTroop();
    switch (act.actionType) {
    // The side that caused the action picks the info item: the first for the player's side, the
    // second for the enemy. Only these kinds restart the gap; after others the next action may
    // follow on the next call.
    case cspb::ActionType::OnDmg:
    case cspb::ActionType::OnAddBuff:
    case cspb::ActionType::OnRecover:
        (self && self->PosIsMyTroop(act.srcPos) ? m_BattleInfoItem1 : m_BattleInfoItem2)->SetAction(action);
        m_TotalTime = 0;
        break;
    case cspb::ActionType::EliminateCard:
        // The player's own cards were already animated when they were played, so only the enemy's
        // are shown here.
        if (const Ptr<LBattleTroop> side = m_Battle->GetTroopByPos(act.srcPos); side && !side->IsSelf) {
            ShowEnemyCards(action);
        }
        break;
    default:
        break;
    }
}

void UIBattle::ShowEnemyCards(const Ptr<LBattleAction>& action)
{
    // The icon is that of the first skill of the hero at the source position. If the hero, its
    // skills or the row are missing, the images still appear, with the picture they had.
    const Ptr<LBattleTroop>& enemy = m_Battle->EnemyTroop();
    const Ptr<XCfg::BattleTroop> hero = enemy ? enemy->GetTroopCfgByPos(action->Act()->srcPos) : nullptr;
    const Ptr<XCfg::BattleSkill> skill =
        hero && !hero->Skills.empty() ? Cfg::RowOrNone<XCfg::BattleSkill>(hero->Skills.front()) : nullptr;
    const int64_t count = action->Param(0);
    const std::vector<Ref<QELImage>> images{V->GoImgEnemyCard1, V->GoImgEnemyCard2, V->GoImgEnemyCard3};
    for (size_t k = 0; k < images.size(); ++k) {
        // Parameter 0 is the number of cards: with 2 the first two images show and the third is
        // passed over.
        if (count < static_cast<int64_t>(k + 1)) {
            continue;
        }
        const Ref<QELImage>& image = images[k];
        image->GetNode()->SetActive(true);
        if (skill) {
            QEL::ResourceMgr::LoadImage(image,
                                        QEL::ToDisplayKeyAssetPath(skill->Displaykey, QEL::DisplayKeyType::Icon));
        }
        if (const Ref<engine::ClipPlayer> clips = image->GetNode()->GetComponent<engine::ClipPlayer>()) {
            clips->Play(Format("anim_enemy_card{0}", k + 1));
        }
    }
    // One timer hides all three images together, including those this call did not show.
    QEL::TimerManager::CountDown(kEnemyCardSeconds, {this, &UIBattle::HideEnemyCards});
}

void UIBattle::HideEnemyCards()
{
    for (const Ref<QELImage>& image : {V->GoImgEnemyCard1, V->GoImgEnemyCard2, V->GoImgEnemyCard3}) {
        image->GetNode()->SetActive(false);
    }
}

void UIBattle::OnClickExit()
{
    QEL::UI::WndMgr::Show<UIBattleExit>();
}

void UIBattle::OnClickOverlay()
{
    Tip("需要自己的回合才能消除");
}

void UIBattle::OnClickHistory()
{
    QEL::UI::WndMgr::Show<UIBattleHistory>();
}

void UIBattle::OnClickAttr()
{
    // The answer does not come back to this window: BattleMgr receives the notification and opens
    // the attribute list with it.
    MessageMgr::Send(New<cspb::BattleDetailAttrReq>(), false);
}

void UIBattle::OnBattleRoundNtf(const TEventBattleRoundNtf& event)
{
    // A message without round info still updates the round, health, buffs and hand, but plays no
    // entry animation.
    RefreshOnRoundNtf(event.Ntf ? event.Ntf->roundInfo : nullptr);
}

void UIBattle::OnBattleEndNtf(const TEventBattleEndNtf& event)
{
    const Ptr<UIBattleResultData> data = New<UIBattleResultData>();
    // The result window gets the message itself and so does not depend on this window's state.
    data->Ntf = event.Ntf;
    QEL::UI::WndMgr::Show<UIBattleResult>(data);
}

void UIBattle::OnDestroyed()
{
    // The event handlers use the items released below, so they are detached first.
    QEL::EventMgr::I().UnregisterEvent(this);
    m_CardInfoItems.clear();
    m_SkillTexts.clear();
    m_BuffInfoItems1.clear();
    m_BuffInfoItems2.clear();
    // The markers are clones under this window's nodes; a later load has to build its pools anew.
    m_Link2Pool.clear();
    m_Link3Pool.clear();
    m_Link2BottomPool.clear();
    m_Link3BottomPool.clear();
    m_BattleInfoItem1 = nullptr;
    m_BattleInfoItem2 = nullptr;
    m_Battle = nullptr;
}

} // namespace Q7::ScriptGame::Battle
