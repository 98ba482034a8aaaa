#pragma once

#include "engine/tasks/Task.h"
#include "game/storm/AttackTypes.h"

namespace Q7::ScriptGame::StormGame {

/// Objects falling from the sky: each drop lands on its building 767 ms after it starts, and each landing finishes the
/// attack once. Landings still falling at the end of the game are dropped with it.
class DropAttack final : public IAttack
{
public:
    static constexpr float RandomOffset = 0.7F;
    static constexpr int64_t HitDelayMs = 767;

    void Attack(IAttackTargetSelector& selector, const AttackData& data, OnHit onHit) override;
    /// Drops already falling still land.
    void Stop() override {}

private:
    static engine::Task<> DelayedHit(int64_t target, float damage, AttackData data, OnHit onHit);
};

} // namespace Q7::ScriptGame::StormGame
