#pragma once

#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

#include <vector>

namespace cspb {
class IDVal;
class RewardsNtf;
} // namespace cspb

namespace Q7::ScriptGame::Reward {

/// Opens the reward panel for the server's rewards that are to be shown in a box. Main thread only.
class RewardMgr final : public SingletonModule<RewardMgr>
{
public:
    void Init() override;
    void DeInit() override;

    void OnRewardsNtf(const cspb::RewardsNtf& ntf);
    /// Opens the panel, or restarts the open one, with these rewards.
    static void ShowRewards(std::vector<Ptr<cspb::IDVal>> rewards);
    /// For trying the panel out: `count` rewards of five of the item 11110017.
    static void TestShowRewards(int count);
};

} // namespace Q7::ScriptGame::Reward
