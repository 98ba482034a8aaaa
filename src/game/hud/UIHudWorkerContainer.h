#pragma once

#include "core/frame/TimerManager.h"
#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIContainer.h"

#include <cstdint>
#include <optional>

namespace Q7::ScriptGame {

struct UIHudWorkerContainerView : UIView
{
    UIHudWorkerContainerView() : UIView("HUD/Prefab/Container/UIHudWorkerContainer") {}

    UIBind<QELText> WorkerCount{this, "WorkerBg/WorkerCount"};
    UIBind<Node> HungryNode{this, "WorkerStatus/Hungry"};
    UIBind<Node> SickNode{this, "WorkerStatus/Sick"};
    UIBind<Node> HomelessNode{this, "WorkerStatus/Homeless"};
    UIBind<QELText> HungryCount{this, "Hungry/Count"};
    UIBind<QELText> SickCount{this, "Sick/Count"};
    UIBind<QELText> HomelessCount{this, "Homeless/Count"};
    UIBind<Node> GoSchedulerSwitch{this, "SchedulerSwitch", false};
    UIBind<QELText> SchedulerSwitchTxt{this, "SchedulerSwitch/Text"};
    UIBind<Node> GoWorkerStatus{this, "WorkerStatus"};

    UIClick OnWorkerNodeClick{this, "WorkerBg"};
    UIClick OnHungryStatusClick{this, "WorkerStatus/Hungry/Icon"};
    UIClick OnSickStatusClick{this, "WorkerStatus/Sick/Icon"};
    UIClick OnHomelessStatusClick{this, "WorkerStatus/Homeless/Icon"};
};

/// The HUD's workers against the room for them, and the counters of hungry, sick and homeless workers, each shown
/// only while it is above zero. It also tells of a change of the daily schedule. Main thread only.
class UIHudWorkerContainer final : public UIContainerOf<UIHudWorkerContainerView>
{
public:
    /// The workers the city has, and the room for them; none without a city hall.
    static std::optional<std::pair<std::int32_t, std::int64_t>> WorkerCountAndCapacity();
    static std::int32_t HungryWorkers();
    static std::int32_t SickWorkers();
    static std::int32_t HomelessWorkers();

    void SetWorkerCount();
    void UpdateSickWorkerCount();
    void UpdateHomelessWorkerCount();
    void UpdateHungryWorkerCount();
    void OpenSchedulerTips(int schedulerState);

protected:
    void OnLoad(const Ptr<UIData>& data) override;
    void OnRefresh(const Ptr<UIData>& data) override;
    void OnRegisterEvents() override;
    void OnDestroyed() override;

private:
    void OnWorkerStatusClick();
    void RefreshWorkers();

    TimerHandler m_timer;
};

} // namespace Q7::ScriptGame
