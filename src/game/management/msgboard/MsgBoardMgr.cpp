/*
 * Keeps the comments and favours the server reports and shows them as one bubble over the mailbox
 * and as the board window. Each notification updates the data first, then the bubble flags, and
 * then refreshes the window if it is open on the matching tab. A changed flag redraws the bubble,
 * and the most urgent flag picks its icon and click action. No bubble appears until both the scene
 * and the mailbox model are ready. The player's answers go out as requests, and the story of an
 * accepted choice favour waits for that favour's next change notification.
 */
#include "game/management/msgboard/MsgBoardMgr.h"

#include "actors/actor/QELActor.h"
#include "base/text/Format.h"
#include "config/store/RowOrNone.h"
#include "config/tables/buildings.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/scene/GameSceneMgr.h"
#include "game/city/building/BuildingEvents.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/entity/RCityEntity.h"
#include "game/guide/story/ChoiceMgr.h"
#include "game/hud/reward/FlyIconMgr.h"
#include "game/kit/widget/UnifyBubbles.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/management/msgboard/UIMsgBoard.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/city.h"
#include "protocol/messages/common.h"
#include "script/dialog/UICommonPopWnd.h"
#include "script/tips/FloatTips.h"
#include "ui/window/WndMgr.h"

#include <algorithm>

namespace Q7::ScriptGame::MsgBoard {
namespace {

using City::CityEntityMgr;
using City::RCityEntity;
using cspb::QuestState;
using cspb::WorkerDelegateInfo;

// True when the two values share a bit, so one value can carry several reasons for a bubble at
// once.
constexpr bool Has(MsgBubbleType flags, MsgBubbleType flag)
{
    return (static_cast<std::uint8_t>(flags) & static_cast<std::uint8_t>(flag)) != 0;
}

// Looked up anew for each use instead of being kept. The result may be null, which callers have to
// check.
Ptr<RCityEntity> Mailbox()
{
    return CityEntityMgr::I().OneRCityBuilding(XCfg::BuildingIDType::Mailbox);
}

// A null favour or one without a quest counts as QuestStateNone, so sorting and the search for
// waiting rewards need no null checks of their own.
QuestState StateOf(const Ptr<WorkerDelegateInfo>& delegation)
{
    return delegation && delegation->quest ? delegation->quest->state : QuestState::QuestStateNone;
}

// A favour whose config row is missing is treated as an ordinary one.
bool IsChoice(const Ptr<WorkerDelegateInfo>& delegation)
{
    const Ptr<XCfg::WorkerDelegate> row =
        delegation ? Cfg::RowOrNone<XCfg::WorkerDelegate>(delegation->cfgID) : nullptr;
    return row && row->Typ == XCfg::WorkerDelegateType::I().Choice();
}

void OpenStory(std::int64_t storyId)
{
    Choice::ChoiceMgr::I().OpenStory(storyId);
}

} // namespace

void MsgBoardMgr::Init()
{
    workCommentMsgData = New<WorkCommentMsgData>();
}

void MsgBoardMgr::DeInit()
{
    HideBubble();
    if (workCommentMsgData) {
        // The list is emptied as well as released, because BoardData hands this same object to the
        // window, which may still hold it.
        workCommentMsgData->WorkerCommentMsgList.clear();
    }
    workCommentMsgData = nullptr;
    m_workerChangeDelegates.clear();
    // The next account must neither see nor answer this one's favours.
    workerDelegationData = nullptr;
    // Reset directly and not through SetFlag, which would try to show a bubble again.
    m_currentBubbleType = MsgBubbleType::None;
}

// Unregisters first in either case, so activating twice in a row does not leave the handlers
// registered twice.
void MsgBoardMgr::SetActive(bool active)
{
    m_IsActive = active;
    MessageMgr::UnregisterMsg(this);
    EventMgr::I().UnregisterEvent(this);
    GameSceneMgr::I().UnregisterSceneLoadUnload(this);
    if (!active) {
        return;
    }
    MessageMgr::RegisterMsg(this, &MsgBoardMgr::OnWorkerCommentNtf);
    MessageMgr::RegisterMsg(this, &MsgBoardMgr::OnWorkerDelegatesDelNtf);
    MessageMgr::RegisterMsg(this, &MsgBoardMgr::OnWorkerDelegateChangeNtf);
    MessageMgr::RegisterMsg(this, &MsgBoardMgr::OnWorkerDelegatesNtf);
    EventMgr::I().RegisterEvent(this, &MsgBoardMgr::OnEntitySelect);
    EventMgr::I().RegisterEvent(this, &MsgBoardMgr::OnBuildingModelStateChange);
    GameSceneMgr::I().RegisterSceneLoadUnload({this, &MsgBoardMgr::OnSceneLoaded});
}

// ---- The bubble

void MsgBoardMgr::ShowBubble()
{
    // Flags may change before the city is ready. They are kept, and the scene and mailbox handlers
    // call this again once their part is done.
    if (!m_IsEntityLoadedReady || !m_IsSceneLoaded) {
        return;
    }
    HideBubble();
    const MsgBubbleType flags = m_currentBubbleType;
    // The order of the tests is the priority: a waiting reward, the favour in hand, listed
    // favours, unread comments. With favours listed and comments unread, only the favour bubble
    // shows. With no flag set, the bubble closed above stays closed.
    if (Has(flags, MsgBubbleType::GetRewardWorkerDelegation)) {
        OpenBubble(bubbleTypeID_GetRewardDelegate, {this, &MsgBoardMgr::RequestGetWorkerDelegationReward});
    } else if (Has(flags, MsgBubbleType::ProcessWorkDelegation)) {
        OpenBubble(bubbleTypeID_ProcessDelegate, {this, &MsgBoardMgr::RequestCurrentWorkerDelegate});
    } else if (Has(flags, MsgBubbleType::ExistWorkDelegation)) {
        OpenBubble(bubbleTypeID_HasDelegate, {this, &MsgBoardMgr::ShowWorkerDelegatePage});
    } else if (Has(flags, MsgBubbleType::AddWorkComment)) {
        OpenBubble(bubbleTypeID_AddComment, {this, &MsgBoardMgr::ShowWorkerCommentPage});
    }
}

void MsgBoardMgr::OpenBubble(std::int32_t bubbleRow, Action<> onClick)
{
    const Ptr<RCityEntity> mailbox = Mailbox();
    if (!mailbox || !mailbox->Actor) {
        return;
    }
    // Only one id is kept. Overwriting it while a bubble is open would leave that bubble with
    // nothing here able to close it.
    HideBubble();
    const Ptr<UnifyIconBubble::Para> para = New<UnifyIconBubble::Para>();
    para->ClickAction = std::move(onClick);
    XCfg::BuildingBubble::Container& bubbles = XCfg::BuildingBubble::I();
    // A bubble row missing from the config gives icon key 0, and the bubble still opens.
    para->Icon = bubbles.Contains(bubbleRow) ? bubbles.Get(bubbleRow)->Displaykey : 0;
    // Raised by the mailbox's height: an actor at y 2 with height 3 puts the bubble at y 5.
    const Vector3 position = mailbox->Actor->GetPosition() + Vector3(0, static_cast<float>(mailbox->Height()), 0);
    m_BubbleId = UnifyWidgetMgr::I().Open<UnifyIconBubble>(position, "", para, WidgetCategory::City);
}

// Id 0 means that no bubble is open, so calling this repeatedly does nothing more.
void MsgBoardMgr::HideBubble()
{
    if (m_BubbleId != 0) {
        UnifyWidgetMgr::I().Close(m_BubbleId);
        m_BubbleId = 0;
    }
}

void MsgBoardMgr::SetFlag(MsgBubbleType flag, bool set)
{
    const auto bits = static_cast<std::uint8_t>(m_currentBubbleType);
    const auto mask = static_cast<std::uint8_t>(flag);
    // With bits 1 and mask 4, setting gives 5, and clearing 5 gives 1 again. Setting 4 on 5
    // changes nothing, so the bubble is not reopened.
    const auto next = static_cast<MsgBubbleType>(set ? bits | mask : bits & ~mask);
    if (next != m_currentBubbleType) {
        m_currentBubbleType = next;
        ShowBubble();
    }
}

void MsgBoardMgr::UpdateCommentFlag()
{
    if (workCommentMsgData) {
        SetFlag(MsgBubbleType::AddWorkComment, workCommentMsgData->IsRedPoint);
    }
}

// Needs the list and CurDelegate to be up to date. Each flag that changes redraws the bubble, and
// the last redraw counts: when a first running favour arrives, the "has favours" bubble opens and
// is then replaced by the "in progress" one.
void MsgBoardMgr::UpdateDelegationFlags()
{
    if (!workerDelegationData) {
        return;
    }
    const std::vector<Ptr<WorkerDelegateInfo>>& list = workerDelegationData->WorkerDelegateList;
    SetFlag(MsgBubbleType::ExistWorkDelegation, !list.empty());
    SetFlag(MsgBubbleType::ProcessWorkDelegation, workerDelegationData->CurDelegate != nullptr);
    SetFlag(MsgBubbleType::GetRewardWorkerDelegation, std::ranges::any_of(list, [](const auto& delegation) {
                return StateOf(delegation) == QuestState::QuestStateNotReward;
            }));
}

// The bubble goes away while the mailbox is selected and comes back when the selection ends. Other
// entities are ignored.
void MsgBoardMgr::OnEntitySelect(const City::Event::TEventCityEntitySelet& event)
{
    const Ptr<RCityEntity> mailbox = Mailbox();
    // The event refers to the entity through its ICityEntityEvent base, so the mailbox is
    // converted to that base before the pointers are compared.
    if (!mailbox || event.Entity != static_cast<City::ICityEntityEvent*>(mailbox.Get())) {
        return;
    }
    if (event.IsSelect) {
        HideBubble();
    } else {
        ShowBubble();
    }
}

void MsgBoardMgr::OnBuildingModelStateChange(const City::Event::TEventBuildingModelCompStateChange& event)
{
    const Ptr<RCityEntity> mailbox = Mailbox();
    if (!mailbox || event.Entity != mailbox || !mailbox->L) {
        return;
    }
    // The Normal state counts only once the scene has loaded; before that the event leaves the
    // bubble waiting.
    if (mailbox->L->State == City::CityEntityState::Normal && m_IsSceneLoaded) {
        m_IsEntityLoadedReady = true;
        ShowBubble();
    }
}

void MsgBoardMgr::OnSceneLoaded(const std::string& sceneName, const std::string& additiveScene)
{
    // Additive scenes and scenes other than the current one do not count as the city being loaded.
    if (sceneName == GameSceneMgr::I().CurrentScene() && additiveScene.empty()) {
        m_IsSceneLoaded = true;
        ShowBubble();
    }
}

// ---- The board window

bool MsgBoardMgr::IsBoardOpenOn(MsgBoardTabIndex tab) const
{
    // Lets notifications refresh a tab the player is looking at without opening the window or
    // switching tabs on their own.
    const Ptr<UIMsgBoard> board = WndMgr::Get<UIMsgBoard>();
    return board && board->IsActive() && board->GetCurTabIndex() == static_cast<int>(tab);
}

// Carries the data of both tabs, whichever one is to be shown. The pointers are shared, not deep
// copies, and the favours are null until the first list arrives.
Ptr<MsgBoardData> MsgBoardMgr::BoardData(MsgBoardTabIndex tab) const
{
    const Ptr<MsgBoardData> data = New<MsgBoardData>();
    data->tabIndex = tab;
    data->workerComments = workCommentMsgData;
    data->workerDelegations = workerDelegationData;
    return data;
}

void MsgBoardMgr::OpenMsgBoard(const Ptr<MsgBoardData>& data)
{
    // A window that exists but is not active goes through Show, just like a missing one.
    if (const Ptr<UIMsgBoard> board = WndMgr::Get<UIMsgBoard>(); board && board->IsActive()) {
        board->SetInitData(data);
        board->Refresh();
        return;
    }
    WndMgr::Show<UIMsgBoard>(data);
}

// ---- Comments

void MsgBoardMgr::OnWorkerCommentNtf(const cspb::WorkerCommentNtf& ntf)
{
    // DeInit drops the data, so it is created again if needed.
    if (!workCommentMsgData) {
        workCommentMsgData = New<WorkCommentMsgData>();
    }
    // The notification holds the whole list, so it replaces the old one instead of adding to it.
    workCommentMsgData->WorkerCommentMsgList.clear();
    workCommentMsgData->IsRedPoint = ntf.hasUnRead;
    for (const Ptr<cspb::WorkerCommentInfo>& comment : ntf.comments) {
        CommentMsgContentInfo& info = workCommentMsgData->WorkerCommentMsgList.emplace_back();
        info.TimeStamp = comment->recordTs;
        info.CommentCfgId = comment->commentCfgID;
        // A comment without worker info stays in the list, with the worker ids left at their
        // defaults.
        if (comment->cfgInfo) {
            info.workerInfo = {comment->cfgInfo->cfgID, comment->cfgInfo->imageCfgID, comment->cfgInfo->nameCfgID};
        }
    }
    UpdateCommentFlag();
    EventMgr::I().FireEvent(this, TEventMsgBoardRefresh{});
    // Showing the page also marks the comments read, so unread comments arriving while the tab is
    // open are acknowledged right away and their flag is cleared again.
    if (IsBoardOpenOn(MsgBoardTabIndex::Msg)) {
        ShowWorkerCommentPage();
    }
}

void MsgBoardMgr::ShowWorkerCommentPage()
{
    // Missing data is logged, yet the window still opens; only marking as read is left out.
    if (!workCommentMsgData) {
        D::Error("-------------workCommentMsgData is null");
    }
    OpenMsgBoard(BoardData(MsgBoardTabIndex::Msg));
    if (workCommentMsgData) {
        ReadWorkerComment();
    }
}

void MsgBoardMgr::ReadWorkerComment()
{
    // The request goes out only while something is unread, so opening the page again sends
    // nothing.
    if (!workCommentMsgData || !workCommentMsgData->IsRedPoint) {
        return;
    }
    MessageMgr::Send(cspb::ReadWorkerCommentReq());
    // Cleared locally, which also takes the comment flag away and lets the bubble fall back to the
    // next reason, if there is one.
    workCommentMsgData->IsRedPoint = false;
    UpdateCommentFlag();
}

// ---- Favours

void MsgBoardMgr::SortWorkerDelegation()
{
    // The highest state value comes first, and the stable sort keeps the order of favours in the
    // same state. The callers make sure that workerDelegationData exists.
    std::ranges::stable_sort(workerDelegationData->WorkerDelegateList, [](const auto& a, const auto& b) {
        return static_cast<int>(StateOf(a)) > static_cast<int>(StateOf(b));
    });
}

void MsgBoardMgr::OnWorkerDelegatesNtf(const cspb::WorkerDelegatesNtf& ntf)
{
    if (!workerDelegationData) {
        workerDelegationData = New<WorkerDelegationData>();
    }
    workerDelegationData->CurDelegate = ntf.curDelegate;
    workerDelegationData->WorkerDelegateList = ntf.delegates;
    std::vector<Ptr<WorkerDelegateInfo>>& list = workerDelegationData->WorkerDelegateList;
    // The favour in hand may be absent from the server's list, and the page shows only the list.
    // With 4 and 5 listed and 7 in hand, the list becomes 7, 4, 5; the sort then keeps 7 ahead of
    // others in the same state.
    if (ntf.curDelegate && std::ranges::none_of(list, [&](const auto& d) { return d->id == ntf.curDelegate->id; })) {
        list.insert(list.begin(), ntf.curDelegate);
    }
    SortWorkerDelegation();
    UpdateDelegationFlags();
    if (IsBoardOpenOn(MsgBoardTabIndex::Delegation)) {
        ShowWorkerDelegatePage();
    }
}

void MsgBoardMgr::OnWorkerDelegatesDelNtf(const cspb::WorkerDelegatesDelNtf& ntf)
{
    if (!workerDelegationData) {
        return;
    }
    // Matches by id and not by pointer, since the message names the removed favours only by their
    // ids.
    const auto listed = [&](const Ptr<WorkerDelegateInfo>& d) { return std::ranges::count(ntf.ids, d->id) > 0; };
    // The favour in hand is held separately from the list, so it has to be dropped separately,
    // before the flags are worked out.
    if (workerDelegationData->CurDelegate && listed(workerDelegationData->CurDelegate)) {
        workerDelegationData->CurDelegate = nullptr;
    }
    std::erase_if(workerDelegationData->WorkerDelegateList, listed);
    SortWorkerDelegation();
    UpdateDelegationFlags();
    workerDelegationData->IsScrollToFirstDelegate = false;
    if (IsBoardOpenOn(MsgBoardTabIndex::Delegation)) {
        // Opens the board directly, because ShowWorkerDelegatePage would work out
        // IsScrollToFirstDelegate again and could undo the false set above.
        OpenMsgBoard(BoardData(MsgBoardTabIndex::Delegation));
    }
}

void MsgBoardMgr::OnWorkerDelegateChangeNtf(const cspb::WorkerDelegateChangeNtf& ntf)
{
    const Ptr<WorkerDelegateInfo>& changed = ntf.delegate;
    if (!changed) {
        return;
    }
    // The reaction is copied and its entry erased before the call. It therefore runs once, and it
    // may register a new reaction for the same id without that being erased afterwards. It runs
    // even when no favour list has arrived yet.
    if (const auto found = m_workerChangeDelegates.find(changed->id); found != m_workerChangeDelegates.end()) {
        const Action<const Ptr<WorkerDelegateInfo>&> reaction = found->second;
        m_workerChangeDelegates.erase(found);
        reaction(changed);
    }
    if (!workerDelegationData) {
        return;
    }
    std::vector<Ptr<WorkerDelegateInfo>>& list = workerDelegationData->WorkerDelegateList;
    // Only a favour already listed is replaced; an unknown id is not added to the list.
    const auto found = std::ranges::find_if(list, [&](const auto& d) { return d->id == changed->id; });
    std::size_t position = 0;
    if (found != list.end()) {
        position = static_cast<std::size_t>(found - list.begin());
        *found = changed;
        // CurDelegate follows the new state: a favour waiting for its reward is no longer in hand,
        // and a running one becomes the one in hand. This must precede UpdateDelegationFlags,
        // which reads CurDelegate.
        switch (StateOf(changed)) {
        case QuestState::QuestStateNotReward:
            workerDelegationData->CurDelegate = nullptr;
            position = 0;
            break;
        case QuestState::QuestStateTracing:
            workerDelegationData->CurDelegate = changed;
            break;
        default:
            position = 0;
            break;
        }
    }
    SortWorkerDelegation();
    UpdateDelegationFlags();
    workerDelegationData->IsScrollToFirstDelegate = position != 0;
    if (IsBoardOpenOn(MsgBoardTabIndex::Delegation)) {
        ShowWorkerDelegatePage();
    }
}

void MsgBoardMgr::ShowWorkerDelegatePage()
{
    if (!workerDelegationData) {
        return;
    }
    // Compares the combined flags, not a single one: 3 does not pass, 5 does. The flags must be up
    // to date before this call, as they are when the notification handlers make it.
    workerDelegationData->IsScrollToFirstDelegate = static_cast<std::uint8_t>(m_currentBubbleType) > 3;
    OpenMsgBoard(BoardData(MsgBoardTabIndex::Delegation));
}

// Holds one callback per favour, so a second registration for the same id replaces the first. It
// stays until that favour changes or DeInit clears the map.
void MsgBoardMgr::RegistWorkerDelegateChange(std::int64_t delegateId, Action<const Ptr<WorkerDelegateInfo>&> callback)
{
    m_workerChangeDelegates[delegateId] = std::move(callback);
}

// For a choice favour a one-time reaction is left as well. The story id is read from the favour
// the server sends back, so the story opens only when that change arrives.
void MsgBoardMgr::SendAccept(std::int64_t delegateId, bool isChoice, bool nameMissingStory)
{
    cspb::AcceptWorkerDelegateReq request;
    request.id = delegateId;
    MessageMgr::Send(request);
    if (isChoice) {
        // Only a favour taken in place of another names a missing story itself; the story manager always does.
        RegistWorkerDelegateChange(delegateId, {this, [nameMissingStory](const Ptr<WorkerDelegateInfo>& delegation) {
                                                    if (nameMissingStory && delegation->storyID < 1) {
                                                        D::Error("delegate id:{0} cfgId:{1} the story with id:{2} not "
                                                                 "exist.Please check from server.",
                                                                 delegation->id, delegation->cfgID,
                                                                 delegation->storyID);
                                                    }
                                                    OpenStory(delegation->storyID);
                                                }});
    }
}

void MsgBoardMgr::AcceptWorkerDelegate(std::int64_t delegateId, Action<bool> onAcceptDelegate, bool isChoice)
{
    if (workerDelegationData && workerDelegationData->CurDelegate) {
        // The answer comes after this method has returned, so the lambda keeps its own copies of
        // the id and the callback.
        UICommonPopWnd::ShowTwoBtnDialog(
            "LC_MENU_ensure_window_title", "LC_TIP_delegate_ensure_tip", "LC_MENU_btn_cancel", "LC_MENU_btn_confirm",
            {this, [this, delegateId, onAcceptDelegate, isChoice](int button, const UICommonParamData&) {
                 // Button 1 is the confirm button, second after cancel. Any other answer sends
                 // nothing and reports false.
                 const bool accepted = button == 1;
                 if (accepted) {
                     SendAccept(delegateId, isChoice, true);
                 }
                 onAcceptDelegate(accepted);
             }});
        return;
    }
    // With no favour in hand nothing is asked: the request goes out and the callback hears true
    // before any reply from the server.
    SendAccept(delegateId, isChoice, false);
    onAcceptDelegate(true);
}

// A running choice favour opens its story, or reports a bad story id, and the board stays closed.
// A running ordinary one shows a tip and then the favours page. With none running, only the page
// is shown.
void MsgBoardMgr::RequestCurrentWorkerDelegate()
{
    const Ptr<WorkerDelegateInfo> current = workerDelegationData ? workerDelegationData->CurDelegate : nullptr;
    if (current && StateOf(current) == QuestState::QuestStateTracing) {
        if (IsChoice(current)) {
            if (current->storyID > 0) {
                OpenStory(current->storyID);
            } else {
                const std::string text =
                    Format("委托id:{0} storyId：{1}错误，请服务器查询...", current->id, current->storyID);
                D::Error("{0}", text);
                FloatTips::I().FloatMsg(text);
            }
            return;
        }
        FloatTips::I().FloatMsg(QEL::LocalizationMgr::Get("LC_MENU_no_shortcut"));
    }
    ShowWorkerDelegatePage();
}

void MsgBoardMgr::RequestGetWorkerDelegationReward()
{
    // The data may have changed since the bubble was opened, so the list is checked again at the
    // click.
    if (!workerDelegationData || workerDelegationData->WorkerDelegateList.empty()) {
        return;
    }
    const std::vector<Ptr<WorkerDelegateInfo>>& list = workerDelegationData->WorkerDelegateList;
    const auto done = std::ranges::find_if(
        list, [](const auto& delegation) { return StateOf(delegation) == QuestState::QuestStateNotReward; });
    if (done == list.end()) {
        return;
    }
    cspb::AcceptWorkerDelegateRewardsReq request;
    request.id = (*done)->id;
    // The icons fly without waiting for the reply. List and flags stay as they are until the
    // server's notifications change them.
    MessageMgr::Send(request);
    FlyRewards(*done);
}

void MsgBoardMgr::FlyRewards(const Ptr<WorkerDelegateInfo>& delegation)
{
    // The icons start at the mailbox in the scene, because no reward cells need be on screen here.
    // Without a mailbox they are left out, though the caller has already sent the request.
    const Ptr<RCityEntity> mailbox = Mailbox();
    if (!mailbox || !mailbox->Actor) {
        D::Error("Mailbox is not exist,please check mailBox is builded?");
        return;
    }
    for (const Ptr<cspb::IDVal>& reward : delegation->successRewards) {
        // Rewards with an amount of 0 get no icon.
        if (reward->val != 0) {
            // A new object is handed over, so the flying icon does not share the favour's own
            // reward entry.
            const Ptr<cspb::IDVal> item = New<cspb::IDVal>();
            item->id = reward->id;
            item->val = reward->val;
            FlyIcon::FlyIconMgr::I().ShowFromScene(item, mailbox->Actor->GetPosition());
        }
    }
}

} // namespace Q7::ScriptGame::MsgBoard
