/*
 * Listens for the server's reward notifications and passes those meant for a box to the reward
 * panel. The handler is registered in `Init` and removed in `DeInit`, while the static
 * `ShowRewards` can also be called directly.
 */
#include "game/hud/reward/RewardMgr.h"

#include "game/hud/reward/UIReward.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/common.h"
#include "protocol/messages/player.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame::Reward {

void RewardMgr::Init()
{
    MessageMgr::RegisterMsg(this, &RewardMgr::OnRewardsNtf);
}

void RewardMgr::DeInit()
{
    MessageMgr::UnregisterMsg(this);
}

void RewardMgr::OnRewardsNtf(const cspb::RewardsNtf& ntf)
{
    if (ntf.showType == cspb::RewardShowType::RewardShowTypeBox) {
        ShowRewards(ntf.rewards);
    }
}

void RewardMgr::ShowRewards(std::vector<Ptr<cspb::IDVal>> rewards)
{
    // An open panel is reused, so new rewards replace those it shows instead of opening a second
    // one.
    Ptr<UIReward> window = UI::WndMgr::Get<UIReward>();
    if (!window) {
        window = UI::WndMgr::Show<UIReward>();
    }
    // `Start` fills the view's cells, so it is called only once the window has a view.
    if (window && window->V) {
        window->Start(std::move(rewards));
    }
}

void RewardMgr::TestShowRewards(int count)
{
    std::vector<Ptr<cspb::IDVal>> rewards;
    // A count of zero or less leaves the list empty, and the panel is still asked to show it.
    for (int index = 0; index < count; ++index) {
        Ptr<cspb::IDVal> reward = New<cspb::IDVal>();
        reward->id = 11110017;
        reward->val = 5;
        rewards.push_back(std::move(reward));
    }
    ShowRewards(std::move(rewards));
}

} // namespace Q7::ScriptGame::Reward
