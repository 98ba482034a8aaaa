#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <vector>

namespace Q7::ScriptGame {
class UIQteComp;
}

namespace Q7::ScriptGame::FishingGame {

struct UIFishingGameView : UIView
{
    UIFishingGameView() : UIView("FishingGame/UIFishingGame") {}

    UIBind<Node> GoHP{this, "GoHP"};
    UIBind<Node> GoBtnAttackNear{this, "windowRoot/Bottom/AttackContent/BtnAttackNear"};
    UIBind<Node> GoBtnAttackFar{this, "windowRoot/Bottom/AttackContent/BtnAttackFar"};
    UIBind<Node> GoQuestProgress{this, "GoQuestProgress"};
    UIBind<Node> GoQTEContent{this, "GoQTEContent"};
    UIBind<QELText> QuestDesc{this, "GoQuestProgress/QuestDesc"};
    UIBind<QELText> QuestCurCount{this, "GoQuestProgress/QuestCurCount"};
    UIBind<QELText> QuestTotalCount{this, "GoQuestProgress/QuestTotalCount"};
    UIBind<QELText> TextTime{this, "TextTime"};
    UIClick OnBtnReturnClick{this, "windowRoot/Top/BtnReturn"};
    UIClick OnBtnAttackNearClick{this, "windowRoot/Bottom/AttackContent/BtnAttackNear"};
};

/// The fishing game's screen: the time left, the raft's hit points, the throw button and the gauge whose verdict
/// decides hit or miss. Main thread only.
class UIFishingGame final : public UIWndOf<UIFishingGameView>
{
public:
    UIFishingGame();

    /// True when the gauge's pointer stands in neither the good nor the perfect range.
    bool IsMiss() const;
    void UpdateRaftHP();
    int RaftHPMarkerCount() const { return static_cast<int>(m_RaftHPList.size()); }

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void Update(float deltaTime) override;
    void OnDestroyed() override;

private:
    void ShowTime();
    void OnBtnReturnClick();
    /// The stab has nothing to do in this game.
    void OnBtnAttackNearClick() {}
    void OnBtnAttackFarDown();
    void OnBtnAttackFarLongPressInProgress();
    void OnBtnAttackFarUp();

    Ref<UIQteComp> m_QteComp;
    std::vector<Ref<Node>> m_RaftHPList;
};

} // namespace Q7::ScriptGame::FishingGame
