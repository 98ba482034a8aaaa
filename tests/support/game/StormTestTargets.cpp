/*
 * Enters each target in the storm registry under its id for as long as it lives, and stores what
 * the game reports to it for a test to read back.
 */
#include "support/game/StormTestTargets.h"

namespace test {

using Q7::ScriptGame::StormGame::RepairState;
namespace StormTargets = Q7::ScriptGame::StormGame::StormTargets;

StormTestTarget::StormTestTarget(int64_t id, base::RectInt rect, int32_t cfgId) : Id(id), Rect(rect), CfgId(cfgId)
{
    StormTargets::Add(id, *this);
}

StormTestTarget::~StormTestTarget()
{
    StormTargets::Remove(Id, *this);
}

base::Vector3 StormTestTarget::TargetPos() const
{
    // The centre of the footprint on the ground: a rect at (10, 20) sized 3 by 4 gives (11.5, 0,
    // 22).
    return {static_cast<float>(Rect.x) + static_cast<float>(Rect.width) / 2, 0,
            static_cast<float>(Rect.y) + static_cast<float>(Rect.height) / 2};
}

void StormTestTarget::UnderAttack(Q7::ScriptGame::StormGame::IAttack* /*attack*/, float damage)
{
    Collected += damage;
    ++Hits;
}

void StormTestTarget::OnRepairStateChange(RepairState /*pre*/, RepairState cur)
{
    States.push_back(cur);
}

} // namespace test
