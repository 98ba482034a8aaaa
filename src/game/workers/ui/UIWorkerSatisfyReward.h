#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/window/UIWnd.h"

#include <vector>

namespace Q7::ScriptGame {

struct UIWorkerSatisfyRewardView : UIView
{
    UIWorkerSatisfyRewardView() : UIView("Worker/Prefab/UIWorkerSatisfyReward") {}

    UIBind<Node> GoLevelItem{this, "Levels/Level", false};
    UIClick OnCloseBtnClick{this, "titleBg/CloseBtn"};
};

/// Every satisfaction level with its range and rewards, the one reached today marked.
class UIWorkerSatisfyReward final : public UIWndOf<UIWorkerSatisfyRewardView>
{
public:
    UIWorkerSatisfyReward();

protected:
    void OnLoad() override;
    void OnRefresh() override;

private:
    std::vector<Ref<Node>> m_Levels;
    std::vector<std::vector<Ref<Node>>> m_LevelRewards;
};

} // namespace Q7::ScriptGame
