#pragma once

#include "base/containers/OrderedMap.h"
#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <vector>

namespace cspb {
class PlayerQuest;
}

namespace Q7::ScriptGame::StormGame {

struct UIStormGameEntranceView : UIView
{
    UIStormGameEntranceView() : UIView("StormGame/UIStormGameEntrance") {}

    UIBind<Node> GoCItem{this, "Enter/Rewards/CItem"};
    UIBind<Node> GoTaskItem{this, "Prepare/Tasks/TaskItem"};
    UIBind<Node> GoPrepare{this, "Prepare"};
    UIBind<Node> GoBtnGet{this, "Prepare/Reward/BtnGet"};
    UIBind<Node> GoTaskReward{this, "Prepare/Reward/Items/TaskReward"};
    UIBind<Node> GoEnter{this, "Enter"};
    /// Shown once the task reward is collected.
    UIBind<Node> GoRewardCheck{this, "Prepare/Reward/RewardCheck"};
    UIBind<Node> BtnEnter{this, "Enter/BtnEnter"};
    UIBind<Node> GoBtnInfo{this, "Info/BtnInfo"};
    UIBind<QELText> LabTime{this, "Info/LabTime"};
    UIBind<QELText> LabDesc{this, "Info/LabDesc"};
    UIBind<QELText> LabEnter{this, "Enter/BtnEnter/Label"};
    UIClick OnEnterClick{this, "Enter/BtnEnter"};
    UIClick OnCloseClick{this, "titleBg/CloseBtn"};
    UIClick OnBtnGetClick{this, "Prepare/Reward/BtnGet"};
    UIClick OnBtnInfoClick{this, "Info/BtnInfo"};
};

/// The storm's entrance from the city: its phase and countdown, the preparation tasks with their reward, and the
/// button that enters the storm game. It closes itself once the storm is over. Main thread only.
class UIStormGameEntrance final : public UIWndOf<UIStormGameEntranceView>
{
public:
    /// The task's go button, for the tutorial's finger.
    Ref<RectTransform> TryGetFocusListItemById(const std::string& listPath, int id) override;

    /// "(c/n)" of a task's progress, in colour while it is short.
    static std::string ProgressText(int64_t count, int64_t target);

protected:
    void OnSetInitData() override { m_Running = true; }
    void OnLoad() override;
    void OnRefresh() override;
    void OnRegisterEvents() override;
    void OnHidden() override { m_Running = false; }
    void Update(float deltaTime) override;

private:
    void RefreshState();
    void RefreshEnter();
    void RefreshPrepare();
    void SetTaskItem(const Ref<Node>& item, const Ptr<cspb::PlayerQuest>& quest);
    void RefreshTime(bool force);
    Task<> DelayClose();

    int64_t m_StormLastUpdateTs = 0;
    std::vector<Ref<Node>> m_GameRewardItems;
    std::vector<Ref<Node>> m_QuestRewardItems;
    std::vector<Ref<Node>> m_TaskItems;
    OrderedMap<int32_t, Ref<Node>> m_TaskId2TaskItem;
    bool m_CanEnter = false;
    bool m_Running = false;
};

} // namespace Q7::ScriptGame::StormGame
