#pragma once

#include "engine/tasks/Task.h"
#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/richtext/QELRichText.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <vector>

namespace cspb {
class IDVal;
} // namespace cspb

namespace Q7::ScriptGame::Reward {

class RewardAnimCtrl;

struct UIRewardView : UIView
{
    UIRewardView() : UIView("Reward/UIReward") {}

    UIBind<Node> GoContent{this, "Content"};
    UIBind<Node> GoItemTemplate{this, "Content/ItemTemplate", false};
    UIBind<QELText> LabTitle{this, "LabTitle"};
    UIBind<QELRichText> LabDesc{this, "LabDesc"};
    UIClick OnBgClick{this, "BgTap"};
};

/// Reveals what the player received, cell after cell; a tap once all is shown sends each reward flying to its counter
/// and closes the panel. Main thread only.
class UIReward final : public UIWndOf<UIRewardView>
{
public:
    UIReward();

    /// Shows these rewards, in place of any shown before.
    void Start(std::vector<Ptr<cspb::IDVal>> rewards);
    static void OnSetItem(const Ref<Node>& item, const Ptr<cspb::IDVal>& asset);

    const std::vector<Ptr<cspb::IDVal>>& Rewards() const { return m_Rewards; }
    const std::vector<Ref<Node>>& Items() const { return m_Items; }
    bool IsShowing() const { return m_Showing; }
    const Ref<RewardAnimCtrl>& AnimCtrl() const { return m_AnimCtrl; }

protected:
    void OnLoad() override;

private:
    Task<> OnBgClickAsync();

    std::vector<Ref<Node>> m_Items;
    Ref<RewardAnimCtrl> m_AnimCtrl;
    std::vector<Ptr<cspb::IDVal>> m_Rewards;
    bool m_Showing = false;
    /// Counts the openings, so that a tap's late close leaves a newer opening alone.
    int m_StartCount = 0;
};

} // namespace Q7::ScriptGame::Reward
