#pragma once

#include "base/containers/OrderedMap.h"
#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <array>
#include <cstdint>
#include <vector>

namespace cspb {
class UnitWorkersOneClickAssignedNtf;
}

namespace Q7::ScriptGame {
class UIAllotBorderItemContainer;
class UIPopWorkerSelectContainer;
} // namespace Q7::ScriptGame

namespace Q7::ScriptGame::Exploration {

struct TEventExplorationTeamWorkerChange;

struct UIExplorationTeamData : UIData
{
    int32_t TeamIndex = 0;
};

struct UIExplorationTeamView : UIView
{
    UIExplorationTeamView() : UIView("Exploration/Prefab/UIExplorationTeam") {}

    UIBind<QELText> Title{this, "titleBg/Title"};
    UIBind<QELText> IdleText{this, "contentBg/IdleText"};
    UIBind<Node> GoWorkers{this, "contentBg/workers"};
    UIClick OnCloseBtnClick{this, "windowRoot/Body/titleBg/CloseBtn"};
    UIClick OnDistributionBtnClick{this, "windowRoot/Body/contentBg/Btns/DistributionBtn"};
};

/// The crew of one team: its three slots, a pick list of the free workers, and a one-key crew. Every change goes to the
/// server as the team's whole list. Main thread only.
class UIExplorationTeam final : public UIWndOf<UIExplorationTeamView, UIExplorationTeamData>
{
public:
    static constexpr int kSlots = 3;

    UIExplorationTeam();

    /// The worker of a slot picked from the list; employed ones ask first. Public for the tests that pick.
    void PickWorker(int64_t workerId);
    void OnItemClick(int index);
    void OnItemCancelClick(int index);
    void OnOneBtnDistributeClick();
    static bool IsTodayCanIgnore();

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void OnRegisterEvents() override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    void RefreshTeamWorkerPanel();
    void RefreshIdleText();
    void SetWorker(int index, int64_t workerId);
    void SelectBuildTypeItem(int index);
    void ClearCurSelect();
    void ClosePopContainer();
    void OnWorkerChange(const TEventExplorationTeamWorkerChange& event);
    void OnAnyClick();
    void OnOneClickProposal(const Ptr<cspb::UnitWorkersOneClickAssignedNtf>& ntf);

    Ptr<UIPopWorkerSelectContainer> m_PopContainer;
    std::array<Ptr<UIAllotBorderItemContainer>, kSlots> m_workerContainer;
    int m_curChooseIndex = -1;
    int m_curTeamIndex = 0;
    std::vector<int64_t> m_curTeamWorkers;
    bool m_isClickMyBtn = false;
    bool m_isOneKeyDistribute = false;
    OrderedMap<int, int64_t> m_workerDic;
    std::vector<int64_t> m_optionalWorkers;
};

} // namespace Q7::ScriptGame::Exploration
