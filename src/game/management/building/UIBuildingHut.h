#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/controls/QELSlider.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <map>
#include <vector>

namespace cspb {
class PlayerQueue;
} // namespace cspb

namespace XCfg {
struct Queue;
} // namespace XCfg

namespace Q7::ScriptGame {
namespace City {
class RBuilding;
namespace Event {
struct TEventLCityBuildingUpdate;
} // namespace Event
} // namespace City
namespace Queue {
enum class QueueState : std::int32_t;
struct TEventQueueUpdate;
} // namespace Queue

class UIWorkerAssignComponent;

struct UIBuildingHutData : UIData
{
    Ref<City::RBuilding> Building;
};

struct UIBuildingHutView : UIView
{
    UIBuildingHutView() : UIView("BuildingHut/UIBuildingHut") {}

    UIBind<QELText> LabTitle{this, "titleBg/Title"};
    UIBind<Node> GoAssignComp{this, "AssignComp"};
    UIBind<Node> GoBuildQueueItem{this, "Queues/BuildQueueItem", false};
    UIClick OnBtnCloseClick{this, "titleBg/CloseBtn"};
};

struct BuildQueueItemView : UIView
{
    BuildQueueItemView() : UIView("BuildingHut/BuildQueueItem") {}

    UIBind<Node> GoLock{this, "Lock"};
    UIBind<Node> GoIdle{this, "Idle"};
    UIBind<Node> GoBuilding{this, "Building"};
    UIBind<Node> GoUpgrade{this, "Building/Upgrade"};
    UIBind<Node> QueueIcon{this, "QueueIcon"};
    UIBind<QELText> LabLock{this, "Lock/LabLock"};
    UIBind<QELText> LabBuilding{this, "Building/LabBuilding"};
    UIBind<QELText> LabUpgrade{this, "Building/Upgrade/LabUpgrade"};
    UIBind<QELSlider> BuildProgress{this, "Building/BuildProgress"};
    UIBind<QELText> LabTime{this, "Building/LabTime"};
    UIBind<QELImage> BuildingIcon{this, "Building/BuildingIcon"};
    UIClick OnBtnGoClick{this, "Lock/BtnGo"};
    UIClick OnBtnBuildClick{this, "Idle/BtnBuild"};
    UIClick OnBtnSpeedupClick{this, "Building/BtnSpeedup"};
};

/// One build queue of the hut: locked, idle, waiting for its workers, or busy with a building and counting down.
/// Main thread only.
class BuildQueueItem final : public Object
{
public:
    BuildQueueItem(Ptr<BuildQueueItemView> view, Action<> onClose);

    void SetData(std::int32_t queueCfgId, std::int64_t buildingId, bool refresh);
    void Refresh();
    /// The bar follows the queue; the time left changes once a second of server time.
    void UpdateBuildingProgress();
    /// Opens the worker allotment of the hut. Nothing in the item's template calls it.
    void OnBtnAddClick() const;

    Queue::QueueState State() const { return m_State; }
    const Ptr<BuildQueueItemView>& View() const { return m_View; }

private:
    static void SetActive(const Ref<Node>& node, bool active);
    void ShowBuilding();

    Ptr<BuildQueueItemView> m_View;
    std::int32_t m_QueueCfgId = 0;
    Ptr<XCfg::Queue> m_QueueCfg;
    Ptr<cspb::PlayerQueue> m_Queue;
    Queue::QueueState m_State{};
    std::int64_t m_BuildingId = 0;
    std::int64_t m_LastTimeUpdateTime = 0;
};

/// The build hut: its level, its workers, and one line per build queue. Main thread only.
class UIBuildingHut final : public UIWndOf<UIBuildingHutView, UIBuildingHutData>
{
public:
    UIBuildingHut();

    /// The items of the shown queues, in the order of their lines.
    std::vector<Ptr<BuildQueueItem>> Items() const;

protected:
    void OnSetInitData() override;
    void OnLoad() override;
    void OnRefresh() override;
    void OnRegisterEvents() override;
    void OnShown() override;
    void OnHidden() override;
    void Update(float deltaTime) override;

private:
    void RefreshQueueList();
    void OnRefreshQueueItem(const Ref<Node>& item, std::int32_t queueCfgId);
    void OnQueueUpdate(const Queue::TEventQueueUpdate& event);
    void OnLCityBuildingUpdate(const City::Event::TEventLCityBuildingUpdate& event);

    Ref<City::RBuilding> m_Building;
    Ref<UIWorkerAssignComponent> m_WorkerAssign;
    std::vector<Ref<Node>> m_ItemGos;
    std::map<const Node*, Ptr<BuildQueueItem>> m_Items;
};

} // namespace Q7::ScriptGame
