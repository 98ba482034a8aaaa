#pragma once

#include "engine/tasks/Cancellation.h"
#include "game/Fwd.h"
#include "game/management/msgboard/MsgBoardTypes.h"
#include "ui/view/UILoopListItemContainer.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"

#include <optional>
#include <vector>

namespace QEL {
class ScrollRectFilter;
} // namespace QEL

namespace engine {
class Sprite;
} // namespace engine

namespace Q7::ScriptGame {

class UIItemComponent;

struct MsgBoardItemView : UILoopListItemWidget
{
    MsgBoardItemView() : UILoopListItemWidget("MsgBoard/Prefab/MsgBoardItem") {}

    UIBind<QELImage> Quality{this, "Head/Quality"};
    UIBind<QELImage> HeadIcon{this, "Head/HeadIcon"};
    UIBind<QELText> WorkerName{this, "Head/Name/WorkerName"};
    UIBind<QELText> CommentText{this, "Texts/CommentText"};
    UIBind<QELImage> KindBg{this, "KindBg"};
    UIBind<QELImage> KindImage{this, "KindBg/KindImage"};
    UIBind<Node> GoJumpBtn{this, "JumpBtn"};
    UIClick OnJumpBtnClick{this, "JumpBtn"};
};

/// One comment of the board: who wrote it, what it says, and whether it is praise or a complaint. Main thread only.
class MsgCommentItem final : public UILoopListItemContainerOf<MsgBoardItemView>
{
public:
    static constexpr int kPositiveBg = 1511000236;
    static constexpr int kNegativeBg = 1511000237;
    static constexpr int kPositiveImage = 1511000226;
    static constexpr int kNegativeImage = 1511000227;

    void SetCommentDataInfo(const std::optional<MsgBoard::CommentMsgContentInfo>& comment,
                            const Ref<ScrollRectFilter>& filter);
    void RecycleCancelLoad();

    void OnLoad(const Ref<QELLoopListView>& list, const Ref<QELLoopListViewItem>& item) override;
    void OnRecyle(const Ref<QELLoopListViewItem>& /*item*/) override { RecycleCancelLoad(); }

private:
    void OpenJump();

    CancellationSource m_cts;
    Ref<QELLoopListViewItem> m_Item;
};

struct WorkerDelegateItemView : UILoopListItemWidget
{
    WorkerDelegateItemView() : UILoopListItemWidget("MsgBoard/Prefab/MsgDelegationItem") {}

    UIBind<QELImage> ItemBg{this, ""};
    UIBind<QELImage> Quality{this, "Head/Quality"};
    UIBind<QELImage> HeadIcon{this, "Head/HeadIcon"};
    UIBind<QELText> TaskText{this, "Body/TaskText"};
    UIBind<Node> GoRewards{this, "Body/Rewards"};
    UIBind<Node> GoHandleBtn{this, "HandleBtn"};
    UIBind<QELImage> HandleBtnBg{this, "HandleBtn"};
    UIBind<QELText> HandleBtnText{this, "HandleBtn/Label"};
};

/// One favour of the board: who asks, what and how far it got, its rewards, and the button for its state. Main thread
/// only.
class WorkerDelegateItem final : public UILoopListItemContainerOf<WorkerDelegateItemView>
{
public:
    static constexpr int m_Delegate_GetReward_DisplayKey = 1511000238;
    static constexpr int m_Delegate_Goto_DisplayKey = 1511000239;
    static constexpr int m_Delegate_GetReward_Bg_DisplayKey = 1511000240;
    static constexpr int kRewardCells = 4;

    void SetDelegateTaskInfo(const Ptr<cspb::WorkerDelegateInfo>& delegation);
    void RecycleCancelLoad();

    const Ptr<cspb::WorkerDelegateInfo>& Delegation() const { return m_DelegationData; }

    void OnRecyle(const Ref<QELLoopListViewItem>& /*item*/) override { RecycleCancelLoad(); }
    void OnDestory() override { RecycleCancelLoad(); }

private:
    void SetDelegateRewardsInfo(const Ptr<cspb::WorkerDelegateInfo>& delegation);
    void SetItemHandleBtn(const Ptr<cspb::WorkerDelegateInfo>& delegation);
    void Accept();
    void GoTo();
    void Collect();

    Ptr<cspb::WorkerDelegateInfo> m_DelegationData;
    CancellationSource m_cts;
    std::vector<Ref<UIItemComponent>> m_RewardsItems;
    /// The item's own background, which a favour that waits for its reward replaces while it is shown.
    Ptr<engine::Sprite> m_DefaultItemBg;
    bool m_HasDefaultItemBg = false;
};

} // namespace Q7::ScriptGame
