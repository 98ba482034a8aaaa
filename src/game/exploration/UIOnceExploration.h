#pragma once

#include "core/frame/TimerManager.h"
#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/controls/QELSlider.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <optional>

namespace cspb {
class ExplorationUnit;
}

namespace Q7::ScriptGame::Exploration {

struct UIOnceExplorationData : UIData
{
    Ptr<cspb::ExplorationUnit> unit;
};

struct UIOnceExplorationView : UIView
{
    UIOnceExplorationView() : UIView("Exploration/Prefab/UIOnceExploration") {}

    UIBind<Node> WindowRoot{this, "windowRoot"};
    UIBind<QELText> Title{this, "titleBg/Title"};
    UIBind<QELImage> ImgBanner{this, "ImgBanner"};
    UIBind<QELText> Desc{this, "Desc"};
    UIBind<Node> GoRewardRoot{this, "GoRewardRoot"};
    UIBind<Node> GoRewards{this, "GoRewardRoot/Rewards"};
    UIBind<QELText> UnlockText{this, "UnlockText"};
    UIBind<Node> GoProgress{this, "Progress"};
    UIBind<QELImage> ProgressTeamIcon{this, "Progress/TeamIcon"};
    UIBind<QELText> ProgressDesc{this, "Progress/Desc"};
    UIBind<QELSlider> ProgressBar{this, "Progress/Bar"};
    UIBind<QELText> ProgressTime{this, "Progress/Time"};
    UIBind<Node> GoOkButton{this, "windowRoot/Body/okButton"};
    UIBind<QELText> OkButtonText{this, "windowRoot/Body/okButton/Label"};
    UIBind<Node> GoButtonClock{this, "windowRoot/Body/okButton/Clock"};
    UIBind<QELText> ButtonTime{this, "windowRoot/Body/okButton/Clock/Time"};
    UIClick OnokButtonClick{this, "windowRoot/Body/okButton"};
    UIClick OnCloseBtnClick{this, "windowRoot/Body/CloseBtn"};
};

/// A point that is explored once: its picture, name, texts and rewards, and a button that sends the nearest ready
/// team, or the progress of the team on its way. Main thread only.
class UIOnceExploration final : public UIWndOf<UIOnceExplorationView, UIOnceExplorationData>
{
public:
    UIOnceExploration();

    int BtnState() const { return m_btnState; }
    int ChosenTeam() const { return m_curChooseTeamIndex; }

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void OnShown() override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    void SetExplorationInfo();
    void SetBanner(int displayKey);
    void SetButtonInfo();
    /// The point's position tests: fog and the condition to go there. True when they stopped the button.
    bool SetLockedButton();
    void SetTeamProgress();
    void Tick();
    void SetRewards();
    void HideRewards();
    void OnOkButtonClick();
    void OnCloseBtnClick();
    void StopTimer();

    Ptr<cspb::ExplorationUnit> m_explationUnitData;
    int m_btnState = -1;
    int m_curChooseTeamIndex = -1;
    int m_chooseTeamError = 0;
    bool m_isUnknownUnit = false;
    std::optional<QEL::TimerHandler> m_timerHandler;
};

} // namespace Q7::ScriptGame::Exploration
