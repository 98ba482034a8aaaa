/*
 * Fills the rows of the message board's two lists, comments and favours, and answers their
 * buttons. Rows are recycled, so filling one cancels the image loads of its previous content and
 * takes a fresh token, which keeps an old picture from landing on new content. A favour is filled
 * in order: head and text, reward cells, then the button, whose look and handler follow the
 * quest's state. The tap handlers work on the delegation stored in that last step. They hand over
 * to the board manager, the detail window or the story manager, or send the reward request
 * themselves.
 */
#include "game/management/msgboard/MsgBoardItems.h"

#include "config/store/RowOrNone.h"
#include "config/tables/workers.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/guide/story/ChoiceMgr.h"
#include "game/hud/reward/FlyIconMgr.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/kit/helpers/UIHelperEx.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/management/msgboard/MsgBoardMgr.h"
#include "game/management/msgboard/MsgDelegationDetail.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/city.h"
#include "protocol/messages/common.h"
#include "script/dialog/UICommonPopWnd.h"
#include "script/tips/FloatTips.h"
#include "ui/UIHelper.h"
#include "ui/lists/QELLoopListViewItem.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/window/WndMgr.h"

#include <algorithm>

namespace Q7::ScriptGame {
namespace {

using cspb::QuestState;
using MsgBoard::MsgBoardMgr;

/// The item's margins above and below the text.
constexpr float kCommentPadding = 20;
// The item never gets lower than this, even for a short or empty text.
constexpr float kCommentMinHeight = 160;

// Skips an image the prefab does not bind. The row's token goes with the load, so that recycling
// the row can cancel it.
void StartLoad(const Ref<QELImage>& image, int displayKey, const CancellationToken& token)
{
    if (image) {
        UIHelper::SetImage(image, displayKey, token);
    }
}

} // namespace

// ---- A comment

void MsgCommentItem::OnLoad(const Ref<QELLoopListView>& /*list*/, const Ref<QELLoopListViewItem>& item)
{
    // Kept for SetCommentDataInfo, which resizes the list item to fit the text and skips that step
    // while there is none.
    m_Item = item;
    V->OnJumpBtnClick = {this, &MsgCommentItem::OpenJump};
}

// Only cancels. The next SetCommentDataInfo creates the source for the new loads.
void MsgCommentItem::RecycleCancelLoad()
{
    m_cts.Cancel();
}

// Without a comment it returns at once and leaves the item as it was.
void MsgCommentItem::SetCommentDataInfo(const std::optional<MsgBoard::CommentMsgContentInfo>& comment,
                                        const Ref<ScrollRectFilter>& filter)
{
    if (!comment) {
        return;
    }
    // The old source is cancelled before it is replaced; afterwards nothing here could reach the
    // loads started under its token.
    m_cts.Cancel();
    m_cts = CancellationSource();
    const Ptr<XCfg::WorkerComment> row = ConfigUtil::GetWorkerCommentRow(comment->CommentCfgId);
    const Ptr<XCfg::Worker> worker = Cfg::RowOrNone<XCfg::Worker>(comment->workerInfo.WorkerCfgId);
    // A missing worker row costs only the quality frame. Icon and name have their own ids in the
    // comment and are set regardless.
    if (!worker) {
        D::Error("MsgBoard MsgCommentItem Worker id:{0} not exist.", comment->workerInfo.WorkerCfgId);
    } else if (V->Quality) {
        UIHelperEx::SetQuality(V->Quality, worker->Quality, true, false);
    }
    if (V->HeadIcon) {
        UIHelperEx::SetWorkIcon(V->HeadIcon, comment->workerInfo.WorkerIconCfgId);
    }
    if (V->WorkerName) {
        UIHelperEx::SetWorkName(V->WorkerName, comment->workerInfo.WorkerNameCfgId);
    }
    // Without a row the text is set to empty, so a recycled item does not keep the words of its
    // last comment.
    if (V->CommentText) {
        V->CommentText->SetText(row ? I18nUtils::ToLocalization(row->Content, row) : std::string());
    }
    // A missing row counts as negative: the item gets the complaint pictures, and the jump button
    // below is shown.
    const bool positive = row && row->PlusOrMinus;
    StartLoad(V->KindBg, positive ? kPositiveBg : kNegativeBg, m_cts.Token());
    StartLoad(V->KindImage, positive ? kPositiveImage : kNegativeImage, m_cts.Token());

    // The button hands the drags that begin on it to the list.
    V->GoJumpBtn->SetActive(!positive);
    if (const Ref<EventTriggerListener> jump = V->GoJumpBtn->GetComponent<EventTriggerListener>(); jump && filter) {
        jump->SRFilter = filter;
    }
    // Has to come after SetText above, because the preferred height is that of the text now set.
    if (m_Item && V->CommentText) {
        // The text gets the lines it needs, and the item grows with it.
        const float text = V->CommentText->PreferredHeight();
        V->CommentText->GetNode()->GetComponent<RectTransform>()->SetSize(1, text);
        // A text 100 high gives 100 + 20 = 120, so the item takes the minimum of 160; a text 200
        // high gives 220.
        m_Item->CachedRectTransform().SetSize(1, std::max(text + kCommentPadding, kCommentMinHeight));
    }
}

void MsgCommentItem::OpenJump()
{
    UICommonPopWnd::ShowOneBtnDialog("提示", "跳转系统等待开发！", "确定", {});
}

// ---- A favour

void WorkerDelegateItem::RecycleCancelLoad()
{
    m_cts.Cancel();
}

// A null delegation only cancels the running loads; the row's content and the stored delegation
// stay as they are. Otherwise each part is filled if its data and its view node exist.
void WorkerDelegateItem::SetDelegateTaskInfo(const Ptr<cspb::WorkerDelegateInfo>& delegation)
{
    m_cts.Cancel();
    m_cts = CancellationSource();
    if (!delegation) {
        return;
    }
    const Ptr<cspb::WorkerCfgInfo>& asker = delegation->workerCfgInfo;
    const Ptr<XCfg::Worker> worker = asker ? Cfg::RowOrNone<XCfg::Worker>(asker->cfgID) : nullptr;
    const std::int32_t taskId = delegation->quest ? delegation->quest->cfgID : 0;
    const Ptr<XCfg::WorkerDelegate> task = Cfg::RowOrNone<XCfg::WorkerDelegate>(taskId);
    if (worker && V->Quality) {
        UIHelperEx::SetQuality(V->Quality, worker->Quality, true, false);
    }
    if (asker && V->HeadIcon) {
        UIHelperEx::SetWorkIcon(V->HeadIcon, asker->imageCfgID);
    }

    std::string text;
    const QuestState state = delegation->quest ? delegation->quest->state : QuestState::QuestStateNone;
    const std::int64_t count = task ? task->Count : 0;
    const std::int64_t done = delegation->quest ? delegation->quest->cnt : 0;
    // Progress stands before the task's name, green when the reward waits and grey while the
    // favour runs. With 2 of 5 done a running favour reads "(2/5)" and then the name; in the other
    // states the name stands alone.
    if (state == QuestState::QuestStateNotReward) {
        text = Format("<color=#3bff00> (<b>{0}/{1}</b>) </color>", done, count);
    } else if (state == QuestState::QuestStateTracing) {
        text = Format("<color=#d6d6d6> (<b>{0}/{1}</b>) </color>", done, count);
    }
    if (task) {
        text += I18nUtils::ToLocalization(task->Name, task);
    }
    V->TaskText->SetText(text);

    if (V->GoRewards) {
        SetDelegateRewardsInfo(delegation);
    }
    if (V->GoHandleBtn) {
        SetItemHandleBtn(delegation);
    }
}

// Cells are found by name, reward0 to reward3, and a cell missing from the prefab is skipped. With
// two rewards the first two cells are shown and the others hidden; a fifth reward would have no
// cell.
void WorkerDelegateItem::SetDelegateRewardsInfo(const Ptr<cspb::WorkerDelegateInfo>& delegation)
{
    // Collect flies icons from these cells, so those of the row's last favour must not remain in
    // the list.
    m_RewardsItems.clear();
    for (int i = 0; i < kRewardCells; ++i) {
        const Ref<Node> cell = UIHelper::GetChild(V->GoRewards, Format("reward{0}", i));
        if (!cell) {
            continue;
        }
        const bool shown = i < static_cast<int>(delegation->successRewards.size());
        cell->SetActive(shown);
        if (!shown) {
            continue;
        }
        const Ptr<cspb::IDVal>& reward = delegation->successRewards[i];
        if (const Ref<UIItemComponent> item = cell->GetComponent<UIItemComponent>()) {
            item->SetItem(reward->id, reward->val);
            m_RewardsItems.push_back(item);
        }
    }
}

// Stores the delegation for the tap handlers and for Delegation(), then sets the button up for the
// quest's state.
void WorkerDelegateItem::SetItemHandleBtn(const Ptr<cspb::WorkerDelegateInfo>& delegation)
{
    m_DelegationData = delegation;
    // The sprite is taken once, on the first call, before any reward background can replace it. A
    // separate flag records this because the sprite itself may be null.
    if (!m_HasDefaultItemBg && V->ItemBg) {
        m_DefaultItemBg = V->ItemBg->GetSprite();
        m_HasDefaultItemBg = true;
    }
    // A recycled item shows its own background again, unless the new favour waits for its reward.
    if (V->ItemBg) {
        V->ItemBg->SetSprite(m_DefaultItemBg);
    }
    const Ref<EventTriggerListener> listener = V->GoHandleBtn->GetComponent<EventTriggerListener>();
    // The row's last favour may have left a handler for another state, so it goes before a new one
    // is added.
    if (listener) {
        listener->RemoveListener(EventTriggerType::Click);
    }
    // A favour without a quest counts as not yet accepted and offers the accept button.
    const QuestState state = delegation->quest ? delegation->quest->state : QuestState::QuestStateNone;
    // Stays empty for states without an action, and that emptiness is what hides the button
    // further down.
    PointerHandler tap;
    switch (state) {
    case QuestState::QuestStateNone:
        V->HandleBtnText->SetText(LocalizationMgr::Get("LC_MENU_button_quest_entrust_accept"));
        UIHelper::SetImage(V->HandleBtnBg, m_Delegate_Goto_DisplayKey, m_cts.Token());
        tap = {this, &WorkerDelegateItem::Accept};
        break;
    case QuestState::QuestStateTracing:
        V->HandleBtnText->SetText(LocalizationMgr::Get("LC_MENU_button_goto"));
        UIHelper::SetImage(V->HandleBtnBg, m_Delegate_Goto_DisplayKey, m_cts.Token());
        tap = {this, &WorkerDelegateItem::GoTo};
        break;
    case QuestState::QuestStateNotReward:
        V->HandleBtnText->SetText(LocalizationMgr::Get("LC_MENU_button_get"));
        UIHelper::SetImage(V->HandleBtnBg, m_Delegate_GetReward_DisplayKey, m_cts.Token());
        // Loaded under the row's token, so reusing the row cancels it before it can cover the
        // restored background.
        UIHelper::SetImage(V->ItemBg, m_Delegate_GetReward_Bg_DisplayKey, m_cts.Token());
        tap = {this, &WorkerDelegateItem::Collect};
        break;
    default:
        break;
    }
    V->GoHandleBtn->SetActive(static_cast<bool>(tap));
    if (listener && tap) {
        listener->AddListener(EventTriggerType::Click, tap);
    }
}

// A choice favour is requested straight from the list. Any other, including one whose row is
// missing, opens the detail window with the delegation instead.
void WorkerDelegateItem::Accept()
{
    if (!m_DelegationData) {
        return;
    }
    const Ptr<XCfg::WorkerDelegate> row = Cfg::RowOrNone<XCfg::WorkerDelegate>(m_DelegationData->cfgID);
    if (row && row->Typ == XCfg::WorkerDelegateType::I().Choice()) {
        MsgBoardMgr::I().AcceptWorkerDelegate(m_DelegationData->id, {}, true);
        return;
    }
    const Ptr<DelegationDetailData> data = New<DelegationDetailData>();
    data->workerDelegateInfo = m_DelegationData;
    WndMgr::Show<MsgDelegationDetail>(data);
}

// Only a choice favour leads somewhere: its story, which needs an id above 0. The rest get a
// floating tip.
void WorkerDelegateItem::GoTo()
{
    if (!m_DelegationData) {
        return;
    }
    const Ptr<XCfg::WorkerDelegate> row = Cfg::RowOrNone<XCfg::WorkerDelegate>(m_DelegationData->cfgID);
    if (!row || row->Typ != XCfg::WorkerDelegateType::I().Choice()) {
        FloatTips::I().FloatMsg(LocalizationMgr::Get("LC_MENU_no_shortcut"));
    } else if (m_DelegationData->storyID > 0) {
        Choice::ChoiceMgr::I().OpenStory(m_DelegationData->storyID);
    } else {
        FloatTips::I().FloatMsg(
            Format("委托id:{0} 抉择id:{1}找不到，请找服务器确认...", m_DelegationData->id, m_DelegationData->storyID));
    }
}

// Sends the request and flies the icons at once, without waiting for the answer. The row itself is
// not changed here.
void WorkerDelegateItem::Collect()
{
    if (!m_DelegationData) {
        return;
    }
    cspb::AcceptWorkerDelegateRewardsReq request;
    request.id = m_DelegationData->id;
    MessageMgr::Send(request);
    // The icons start from the cells on screen, so only rewards that got a cell fly; cells with an
    // amount of 0 are passed over.
    for (const Ref<UIItemComponent>& cell : m_RewardsItems) {
        if (cell && cell->OwnCount() != 0) {
            FlyIcon::FlyIconMgr::I().ShowFromUI(cell->CurItemCfgId(), cell->OwnCount(), cell->GetNode()->Position());
        }
    }
}

} // namespace Q7::ScriptGame
