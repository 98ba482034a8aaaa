/*
 * Repairs that finish during a game add points to a running score, and the end-of-game event turns
 * that score into stars. Init subscribes both handlers; DeInit drops them and zeroes the results,
 * so Score and Star have to be read before it runs.
 */
#include "game/storm/ScoreSystem.h"

#include "config/tables/constants.h"
#include "config/tables/storm.h"
#include "core/events/EventMgr.h"
#include "game/storm/RepairSystem.h"
#include "game/storm/StormEvents.h"
#include "game/storm/StormGamePlayModule.h"
#include "game/storm/StormGameUtil.h"

#include <cmath>
#include <limits>

namespace Q7::ScriptGame::StormGame {

void ScoreSystem::Init()
{
    EventMgr::I().RegisterEvent(this, &ScoreSystem::OnRepairFinish);
    EventMgr::I().RegisterEvent<TEventStormGameEnd>(this, &ScoreSystem::Evaluate);
}

void ScoreSystem::DeInit()
{
    EventMgr::I().UnregisterEvent(this);
    Score = 0;
    Star = 0;
}

void ScoreSystem::OnRepairFinish(const TEventRepairFinish& event)
{
    // Once the game has ended, a late repair no longer changes the score that the stars were
    // worked out from.
    if (StormGamePlayModule::I().IsEnd || !event.Target) {
        return;
    }
    const Ptr<XCfg::StormGameBuilding> row =
        StormGameUtil::GetStormBuildingByBuildingCfgId(event.Target->TargetCfgId());
    // A building without a storm row counts with a factor of 1.
    const float times = row ? row->ScoreTimes : 1;
    const auto repairScore = static_cast<float>(XCfg::ConstMiniGame::I().RepairScore());
    // Rounds up to the next whole 100: with a factor of 1, a RepairPct of 25 and a repair score of
    // 10, 250 / 100 = 2.5 becomes 3 and earns 300 points.
    const float delta = std::ceil(times * event.RepairPct * repairScore / 100) * 100;
    const Vector3 pos = event.Target->TargetRenderPos() + Vector3(0, 1, 0) * event.Target->TargetExtents().y;
    ApplyScore(delta, pos);
}

void ScoreSystem::ApplyScore(float delta, Vector3 pos)
{
    const float pre = Score;
    Score += delta;
    EventMgr::I().FireEvent(this, TEventScoreChange{.Pos = pos, .Pre = pre, .Cur = Score});
}

int32_t ScoreSystem::StarsOf(float ratio)
{
    // 0 / 0 with no buildings, or nothing to attack: no stars rather than all of them.
    if (std::isnan(ratio) || ratio < std::numeric_limits<float>::denorm_min()) {
        return 0;
    }
    if (ratio < 0.4F) {
        return 1;
    }
    return ratio < 0.7F ? 2 : 3;
}

void ScoreSystem::Evaluate()
{
    const Ptr<RepairSystem> repairs = StormGamePlayModule::I().RepairSystem;
    int32_t total = 0;
    const int32_t survivors = repairs ? repairs->GetSurviveBuildingCount(total) : 0;
    const auto repairScore = static_cast<float>(XCfg::ConstMiniGame::I().RepairScore());
    // With a score of 6000, 3 of 4 buildings standing, an attack value of 100 and a repair score
    // of 100, the ratio is 6000 * 0.75 / 10000 = 0.45, which gives 2 stars.
    const float share = static_cast<float>(survivors) / static_cast<float>(total);
    const float ratio = (Score * share) / (StormGamePlayModule::I().TotalAttackValue * repairScore);
    Star = StarsOf(ratio);
}

} // namespace Q7::ScriptGame::StormGame
