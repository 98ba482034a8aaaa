#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <vector>

namespace Q7::ScriptGame::FishingGame {

struct UIFishingGameRewardView : UIView
{
    UIFishingGameRewardView() : UIView("FishingGame/UIFishingGameReward") {}

    UIBind<Node> GoItem{this, "Root/Rewards/GoItem"};
    UIBind<QELText> CatchCount{this, "Root/CatchCount"};
    UIBind<QELText> TextTitle{this, "Root/TextTitle"};
    UIClick OnConfirmBtnClick{this, "Root/ConfirmBtn"};
};

/// The server's verdict on a fishing game: won or lost, the catch and the rewards. Its button leaves the game.
/// Main thread only.
class UIFishingGameReward final : public UIWndOf<UIFishingGameRewardView>
{
public:
    UIFishingGameReward();

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void OnDestroyed() override;

private:
    void OnConfirmBtnClick();

    std::vector<Ref<Node>> m_Cells;
};

} // namespace Q7::ScriptGame::FishingGame
