#pragma once

#include "engine/tasks/Task.h"
#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIData.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {
class ClipPlayer;
} // namespace engine

namespace Q7::ScriptGame::City {

namespace Event {
struct TEventGatherGroupStorageUpdate;
struct TEventGatherGroupWorkerChange;
} // namespace Event
namespace Logic {
struct TEventGatherInGroupDelete;
} // namespace Logic

/// The group that the gather window shows.
struct UIGatherData : UIData
{
    int64_t GroupId = 0;
    int32_t GroupCfgId = 0;
};

struct UIGatherView : UIView
{
    UIGatherView() : UIView("Gather/UIGather") {}

    UIBind<Node> OutputItem{this, "OutputItem", false};
    UIBind<Node> WorkerItem{this, "WorkerItem", false};
    UIBind<Node> GoBtnCollection{this, "Root/Content/Gather/BtnCollection"};
    UIBind<Node> GoLabTimeDesc{this, "LabTimeDesc"};
    UIBind<Node> GoTime{this, "Time"};
    UIBind<QELText> LabWorkerNum{this, "LabWorkerNum"};
    UIBind<QELText> LabTime{this, "LabTime"};
    UIBind<QELText> LabTitle{this, "LabTitle"};
    UIClick OnAddWorkerClick{this, "Root/Content/Assign/BtnAdd"};
    UIClick OnDecreaseWorkerClick{this, "Root/Content/Assign/BtnDecrease"};
    UIClick OnCloseClick{this, "Close"};
    UIClick OnBtnCollectionClick{this, "Root/Content/Gather/BtnCollection"};
    UIClick OnBtnCloseClick{this, "Root/Content/Title/BtnClosure"};
    UIClick OnBtnInfoClick{this, "Root/Content/Title/BtnInfo"};
};

/// The window of one gather group: its name, what is left, a slot per worker place, the workers sent and the time
/// until the group is empty. The player fills places one at a time or all at once, withdraws the last worker, or
/// closes it; the camera focuses on the group while it is open. Main thread only.
class UIGather final : public UIWndOf<UIGatherView, UIGatherData>
{
public:
    static constexpr const char* ShownAnimState = "Anim_UIGather";
    static constexpr int64_t RemainTimeUpdateInterval = 1000;
    static constexpr int64_t EstimateRetryMs = 3000;
    static constexpr int64_t FloatTipDisplayKey = 15111053;

    const std::vector<int64_t>& AppendingWorkers() const { return m_AppendingWorkers; }
    const std::vector<int64_t>& GatheringWorkers() const { return m_GatheringWorkers; }
    int64_t EndTime() const { return m_EndTime; }
    int64_t GroupId() const { return m_GroupId; }

    void OnCollectionClick();
    void OnAddWorkerClick();
    void OnDecreaseWorkerClick();
    void OnCloseClick();

protected:
    void OnSetInitData() override;
    void OnLoad() override;
    void OnRefresh() override;
    void OnRegisterEvents() override;
    void OnShown() override;
    void Update(float deltaTime) override;
    void OnHidden() override;
    void OnDestroyed() override;

private:
    void RefreshWorkerData();
    void RefreshRemains();
    void RefreshWorkers();
    /// One estimate loop at a time: a newer call, or hiding, ends the one before.
    Task<> RefreshGatheringAsync(bool canUseCache);
    void UpdateRemainTime();
    void AppendWorker(int32_t count, bool floatMsg);
    void Distribute();
    void DistributeAppending();
    Task<> OnWorkerFull();
    Task<> AnimHide();
    void PlayShownAnimation(float start, float speed);
    void NotifyGatherGroupFocus(bool isFocus);
    void SetOutputItem(const Ref<Node>& item, int32_t rssId, float amount);
    void SetWorkerItem(const Ref<Node>& item, int64_t workerId);
    int SlotCount() const { return static_cast<int>(m_WorkerListData.size()); }
    int AssignedCount() const { return static_cast<int>(m_GatheringWorkers.size() + m_AppendingWorkers.size()); }

    void OnGatherPointWorkerChange(const Event::TEventGatherGroupWorkerChange& event);
    void OnGatherGroupStorageUpdate(const Event::TEventGatherGroupStorageUpdate& event);
    void OnDeleteGatherGroupUpdate(const Logic::TEventGatherInGroupDelete& event);

    int64_t m_GroupId = 0;
    int32_t m_GroupCfgId = 0;
    int32_t m_MaxWorkerCount = 0;
    std::vector<int64_t> m_WorkerListData;
    std::vector<int64_t> m_AppendingWorkers;
    std::vector<int64_t> m_GatheringWorkers;
    std::map<int32_t, float> m_RemainData;
    std::vector<Ref<Node>> m_OutputItems;
    std::vector<Ref<Node>> m_WorkerItems;
    bool m_NeedHide = false;
    int64_t m_EndTime = 0;
    bool m_Gathering = false;
    int64_t m_RemainTimeLastUpdateTime = 0;
    Ref<engine::ClipPlayer> m_Animation;
    bool m_Hiding = false;
    /// Counts the estimate loops; a loop whose number is no longer the last one ends.
    int m_EstimateLoop = 0;
};

} // namespace Q7::ScriptGame::City
