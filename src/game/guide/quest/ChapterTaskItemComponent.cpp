/*
 * Fills a quest row from the player's quest and its config row, and handles clicks on its button.
 * SetItemData sets the texts and reward cells first, then shows either the button through
 * SetButton or the check mark, depending on the quest's state. SetButton installs the one click
 * handler that fits that state. A click on a waiting reward sends the request and lets icons fly
 * from the cells that SetItemData last filled, which m_UsedRewards remembers.
 */
#include "game/guide/quest/ChapterTaskItemComponent.h"

#include "base/text/Format.h"
#include "config/store/RowOrNone.h"
#include "config/tables/quests.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/hud/reward/FlyIconMgr.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "game/kit/i18n/I18nUtils.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/chapter_quest.h"
#include "protocol/messages/common.h"
#include "script/tips/FloatTips.h"
#include "ui/helpers/Images.h"
#include "ui/lists/QELLoopListViewItem.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/pointer/ScrollRectFilter.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"

namespace Q7::ScriptGame::ChapterTask {
namespace {

using cspb::QuestState;

constexpr std::int64_t kTipDisplayKey = 15111053;

// Hides by scaling to zero, which leaves the node itself active. A null node is ignored, so parts
// that a template lacks need no check at the call.
void SetShown(const Ref<Node>& node, bool shown)
{
    if (node) {
        node->SetLocalScale(shown ? Vector3(1, 1, 1) : Vector3(0, 0, 0));
    }
}

// Turns a missing component into a null node, which SetShown accepts.
template <class T>
Ref<Node> NodeOf(const Ref<T>& component)
{
    return component ? component->GetNode() : nullptr;
}

} // namespace

// The quoted names are separate from the members, as with EventTrigger and m_eventTrigger, so
// renaming a member does not change the registered name.
void ChapterTaskItemComponent::RegisterType()
{
    Reflect<ChapterTaskItemComponent, Component>("ChapterTaskItemComponent")
        .Field("TaskDescText", &ChapterTaskItemComponent::m_TaskDescText)
        .Field("RewardsRoot", &ChapterTaskItemComponent::m_RewardsRoot)
        .Field("RewardItems", &ChapterTaskItemComponent::m_RewardItems)
        .Field("ReceiveBtn", &ChapterTaskItemComponent::m_ReceiveBtn)
        .Field("ReceiveBtnText", &ChapterTaskItemComponent::m_ReceiveBtnText)
        .Field("ReceiveBtnBg", &ChapterTaskItemComponent::m_ReceiveBtnBg)
        .Field("ProgressText", &ChapterTaskItemComponent::m_ProgressText)
        .Field("Check", &ChapterTaskItemComponent::m_Check)
        .Field("EventTrigger", &ChapterTaskItemComponent::m_eventTrigger)
        .Field("ScrollRectFilter", &ChapterTaskItemComponent::m_ScrollRectFilter);
}

void ChapterTaskItemComponent::Awake()
{
    // The place is taken once, before SetItemData can move the rewards. Read again later, it could
    // already include the raise.
    if (m_RewardsRoot && !m_HasRewardsPos) {
        m_RewardsPos = m_RewardsRoot->AnchoredPosition();
        m_HasRewardsPos = true;
    }
}

void ChapterTaskItemComponent::SetItemData(const Ref<QELLoopListViewItem>& item, const Ptr<cspb::PlayerQuest>& quest)
{
    m_LoopViewItem = item;
    if (!quest) {
        return;
    }
    m_QuestCfgId = quest->cfgID;
    const Ptr<XCfg::ChapterQuest> row = ConfigUtil::GetChapterQuestRow(quest->cfgID);
    if (!row) {
        D::Error("ChapterQuest cfgID:::{0} is not exist", quest->cfgID);
        return;
    }

    if (m_TaskDescText) {
        m_TaskDescText->SetText(I18nUtils::ToLocalization(row->Desc, row));
    }
    // Comes after SetText, because the height has to be that of the new description. A height of
    // 40 counts as one line and moves the rewards from y -100 to -91; at 41 they stay at -100.
    if (m_RewardsRoot) {
        // A row bound again measures from the template's place, so that it never creeps upwards.
        const bool oneLine = m_TaskDescText && m_TaskDescText->PreferredHeight() <= kOneLineHeight;
        m_RewardsRoot->SetAnchoredPosition(m_RewardsPos + Vector2(0, oneLine ? kOneLineRaise : 0));
    }

    // Starts from zero because the row may have held a quest with more rewards. With two rewards,
    // cells 0 and 1 are filled, 2 and 3 are hidden and the count ends at 2; a fifth reward would
    // get no cell.
    m_UsedRewards = 0;
    for (std::size_t i = 0; i < kRewardCells && i < m_RewardItems.size(); ++i) {
        const Ref<UIItemComponent>& cell = m_RewardItems[i];
        if (!cell) {
            continue;
        }
        const bool shown = i < row->Rewards.size();
        SetShown(cell->GetNode(), shown);
        if (shown) {
            cell->SetItem(row->Rewards[i].Id, row->Rewards[i].Val, m_ScrollRectFilter, true);
            // This is the index after the last filled cell, not a count of filled ones: if cell 0
            // is missing and cell 1 is filled, it is 2.
            m_UsedRewards = i + 1;
        }
    }

    if (m_ProgressText) {
        // A quest at 3 of 5 reads "3/5".
        m_ProgressText->SetText(Format("{0}/{1}", quest->cnt, row->Count));
    }

    // Other states match neither branch and leave the button and check mark as they are, so the
    // caller must not pass a locked quest.
    if (quest->state == QuestState::QuestStateTracing || quest->state == QuestState::QuestStateNotReward) {
        if (m_LoopViewItem) {
            // OnReceiveClick reads the quest's id back from here.
            m_LoopViewItem->UserIntData1 = quest->cfgID;
        }
        SetButton(static_cast<int>(quest->state));
    } else if (quest->state == QuestState::QuestStateGotReward) {
        SetShown(NodeOf(m_ReceiveBtn), false);
        SetShown(NodeOf(m_ProgressText), false);
        SetShown(m_Check, true);
    }
}

void ChapterTaskItemComponent::SetButton(int state)
{
    SetShown(NodeOf(m_ReceiveBtn), true);
    SetShown(NodeOf(m_ProgressText), true);
    SetShown(m_Check, false);
    // A row is bound many times. Without this, handlers would pile up and one click could both
    // show the tip and ask for the reward.
    if (m_eventTrigger) {
        m_eventTrigger->RemoveAllListener();
    }
    // Any state but this one gets the goto button; SetItemData calls only with the two states that
    // need a button.
    const bool receive = state == static_cast<int>(QuestState::QuestStateNotReward);
    if (m_ReceiveBtnText) {
        m_ReceiveBtnText->SetText(LocalizationMgr::Get(receive ? "LC_MENU_button_get" : "LC_MENU_button_goto"));
    }
    if (m_ReceiveBtnBg) {
        UIHelper::SetImage(m_ReceiveBtnBg, receive ? m_ReceiveBtnDisplayKey : m_GotoBtnDisplayKey);
    }
    if (m_eventTrigger) {
        m_eventTrigger->AddListener(EventTriggerType::Click, this,
                                    receive ? &ChapterTaskItemComponent::OnReceiveClick
                                            : &ChapterTaskItemComponent::OnGotoClick);
    }
}

void ChapterTaskItemComponent::OnGotoClick()
{
    // Quests do not yet lead the player to the place where they are done.
    FloatTips::I().FloatMsg(LocalizationMgr::Get("LC_MENU_no_shortcut"), FloatTips::TipsType::Normal, kTipDisplayKey);
}

void ChapterTaskItemComponent::OnReceiveClick()
{
    cspb::ChapterQuestDrawRewardReq request;
    // The id on the list item goes first; the row's own copy serves a row that was bound without a
    // list item.
    request.questID = m_LoopViewItem ? m_LoopViewItem->UserIntData1 : m_QuestCfgId;
    MessageMgr::Send(request);
    // The icons start right after the request is sent, without waiting for an answer. Nothing here
    // changes the row, which shows its check mark once SetItemData gets the quest in its new
    // state.
    FlyRewards();
}

// Stops at both limits, as m_RewardItems is public and may have become shorter since the row was
// filled. Missing cells are kept in the result, so callers must test each one.
std::vector<Ref<UIItemComponent>> ChapterTaskItemComponent::UsedRewardItems() const
{
    std::vector<Ref<UIItemComponent>> used;
    for (std::size_t i = 0; i < m_UsedRewards && i < m_RewardItems.size(); ++i) {
        used.push_back(m_RewardItems[i]);
    }
    return used;
}

void ChapterTaskItemComponent::FlyRewards()
{
    for (const Ref<UIItemComponent>& cell : UsedRewardItems()) {
        // Skips missing cells and those with a count of 0, which have nothing to fly.
        if (cell && cell->OwnCount() != 0) {
            FlyIcon::FlyIconMgr::I().ShowFromUI(cell->CurItemCfgId(), cell->OwnCount(), cell->GetNode()->Position());
        }
    }
}

} // namespace Q7::ScriptGame::ChapterTask
