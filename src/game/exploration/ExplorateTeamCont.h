/*
 * Declares the HUD's team list, its rows and the views that bind both to their prefabs. The list
 * owns the rows and drives them from outside: it hands each one its team's data through
 * RefreshTeamContainer and its frame time through AdvanceProgress. A row keeps what it learned
 * from the last data, so that clicks and ticks can work without a new message. Protocol and event
 * types are only declared here, since they are used by pointer or reference.
 */
#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/controls/QELSlider.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIContainer.h"

#include <cstdint>
#include <vector>

namespace cspb {
class ExplorationTroopInfo;
}

namespace Q7::ScriptGame::City::Event {
struct TEventLCityBuildingUpdate;
}

namespace Q7::ScriptGame::Exploration {

struct TEventExplorationTeamStateChange;

struct ExplorationOneTeamContainerView : UIView
{
    ExplorationOneTeamContainerView() : UIView("Exploration/Prefab/ExplorationOneTeamContainer") {}

    UIBind<QELImage> TeamIcon{this, "TeamBtn/TeamIcon"};
    UIBind<QELText> StateText{this, "TeamBtn/StateText"};
    UIBind<Node> GoStateBtnRoot{this, "StateBtnRoot"};
    // Bound to the same node as GoStateBtnRoot, so scaling the root to zero hides this picture and
    // the icon below it.
    UIBind<QELImage> StateBtnBg{this, "StateBtnRoot"};
    UIBind<QELImage> StateBtnIcon{this, "StateBtnRoot/StateBtnIcon"};
    UIBind<Node> GoPackageIcon{this, "packageIcon"};
    // A child of the package icon, so it cannot be seen while the icon is scaled to zero.
    UIBind<Node> GoPackageParticle{this, "packageIcon/PackageParticle"};
    UIBind<Node> GoProgress{this, "TeamBtn/Progress", false};
    UIBind<QELSlider> ProgressBar{this, "TeamBtn/Progress/Bar"};
    UIBind<QELImage> ProgressIcon{this, "TeamBtn/Progress/ProgressIcon"};
    UIBind<QELText> ProgressText{this, "TeamBtn/Progress/ProgressText"};
    UIBind<Node> GoCountHint{this, "TeamBtn/CountHint", false};
    UIBind<QELText> CountText{this, "TeamBtn/CountHint/CountText"};
    UIBind<Node> GoWarningIcon{this, "TeamBtn/WarningIcon"};
    UIBind<Node> GoFreeReadyMark{this, "TeamBtn/FreeReadyMark"};
    UIBind<Node> GoRedDot{this, "TeamBtn/RedDot"};
    UIClick OnTeamBtnClick{this, "TeamBtn"};
    UIClick OnStateBtnRootClick{this, "StateBtnRoot"};
    UIClick OnpackageIconClick{this, "packageIcon"};
};

/// One team's row in the exploration HUD: its icon and state, the trip's progress, its backpack, and a button that
/// calls it home, gives up a dive or finds it a crew. Main thread only.
class ExplorationOneTeamContainer final : public UIContainerOf<ExplorationOneTeamContainerView>
{
public:
    // What a tap on the state button does. SetStateInfo picks it from the team's state and
    // OnClickStateBtn acts on it: the first two ask for confirmation, AddWorker opens the popup
    // directly, and None ignores the tap.
    enum class StateBtnType
    {
        None = 0,
        ReturnCity = 1,
        GiveUpHangUp = 2,
        AddWorker = 3,
    };

    // The frame drawn behind the return and sick-worker icons. The not-ready picture takes the
    // place of this frame and is not drawn over it.
    static constexpr int32_t stateBtnBg_DisplayKey = 1511000191;
    static constexpr int32_t stateBtn_Return_DisplayKey = 1511000186;
    static constexpr int32_t stateBtn_FreeNotReady_DisplayKey = 1511000188;
    static constexpr int32_t stateBtn_WorkerSick_DisplayKey = 1511000187;

    void RefreshTeamContainer(const Ptr<cspb::ExplorationTroopInfo>& teamInfo);
    /// Moves the progress on by a late frame.
    void AdvanceProgress(float deltaTime);

    // Zero until the first RefreshTeamContainer; after that, the index from the team's data.
    int TeamIndex() const { return m_TeamIndex; }

protected:
    void OnLoad(const Ptr<UIData>& data) override;
    void OnDestroyed() override;

private:
    void SetTeamInfo(const cspb::ExplorationTroopInfo& teamInfo);
    void SetStateInfo(const cspb::ExplorationTroopInfo& teamInfo);
    bool IsShowPackage(const cspb::ExplorationTroopInfo& teamInfo) const;
    // The ratio is ignored when hasBg is true.
    void SetStateBtn(bool hasBg, int32_t displayKey, float scaleRatio);
    void ShowProgress(const cspb::ExplorationTroopInfo& teamInfo, int32_t stateIcon);
    void SetTeamCount(bool isShown);
    void OnClickTeamBtn();
    void OnClickStateBtn();
    void OnClickPackageIcon();
    void OnClickFocusTeam();
    void OnClickAddWorker();
    void OnConfirmReturn(int buttonId);
    // Called by the worker popup's confirm button with the complete selection. It must hold
    // exactly the maximum number of workers to be sent.
    void OneKeyDistrbuteWorkers(const std::vector<int64_t>& workers, int32_t teamIndex, bool isHasChange);
    // The callback is called on both paths: at once for an idle worker, or after the player's
    // answer for an employed one.
    void SingleAllotClick(int32_t teamIndex, int64_t selectWorkerId, const std::vector<int64_t>& teamWorkers,
                          Action<> callBack);
    void SingleDelClick(int32_t teamIndex, const std::vector<int64_t>& teamWorkers);

    int m_TeamIndex = 0;
    // Set for the states in which the team is away from its free state. It gates both the row tap
    // and the package tap.
    bool m_IsCanFocusTeam = false;
    bool m_IsTeamClickAddWorker = false;
    // Seconds already travelled, not a point in time. It grows with each late frame until it
    // reaches m_MaxTime.
    float m_StartTime = 0;
    // The whole trip in seconds. Starting at zero like m_StartTime, it makes AdvanceProgress do
    // nothing until a trip has been shown.
    float m_MaxTime = 0;
    StateBtnType m_CurStateBtnType = StateBtnType::None;
};

struct ExplorateTeamContView : UIView
{
    ExplorateTeamContView() : UIView("Exploration/Prefab/ExplorateTeamCont") {}

    // Lies under GoExplorateTeam, the parent of the rows, so its sibling position has to be kept
    // last as rows are added.
    UIBind<Node> GoAddTeamBtn{this, "topRight/ExplorateTeam/AddTeamBtn"};
    UIBind<Node> GoExplorateTeam{this, "topRight/ExplorateTeam"};
    UIClick OnAddTeamBtnClick{this, "topRight/ExplorateTeam/AddTeamBtn"};
};

/// The exploration HUD's list of teams, one row per unlocked team, and the button that tells how to unlock the next.
/// Main thread only.
class ExplorateTeamCont final : public UIContainerOf<ExplorateTeamContView>
{
public:
    // Also serves as the handler for a newly unlocked team, so it must be callable at any time
    // while the view exists.
    void RefreshTeam();
    const std::vector<Ptr<ExplorationOneTeamContainer>>& Rows() const { return m_TeamContainers; }

protected:
    void OnLoad(const Ptr<UIData>& data) override;
    void OnRefresh(const Ptr<UIData>& data) override;
    void OnRegisterEvents() override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    // Takes the number of rows to add, not the wanted total. Zero or less adds nothing.
    void CreateExplorationTeam(int needCreateCount);
    void SetAddTeamBtn();
    void OnExplorationTeamStateChange(const TEventExplorationTeamStateChange& event);
    void OnCityBuildUpgrade(const City::Event::TEventLCityBuildingUpdate& event);
    void OnAddTeamBtnClick();
    void LateTick(float deltaTime);
    void StopListening();

    // Team n sits in slot n - 1. The list only grows until OnDestroyed clears it, so a row keeps
    // its slot and can be refreshed in place.
    std::vector<Ptr<ExplorationOneTeamContainer>> m_TeamContainers;
};

} // namespace Q7::ScriptGame::Exploration
