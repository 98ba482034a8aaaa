#pragma once

#include "base/object/Object.h"
#include "game/Fwd.h"
#include "game/storm/AttackTypes.h"

#include <map>

namespace Q7::ScriptGame::StormGame {

/// Floating debris: it appears out on the water and drifts onto an outer building, which it hits once it comes close.
/// Each piece finishes its own attack. Main thread only.
class FloatAttack final : public Object, public IAttack
{
public:
    static constexpr float SpawnDist = 40;
    static constexpr float DamageRadius = 2.3F;

    struct FloatAttackData
    {
        int64_t Target = 0;
        float SingleDamage = 0;
        /// The effect's id.
        int32_t Id = 0;
        /// The attack that the piece belongs to.
        int64_t AttackId = 0;
        int32_t AttackType = 0;
    };

    void Attack(IAttackTargetSelector& selector, const AttackData& data, OnHit onHit) override;
    /// Ends every piece without a hit.
    void Stop() override;
    void Update(float dt);

private:
    std::map<int32_t, FloatAttackData> m_Floatings;
    AttackData m_AttackData;
    bool m_Executing = false;
};

} // namespace Q7::ScriptGame::StormGame
