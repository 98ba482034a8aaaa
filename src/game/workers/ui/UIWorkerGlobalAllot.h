/*
 * Declares the worker system window, its satisfaction container and the views that bind both to
 * their prefabs by node path. The window owns the tabs and title and decides which container is
 * enabled; the container looks after its own data, events and timer. The allotment container is
 * declared elsewhere and only registered by the window.
 */
#pragma once

#include "engine/streams/Disposable.h"
#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/controls/QELSlider.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/tabs/QELTab.h"
#include "ui/widgets/tabs/QELTabGroup.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIContainer.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <vector>

namespace Q7::ScriptGame {

struct UIWorkerSatisfyContainerView : UIView
{
    UIWorkerSatisfyContainerView() : UIView("Worker/Container/UIWorkerSatisfyContainer") {}

    UIBind<QELSlider> Progress{this, "Mood/Progress"};
    UIBind<QELText> LabPercent{this, "Mood/LabPercent"};
    UIBind<QELImage> IconEmotion{this, "Mood/IconEmotion"};
    UIBind<QELText> LabEmotion{this, "Mood/LabEmotion"};
    UIBind<QELText> LabHungerNum{this, "Troubles/Hunger/LabHungerNum"};
    UIBind<QELText> LabHomelessNum{this, "Troubles/Homeless/LabHomelessNum"};
    UIBind<QELText> LabDeseaseNum{this, "Troubles/Desease/LabDeseaseNum"};
    UIBind<Node> GoRewardItem{this, "Rewards/Item"};
    UIBind<QELText> LabTime{this, "LabTime"};
    UIClick OnBtnInfoClick{this, "InfoBtn"};
    UIClick OnBtnRewardClick{this, "RewardBtn"};
};

/// The satisfaction tab: the city's mood, its troubles, the reward of the day's best level and the time left.
class UIWorkerSatisfyContainer final : public UIContainerOf<UIWorkerSatisfyContainerView>
{
public:
    /// Nothing changes without the worker system information.
    void Refresh();

protected:
    void OnLoad(const Ptr<UIData>& data) override;
    void OnRefresh(const Ptr<UIData>& data) override;
    // Subscriptions made here are dropped in OnHidden and again in OnDestroyed, so a handler added
    // here under the same owner needs no cleanup of its own.
    void OnRegisterEvents() override;
    void OnShown(const Ptr<UIData>& data) override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    // Kept apart from Refresh so that a daily info event can redraw the rewards without touching
    // the mood and trouble figures.
    void RefreshRewards();
    void RefreshTime();

    // Reward cells, passed back to SetItemList on each redraw.
    std::vector<Ref<Node>> m_Rewards;
    // Drives RefreshTime while the panel is shown. It is replaced on each show and disposed of on
    // hide and on destruction, since its callback uses this object.
    engine::Disposable m_Timer;
};

struct UIWorkerGlobalAllotView : UIView
{
    UIWorkerGlobalAllotView() : UIView("Worker/Prefab/UIWorkerGlobalAllot") {}

    UIBind<QELTabGroup> QELTabGroupTabs{this, "Tabs"};
    UIBind<QELText> QELTextTitleText{this, "titleBg/Title"};
    UIClick OnreturnBtnClick{this, "titleBg/CloseBtn"};
};

/// The worker system window: the satisfaction tab and the allotment tab, always opened on the first.
class UIWorkerGlobalAllot final : public UIWndOf<UIWorkerGlobalAllotView>
{
public:
    UIWorkerGlobalAllot();

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void OnShown() override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    // Selects the container by the tab's TabTag, so the tags in the prefab must stay Tab0 for
    // satisfaction and Tab1 for allotment.
    void OnTabClick(QELTab& tab, PointerData& data);
};

} // namespace Q7::ScriptGame
