/*
 * Declares the daily satisfaction window and its view, which binds the prefab's nodes by path; the
 * window passes those nodes to the chart and to the comment list.
 */
#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/window/UIWnd.h"

#include <vector>

namespace Q7::ScriptGame {

class UISatisfactionRecord;

struct UIWorkerDailySatisfyView : UIView
{
    UIWorkerDailySatisfyView() : UIView("Worker/Prefab/UIWorkerDailySatisfy") {}

    UIBind<Node> GoRecord{this, "Record"};
    UIBind<Node> GoComment{this, "Comment"};
    UIBind<Node> GoCommentContent{this, "Comment/Viewport/Content"};
    UIBind<Node> GoCommentItem{this, "Comment/Viewport/Content/Item", false};
    UIClick OnCloseBtnClick{this, "titleBg/CloseBtn"};
};

/// Today's satisfaction: its chart, and the comments that moved it.
class UIWorkerDailySatisfy final : public UIWndOf<UIWorkerDailySatisfyView>
{
public:
    // Used with the viewport count to compute the scroll offset, so both must match the prefab's
    // layout or the list will not stop at its last comment.
    static constexpr float CommentItemHeight = 98.0F;
    static constexpr float CommentViewportItemCount = 4.0F;

    UIWorkerDailySatisfy();

protected:
    void OnLoad() override;
    void OnRegisterEvents() override;
    void OnShown() override;

private:
    void Refresh();

    Ptr<UISatisfactionRecord> m_Record;
    // Item nodes of the comment list, handed to SetItemList again on each refresh.
    std::vector<Ref<Node>> m_Comments;
};

} // namespace Q7::ScriptGame
