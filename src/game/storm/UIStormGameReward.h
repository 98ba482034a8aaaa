#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <vector>

namespace Q7::ScriptGame::StormGame {

struct UIStormGameRewardView : UIView
{
    UIStormGameRewardView() : UIView("StormGame/UIStormGameReward") {}

    /// A glow behind the stars.
    UIBind<Node> GoLight{this, "Light"};
    /// One child for each star, each with a child "Star".
    UIBind<Node> GoStars{this, "Stars"};
    UIBind<Node> GoItem{this, "Rewards/Item"};
    UIBind<QELText> LabBuilding{this, "Content/Building/LabBuilding"};
    UIBind<QELText> LabRepairScore{this, "Content/RepairScore/LabRepairScore"};
    UIBind<QELText> LabResultScore{this, "Content/ResultScore/LabResultScore"};
    UIClick OnConfirmClick{this, "BtnConfirm"};
    UIBind<Node> GoBtnInfo{this, "Content/ResultScore/BtnInfo"};
    UIClick OnBtnInfoClick{this, "Content/ResultScore/BtnInfo"};
};

/// The result of a storm game: the stars, the repair score, the buildings left standing, the result score and the
/// server's rewards. Main thread only.
class UIStormGameReward final : public UIWndOf<UIStormGameRewardView>
{
public:
    /// The repair score weighed by the share of buildings standing; 0 without buildings.
    static int64_t ResultScore(int32_t survivors, int32_t total, int64_t score);

protected:
    void OnSetInitData() override { UpdateEnable = true; }
    void OnLoad() override;
    void OnRefresh() override;
    void OnRegisterEvents() override;
    void Update(float deltaTime) override;

private:
    void RefreshStars();
    void RefreshContent();
    void RefreshRewards();

    std::vector<Ref<Node>> m_RewardItems;
};

} // namespace Q7::ScriptGame::StormGame
