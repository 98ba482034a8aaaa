#pragma once

#include "game/Fwd.h"
#include "game/management/msgboard/MsgBoardTypes.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <string>

namespace Q7::ScriptGame {

struct MsgDelegationDetailView : UIView
{
    MsgDelegationDetailView() : UIView("MsgBoard/Prefab/MsgDelegationDetail") {}

    UIBind<QELImage> Quality{this, "Head/Quality"};
    UIBind<QELImage> HeadIcon{this, "Head/HeadIcon"};
    UIBind<QELText> WorkerName{this, "Head/WorkerName"};
    UIBind<QELText> Desc{this, "Head/Desc"};
    UIBind<Node> GoRewards{this, "Rewards"};
    UIBind<Node> GoNeeds{this, "Needs"};
    UIClick OnRejectBtnClick{this, "windowRoot/Body/contentBg/Btns/RejectBtn"};
    UIClick OnAcceptBtnClick{this, "windowRoot/Body/contentBg/Btns/AcceptBtn"};
    UIClick OnCloseBtnClick{this, "windowRoot/Body/titleBg/CloseBtn"};
};

/// One favour in full: who asks, what it brings, what a delivery needs, and the buttons to take it on or turn it
/// down. Main thread only.
class MsgDelegationDetail final : public UIWndOf<MsgDelegationDetailView, DelegationDetailData>
{
public:
    static constexpr int kRewardCells = 4;
    static constexpr int kNeedCells = 6;

    MsgDelegationDetail();

    /// "owned/needed", the owned part in red while it falls short; empty when the player never owned any.
    static std::string NeedCountText(std::int64_t assetId, std::int64_t needed);

protected:
    void OnLoad() override;
    void OnRefresh() override;

private:
    void FillHead(const cspb::WorkerDelegateInfo& delegation);
    void FillRewards(const cspb::WorkerDelegateInfo& delegation);
    void FillNeeds(const cspb::WorkerDelegateInfo& delegation);
    void Reject();
    void Accept();
};

} // namespace Q7::ScriptGame
