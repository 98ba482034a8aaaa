/*
 * Declares the loop point window, its depth rows and the views that bind both to their prefabs.
 * The window is opened with one unit and owns four row objects, which it fills on each refresh. A
 * row knows nothing of the window's type: it hands clicks back through the two functions given to
 * SetData. The selection therefore lives in two places, as a flag in each row and as the chosen
 * depth in the window, and both have to change together.
 */
#pragma once

#include "game/Fwd.h"
#include "game/exploration/ExplorationMgr.h"
#include "ui/view/UIView.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <array>
#include <cstdint>
#include <functional>

namespace cspb {
class ExplorationUnit;
}

namespace XCfg {
struct ExplorationHangup;
}

namespace Q7::ScriptGame::Exploration {

struct UILoopExplorationData : UIData
{
    // May be null; the refresh then stops before it fills anything.
    Ptr<cspb::ExplorationUnit> unit;
};

struct LoopExplorationDepthItemView : UIView
{
    LoopExplorationDepthItemView() : UIView("Exploration/Prefab/LoopExplorationDepthItem") {}

    UIBind<Node> m_SelectBgImg{this, "SelectBg"};
    UIBind<Node> m_SelectAnchorImg{this, "SelectAnchor"};
    UIBind<Node> m_SelectRight{this, "SelectRight"};
    UIBind<Node> m_LockImg{this, "Lock"};
    // The same node as m_LockBtn below: this binding shows or hides it, the other takes its
    // clicks.
    UIBind<Node> m_LockBtnNode{this, "LockBtn"};
    UIBind<QELText> m_UseTime{this, "UseTime"};
    UIBind<QELText> m_DepthMi{this, "DepthMi"};
    // Bound a second time besides the click, because its RectTransform is the anchor for the
    // reward popup.
    UIBind<Node> m_hintTran{this, "HintBtn"};
    UIClick OnDepthBtnClick{this, "DepthBtn"};
    UIClick OnHintBtnClick{this, "HintBtn"};
    UIClick m_LockBtn{this, "LockBtn"};
};

/// One dive depth of a loop point: its figure, its time, its rewards and its lock. Main thread only.
class LoopExplorationDepthItem final : public base::Object
{
public:
    explicit LoopExplorationDepthItem(const Ref<Node>& root);

    void SetData(int level, bool isDefault, bool isUnLockItem, int unlockLevel,
                 std::function<void(std::vector<PackageItemInfo>, Ref<RectTransform>)> showHintClick,
                 std::function<void(int)> selectLevelClick);
    // Draws and stores the selection without testing the lock or telling the window.
    void SetDepthSelect(bool isSelect);
    void SetDeselect(bool isOn);
    void SetItemLock(bool isShowLock);

    int Level() const { return m_Level; }
    bool IsSelected() const { return m_IsSelected; }

private:
    void OnDepthBtnClick();
    void OnHintBtnClick();
    void OnLockBtnClick();
    void LockTip() const;

    Ptr<LoopExplorationDepthItemView> V;
    // Counts from 1 and is also the key of the row's ExplorationHangup config; 0 until SetData has
    // run.
    int m_Level = 0;
    // Level named in the lock tip; it is not compared with anything here.
    int m_UnlockLevel = 0;
    // False until SetData, so an unfilled row treats a click as locked.
    bool m_IsUnlocked = false;
    bool m_IsSelected = false;
    // Null when the config has no row for this depth.
    Ptr<XCfg::ExplorationHangup> m_HungUpData;
    // Both callbacks are empty until SetData and are tested before each call.
    std::function<void(std::vector<PackageItemInfo>, Ref<RectTransform>)> m_ShowHintClick;
    std::function<void(int)> m_SelectDepthClick;
};

struct UILoopExplorationView : UIView
{
    UILoopExplorationView() : UIView("Exploration/Prefab/UILoopExploration") {}

    UIBind<QELText> Title{this, "titleBg/Title"};
    UIBind<QELImage> ImgBanner{this, "ImgBanner"};
    UIBind<QELText> Desc{this, "Desc"};
    UIBind<Node> GoDepth1{this, "Depths/GoDepth1"};
    UIBind<Node> GoDepth2{this, "Depths/GoDepth2"};
    UIBind<Node> GoDepth3{this, "Depths/GoDepth3"};
    UIBind<Node> GoDepth4{this, "Depths/GoDepth4"};
    UIBind<QELText> UnlockText{this, "UnlockText"};
    UIBind<QELText> OkButtonText{this, "windowRoot/Body/okButton/Label"};
    UIClick OnokButtonClick{this, "windowRoot/Body/okButton"};
    UIClick OnCloseBtnClick{this, "windowRoot/Body/CloseBtn"};
};

/// A loop point, where a team dives for a while at one of four depths and comes up with what each depth yields.
/// Main thread only.
class UILoopExploration final : public UIWndOf<UILoopExplorationView, UILoopExplorationData>
{
public:
    UILoopExploration();

    int BtnState() const { return m_BtnState; }

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void OnDestroyed() override;

private:
    void SetLoopExplorationInfo();
    void SetLoopExplorationDiveDepth();
    void SetLoopExplorationBtn();
    void ShowRewardPopup(std::vector<PackageItemInfo> packageItems, const Ref<RectTransform>& parentTran);
    void OnDepthItemClick(int level);
    void OnokButtonClick();

    // Taken from the window data on each refresh and dropped on destruction.
    Ptr<cspb::ExplorationUnit> m_ExplationUnitData;
    // Entry i shows depth i + 1; filled once in OnLoad.
    std::array<Ptr<LoopExplorationDepthItem>, 4> m_DepthItems;
    // 2 means a click tries to send a team. Other values go to AnswerPointLock; -1 stands until
    // the first refresh sets one.
    int m_BtnState = -1;
    // Below 1 when no team can go.
    int m_CurChooseTeamIndex = -1;
    // Only read when m_CurChooseTeamIndex is below 1.
    int m_ChooseTeamError = 0;
    // Sent as the request's hangupLevel; starts at 1 like the rows' levels.
    int m_CurHangupLevel = 1;
};

} // namespace Q7::ScriptGame::Exploration
