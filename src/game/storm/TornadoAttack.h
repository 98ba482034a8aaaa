#pragma once

#include "base/math/Vector3.h"
#include "game/Fwd.h"
#include "game/storm/AttackTypes.h"

#include <optional>
#include <set>
#include <vector>

namespace Q7::ScriptGame::StormGame {

/// A waterspout that comes in from far out, passes its first building in 6 s and leaves again in another 6 s, hitting
/// its first building when it comes close and spreading to the buildings next to those it has hit: at most
/// `TargetNum` hits, each building at most once. One runs at a time. Main thread only.
class TornadoAttack final : public Object, public IAttack
{
public:
    static constexpr int64_t InOutDuration = 6000;
    static constexpr float CurveStartProgress = 0.8F;
    static constexpr float DamageRadius = 16;
    static constexpr float SpawnDist = 60;

    struct AttackPath
    {
        std::optional<int64_t> Target;
        Vector3 Pos;
        int64_t TimeStamp = 0;
        std::optional<Vector3> AdjustedPos;

        Vector3 RealPos() const;
    };

    void Attack(IAttackTargetSelector& selector, const AttackData& data, OnHit onHit) override;
    /// Only while running; ends the effect and finishes the attack.
    void Stop() override;
    void Update(float dt);

private:
    void CheckDamage();

    Vector3 m_StartPos;
    Vector3 m_EndPos;
    Vector3 m_CurrentPos;
    std::set<int64_t> m_DamagedTarget;
    std::vector<AttackPath> m_AttackPath;
    std::vector<int64_t> m_DamageCheckList;
    bool m_Executing = false;
    int32_t m_Index = 0;
    int64_t m_Id = 0;
    int32_t m_Type = 0;
    int32_t m_RemainCount = 0;
    float m_SingleDamage = 0;
    OnHit m_OnHit;
};

} // namespace Q7::ScriptGame::StormGame
