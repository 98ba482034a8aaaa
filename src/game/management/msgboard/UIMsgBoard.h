#pragma once

#include "base/containers/OrderedMap.h"
#include "base/time/DateTime.h"
#include "game/Fwd.h"
#include "game/management/msgboard/MsgBoardTypes.h"
#include "ui/lists/QELLoopListView.h"
#include "ui/view/UIView.h"
#include "ui/widgets/tabs/QELTabGroup.h"
#include "ui/window/UIContainer.h"
#include "ui/window/UIWnd.h"

#include <vector>

namespace Q7::ScriptGame {

struct MsgBoardView : UIView
{
    MsgBoardView() : UIView("MsgBoard/Prefab/MsgBoard") {}

    UIBind<QELTabGroup> Tabs{this, "Tabs"};
    UIClick OnCloseBtnClick{this, "windowRoot/Body/titleBg/CloseBtn"};
    UIClick OnreturnBtnClick{this, "windowRoot/Body/titleBg/returnBtn"};
};

/// The message board of the mailbox: the workers' comments on one tab and their favours on the other. Only the
/// board's manager opens and refreshes it. Main thread only.
class UIMsgBoard final : public UIWndOf<MsgBoardView, MsgBoardData>
{
public:
    UIMsgBoard();

    /// The tag of the tab that is on, as a number; 0 when it is none.
    int GetCurTabIndex() const;

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void OnShown() override;
    void OnDestroyed() override;

private:
    void OnTabClick(QELTab& tab, PointerData& data);
};

/// One line of the comment list: a comment, or the separator below the comments of an age.
struct CommentRow
{
    /// The comment's index, or -1 for a separator.
    int CommentIndex = -1;
    /// Whole days.
    int Age = 0;

    bool operator==(const CommentRow&) const = default;
};

struct WorkerMsgView : UIView
{
    WorkerMsgView() : UIView("MsgBoard/Prefab/WorkerMsg") {}

    UIBind<QELLoopListView> List{this, "List"};
    UIBind<Node> GoBottom{this, "Bottom"};
    /// Says what the page will hold, while it holds nothing.
    UIBind<Node> GoEmpty{this, "Empty", false};
};

/// The comments, with a separator after those of each day before today. Main thread only.
class WorkerMsg final : public UIContainerOf<WorkerMsgView, MsgBoardData>
{
public:
    /// Whole days between a comment's time and today's midnight, towards zero.
    static int AgeInDays(std::int64_t timeStamp, DateTime today);
    /// The rows for the comments, oldest first: each comment, and after the last of each age above 0 a separator.
    static std::vector<CommentRow> MakeRows(const std::vector<MsgBoard::CommentMsgContentInfo>& comments,
                                            DateTime today);

    const std::vector<CommentRow>& Rows() const { return m_Rows; }

protected:
    void OnLoad(const Ptr<UIData>& data) override;
    void OnRefresh(const Ptr<UIData>& data) override;

private:
    Ref<QELLoopListViewItem> OnGetItemByIndex(QELLoopListView& list, int index);
    void OnRecycle(QELLoopListView& list, QELLoopListViewItem& item);
    Task<> ScrollToLastLater();

    Ptr<MsgBoard::WorkCommentMsgData> m_CommentData;
    std::vector<CommentRow> m_Rows;
};

struct WorkerDelegationView : UIView
{
    WorkerDelegationView() : UIView("MsgBoard/Prefab/WorkerDelegation") {}

    UIBind<QELLoopListView> List{this, "List"};
    /// Says what the page will hold, while it holds nothing.
    UIBind<Node> GoEmpty{this, "Empty", false};
};

/// The favours, those waiting for their reward first. Main thread only.
class WorkerDelegation final : public UIContainerOf<WorkerDelegationView, MsgBoardData>
{
protected:
    void OnLoad(const Ptr<UIData>& data) override;
    void OnRefresh(const Ptr<UIData>& data) override;

private:
    Ref<QELLoopListViewItem> OnGetItemByIndex(QELLoopListView& list, int index);

    Ptr<MsgBoard::WorkerDelegationData> m_workerDelegationsData;
};

} // namespace Q7::ScriptGame
