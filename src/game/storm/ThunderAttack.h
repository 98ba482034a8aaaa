#pragma once

#include "game/storm/AttackTypes.h"

namespace Q7::ScriptGame::StormGame {

/// Lightning, and also the wave: strikes drawn among the selected buildings, each with its share of the damage and its
/// flash. Its finish event comes at once, hits or none.
class ThunderAttack final : public IAttack
{
public:
    static constexpr float RandomOffset = 0.7F;

    void Attack(IAttackTargetSelector& selector, const AttackData& data, OnHit onHit) override;
    void Stop() override {}
};

} // namespace Q7::ScriptGame::StormGame
