#pragma once

#include "base/object/Object.h"
#include "game/storm/StormTargets.h"

#include <optional>
#include <set>

namespace test {

/// A storm target without a building behind it: a footprint, hit points it can lose, and a record of what the storm
/// game told it. It is known to the storm game from its making to its destruction.
class StormTestTarget final : public base::Object,
                              public Q7::ScriptGame::StormGame::IAttackTarget,
                              public Q7::ScriptGame::StormGame::IRepairTarget
{
public:
    StormTestTarget(int64_t id, base::RectInt rect, int32_t cfgId = 111802);
    ~StormTestTarget() override;

    base::Vector3 TargetPos() const override;
    base::Vector3 TargetRenderPos() const override { return TargetPos(); }
    int64_t TargetId() const override { return Id; }
    int32_t TargetCfgId() const override { return CfgId; }
    base::RectInt TargetRect() const override { return Rect; }
    base::Vector3 TargetExtents() const override { return {1, 1, 1}; }
    base::Ref<engine::Node> AttackTargetGo() const override { return {}; }
    float AttackTargetRadius() const override { return 2; }
    void UnderAttack(Q7::ScriptGame::StormGame::IAttack* attack, float damage) override;
    bool CanBeAttack() const override { return true; }
    float Damage() const override { return Collected; }
    void SetDamage(float damage) override { Collected = damage; }
    std::set<int64_t>* Repairers() override { return Crew ? &*Crew : nullptr; }
    void SetRepairers(std::set<int64_t> repairers) override { Crew = std::move(repairers); }
    void OnRepairStateChange(Q7::ScriptGame::StormGame::RepairState pre,
                             Q7::ScriptGame::StormGame::RepairState cur) override;
    float MaxHp() const override { return 100; }
    void OnHpChange(float /*pre*/, float /*currentHp*/, float /*damage*/, float /*repair*/) override {}
    bool CanBroken() const override { return Breakable; }

    int64_t Id;
    base::RectInt Rect;
    int32_t CfgId;
    float Collected = 0;
    int Hits = 0;
    bool Breakable = true;
    std::optional<std::set<int64_t>> Crew;
    std::vector<Q7::ScriptGame::StormGame::RepairState> States;
};

} // namespace test
