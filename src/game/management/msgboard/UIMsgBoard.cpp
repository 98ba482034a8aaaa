/*
 * Shows the message board as a window with two pages, one for comments and one for favours, of
 * which one is enabled at a time. The window picks the page from its data or from a tab click, and
 * a click also asks the manager to show that page. Each page turns the shared data into a count
 * for its loop list, and the list then calls back for the item at each index it wants to draw. The
 * comments go through an extra step: they are first laid out as rows, so a list index is a row
 * index and not a comment index. Rows and comment data must therefore be replaced together, before
 * the list is told its new count.
 */
#include "game/management/msgboard/UIMsgBoard.h"

#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/time/Clock.h"
#include "core/localization/LocalizationMgr.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/management/msgboard/MsgBoardItems.h"
#include "game/management/msgboard/MsgBoardMgr.h"
#include "ui/UIHelper.h"
#include "ui/lists/ListSettings.h"
#include "ui/lists/QELLoopListViewItem.h"
#include "ui/pointer/ScrollRectFilter.h"
#include "ui/widgets/tabs/QELTab.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptGame {
namespace {

using MsgBoard::MsgBoardMgr;

// Height of the bottom part as a share of its width, with a floor below. The floor applies up to a
// width of about 856; a width of 1000 gives about 597.
constexpr float kBottomRatio = 0.5969626f;
constexpr float kBottomMinHeight = 511;

// Anchors in the parent's opposite corners with zero offsets make the page follow its parent's
// size. A missing root or rect is passed over.
void StretchOverParent(const Ref<Node>& root)
{
    if (const Ref<RectTransform> rect = root ? root->GetComponent<RectTransform>() : nullptr) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
}

/// The item takes its list's width, once the list has one.
void FitToList(const Ref<QELLoopListViewItem>& item, float width)
{
    if (width > 0) {
        item->CachedRectTransform().SetSize(0, width);
    }
}

/// A note or a separator hangs from its top left corner, across the whole list.
void HangFromTopLeft(const Ref<QELLoopListViewItem>& item, float width)
{
    item->CachedRectTransform().SetPivot({0, 1});
    FitToList(item, width);
}

} // namespace

// ---- The window

UIMsgBoard::UIMsgBoard()
{
    m_WndType = WndType::PopUp;
    RegisterContainer<WorkerMsg>("MsgPage");
    RegisterContainer<WorkerDelegation>("DelegationPage");
}

void UIMsgBoard::OnLoad()
{
    V->OnCloseBtnClick = {this, &UIMsgBoard::OnCloseClickSelf};
    V->OnreturnBtnClick = {this, &UIMsgBoard::OnCloseClickSelf};
    V->Tabs->AddTabsClickEvent({this, &UIMsgBoard::OnTabClick});
}

void UIMsgBoard::OnRefresh()
{
    const Ptr<MsgBoardData> data = GetData();
    // The pages cope with missing data, but the window cannot choose a tab without it.
    if (!data) {
        throw std::invalid_argument("the message board needs its data");
    }
    // The tab tags are the enum's numbers as text, "0" and "1". A new enum value needs a tab with
    // that tag, and OnTabClick must know it too.
    V->Tabs->TurnTabOn(Format("{0}", static_cast<int>(data->tabIndex)));
    const bool delegations = data->tabIndex == MsgBoardTabIndex::Delegation;
    EnableContainer<WorkerMsg>(!delegations);
    EnableContainer<WorkerDelegation>(delegations);
}

void UIMsgBoard::OnShown()
{
    // A hidden board's tabs have left their group, so the refresh before the show could not turn one on: the tab of
    // the page that the refresh enabled is turned on now, or the tab shown last would hide that page again.
    if (const Ptr<MsgBoardData> data = GetData()) {
        V->Tabs->TurnTabOn(Format("{0}", static_cast<int>(data->tabIndex)));
    }
}

int UIMsgBoard::GetCurTabIndex() const
{
    // The result 0 is also the tag of the comments tab, so a caller cannot tell "no tab" from
    // "comments".
    if (!V || !V->Tabs || !V->Tabs->CurTab) {
        return 0;
    }
    return ParseOr<int>(V->Tabs->CurTab->TabTag, 0);
}

void UIMsgBoard::OnTabClick(QELTab& tab, PointerData& /*data*/)
{
    // Any tag other than "1" leads to the comments. The pages are switched before the manager is
    // asked to show its data.
    if (tab.TabTag == "1") {
        EnableContainer<WorkerMsg>(false);
        EnableContainer<WorkerDelegation>(true);
        MsgBoardMgr::I().ShowWorkerDelegatePage();
    } else {
        EnableContainer<WorkerMsg>(true);
        EnableContainer<WorkerDelegation>(false);
        MsgBoardMgr::I().ShowWorkerCommentPage();
    }
}

void UIMsgBoard::OnDestroyed()
{
    if (V && V->Tabs) {
        V->Tabs->RemoveTabsClickEvent(this);
    }
}

// ---- The comments

int WorkerMsg::AgeInDays(std::int64_t timeStamp, DateTime today)
{
    // The fraction is cut off, not rounded: a comment from 30 hours before midnight is 1.25 days
    // old and gives 1, one from 6 hours before gives 0. A comment from after midnight gives a
    // negative fraction, which also becomes 0.
    return static_cast<int>(std::trunc((today - DateTime::FromUnixMilliseconds(timeStamp)).TotalDays()));
}

std::vector<CommentRow> WorkerMsg::MakeRows(const std::vector<MsgBoard::CommentMsgContentInfo>& comments,
                                            DateTime today)
{
    std::vector<CommentRow> rows;
    std::vector<int> ages;
    for (const MsgBoard::CommentMsgContentInfo& comment : comments) {
        ages.push_back(AgeInDays(comment.TimeStamp, today));
    }
    // A separator follows the last comment of its age, and each age has one.
    std::vector<int> separated;
    for (int i = static_cast<int>(comments.size()) - 1; i >= 0; --i) {
        if (ages[i] > 0 && std::ranges::count(separated, ages[i]) == 0) {
            separated.push_back(ages[i]);
        }
    }
    std::vector<int> placed;
    // Ages 2, 2, 1, 0 give the rows comment 0, comment 1, separator 2, comment 2, separator 1,
    // comment 3. Age 0 gets no separator.
    for (int i = 0; i < static_cast<int>(comments.size()); ++i) {
        rows.push_back({i, ages[i]});
        // Looks at all later comments and not just the next one, so an age that turns up again
        // further down still gets a single separator, after its last comment.
        const bool lastOfAge = std::none_of(ages.begin() + i + 1, ages.end(), [&](int age) { return age == ages[i]; });
        if (ages[i] > 0 && lastOfAge && std::ranges::count(placed, ages[i]) == 0) {
            rows.push_back({-1, ages[i]});
            placed.push_back(ages[i]);
        }
    }
    return rows;
}

void WorkerMsg::OnLoad(const Ptr<UIData>& data)
{
    StretchOverParent(Root());
    if (const Ptr<MsgBoardData> board = data.As<MsgBoardData>()) {
        m_CommentData = board->workerComments;
    }
    if (const Ref<RectTransform> bottom = V->GoBottom ? V->GoBottom->GetComponent<RectTransform>() : nullptr) {
        // Axis 1 is the height, derived here from the width the part has at load time.
        bottom->SetSize(1, std::max(bottom->Size().x * kBottomRatio, kBottomMinHeight));
    }
}

void WorkerMsg::OnRefresh(const Ptr<UIData>& data)
{
    UIContainerOf::OnRefresh(data);
    // The page may have been switched on just now: the list needs its width before it hands out items.
    Canvas::ForceUpdateAll();
    const Ptr<MsgBoardData> board = GetData();
    m_CommentData = board ? board->workerComments : nullptr;
    // Only the date of now is passed, so ages count from midnight and do not change during the
    // day.
    m_Rows =
        m_CommentData ? MakeRows(m_CommentData->WorkerCommentMsgList, Clock::Now().Date()) : std::vector<CommentRow>();
    const int count = static_cast<int>(m_Rows.size());
    V->GoEmpty->SetActive(count == 0);
    // The list is set up by the first refresh, when the rows are known. Only this first time does
    // it scroll to the newest comment; later refreshes do not ask for a scroll.
    if (!V->List->ListViewInited()) {
        V->List->InitListView(count, {this, &WorkerMsg::OnGetItemByIndex}, {this, &WorkerMsg::OnRecycle});
        ScrollToLastLater();
        return;
    }
    if (!m_CommentData) {
        V->List->SetListItemCount(0, true);
        return;
    }
    // The count alone may be unchanged while the rows differ, so the items on screen are refreshed
    // as well.
    V->List->SetListItemCount(count, false);
    V->List->RefreshAllShownItem();
}

Task<> WorkerMsg::ScrollToLastLater()
{
    co_await engine::DelayFrames(2);
    // Checked after the wait, since the view or the rows may have changed in those two frames. The
    // target is also computed only now, from the current rows.
    if (V && V->List && !m_Rows.empty()) {
        V->List->MovePanelToItemIndex(static_cast<int>(m_Rows.size()) - 1, 0);
    }
}

Ref<QELLoopListViewItem> WorkerMsg::OnGetItemByIndex(QELLoopListView& list, int index)
{
    // Guards against an index that no longer fits the current rows; the list then gets no item.
    if (index < 0 || index >= static_cast<int>(m_Rows.size()) || !m_CommentData) {
        return nullptr;
    }
    const CommentRow& row = m_Rows[index];
    // A negative comment index marks a separator, which shows the age of the comments above it.
    if (row.CommentIndex < 0) {
        const Ref<QELLoopListViewItem> item = list.NewListViewItem("seperateLine");
        if (item) {
            HangFromTopLeft(item, list.ViewPortWidth());
            UIHelper::SetText(item->GetNode(), "Text", LocalizationMgr::Format("LC_MENU_some_days_ago", row.Age));
        }
        return item;
    }
    const Ref<QELLoopListViewItem> item = list.NewListViewItem("MsgBoardItem");
    if (!item) {
        return nullptr;
    }
    HangFromTopLeft(item, list.ViewPortWidth());
    // Only comments have a controller: the separators share the list, so they cannot share its factory.
    Ptr<MsgCommentItem> comment = item->UserObjectData.As<MsgCommentItem>();
    // An item that already carries a controller keeps it, so binding happens once per item and
    // only the data changes.
    if (!comment) {
        comment = New<MsgCommentItem>();
        comment->BindWiget(item->GetNode(), &list, item);
        item->UserObjectData = comment;
    }
    // The comment list is shared with the manager. Should it have become shorter since the rows
    // were made, at() throws instead of reading past the end.
    comment->SetCommentDataInfo(m_CommentData->WorkerCommentMsgList.at(row.CommentIndex),
                                list.GetNode()->GetComponentInParent<ScrollRectFilter>());
    return item;
}

void WorkerMsg::OnRecycle(QELLoopListView& /*list*/, QELLoopListViewItem& item)
{
    // Separators have no controller, so the cast gives null and they are skipped.
    if (const Ptr<MsgCommentItem> comment = item.UserObjectData.As<MsgCommentItem>()) {
        comment->RecycleCancelLoad();
    }
}

// ---- The favours

void WorkerDelegation::OnLoad(const Ptr<UIData>& data)
{
    // The templates are only there to make items from, so they must not show up themselves.
    for (const Ref<Node>& itemTemplate : V->List->GetItemPrefabs()) {
        if (itemTemplate) {
            itemTemplate->SetActive(false);
        }
    }
    StretchOverParent(Root());
    if (const Ptr<MsgBoardData> board = data.As<MsgBoardData>()) {
        m_workerDelegationsData = board->workerDelegations;
    }
    // Starts with no items; OnRefresh sets the count and can do so without asking whether the list
    // is ready.
    V->List->InitListView(0, {this, &WorkerDelegation::OnGetItemByIndex}, {}, std::nullopt,
                          ItemContainerOf<WorkerDelegateItem>());
}

void WorkerDelegation::OnRefresh(const Ptr<UIData>& data)
{
    UIContainerOf::OnRefresh(data);
    Canvas::ForceUpdateAll();
    const Ptr<MsgBoardData> board = GetData();
    const bool none = !board || !board->workerDelegations || board->workerDelegations->WorkerDelegateList.empty();
    V->GoEmpty->SetActive(none);
    // Only missing data stops here. An empty list of favours goes on, so that the count becomes 0.
    if (!board || !board->workerDelegations) {
        return;
    }
    m_workerDelegationsData = board->workerDelegations;
    V->List->SetListItemCount(static_cast<int>(m_workerDelegationsData->WorkerDelegateList.size()), false);
    V->List->RefreshAllShownItem();
    // The flag is read but not cleared here, so each refresh that finds it set goes back to the
    // top.
    if (m_workerDelegationsData->IsScrollToFirstDelegate) {
        V->List->MovePanelToItemIndex(0, 0);
    }
}

Ref<QELLoopListViewItem> WorkerDelegation::OnGetItemByIndex(QELLoopListView& list, int index)
{
    if (index < 0 || !m_workerDelegationsData ||
        index >= static_cast<int>(m_workerDelegationsData->WorkerDelegateList.size())) {
        return nullptr;
    }
    const Ref<QELLoopListViewItem> item = list.NewListViewItem("MsgDelegationItem");
    if (!item) {
        return nullptr;
    }
    // Named anew on each fill, because the same item may have served another index before.
    item->GetNode()->Name = Format("MsgDelegationItem_{0}", index);
    FitToList(item, list.ViewPortWidth());
    if (const Ptr<WorkerDelegateItem> delegation = item->LoopListItemContainer.As<WorkerDelegateItem>()) {
        delegation->SetDelegateTaskInfo(m_workerDelegationsData->WorkerDelegateList[index]);
    }
    return item;
}

} // namespace Q7::ScriptGame
