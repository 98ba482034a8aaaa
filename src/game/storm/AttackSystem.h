#pragma once

#include "base/object/Object.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "game/Fwd.h"
#include "game/storm/AttackTypes.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Q7::ScriptGame::StormGame {

struct TEventAttackFinish;

/// Lasting damage: an attack's hit leaves its target taking damage in ticks for a while. Timed on the server clock.
class DotComponent
{
public:
    /// The attacker named in the damage that a tick deals; it does nothing itself.
    struct DotAttack final : IAttack
    {
        void Attack(IAttackTargetSelector& /*selector*/, const AttackData& /*data*/, OnHit /*onHit*/) override {}
        void Stop() override {}

        float Dot = 0;
        int64_t DotTime = 0;
        int64_t EndTime = 0;
        int64_t Interval = 0;
        int64_t Target = 0;
        IAttack* FromAttack = nullptr;
    };

    void Append(const IAttackTarget& target, int64_t duration, int64_t interval, float dot, IAttack* fromAttack);
    void Remove(int64_t target);
    void Clear() { m_Dots.clear(); }
    /// The last tick and the removal may fall in one update.
    void Update(float dt);
    size_t Count() const { return m_Dots.size(); }

private:
    std::vector<std::unique_ptr<DotAttack>> m_Dots;
};

/// What an attack system is made of.
struct AttackSystemDesc
{
    IAttackTargetSelector* Selector = nullptr;
    std::map<int32_t, IAttack*> AttackMap;
    IAttackGenerator* Generator = nullptr;
    int64_t MaxDelay = 0;
};

/// What a running storm game attacks with: it takes the generator's attacks each frame and those of the entry points,
/// lets each wait its delay, hands it to the implementation of its type, adds lasting damage after hits, and knows
/// which attacks are under way until their finish events. The play module makes one per game. Main thread only.
class AttackSystem final : public Object
{
public:
    void Init(AttackSystemDesc desc);
    void Start(int64_t startTime);
    void Update(float dt);
    /// Runs by itself; a delay is engine time, which a pause of the game does not stop.
    void Attack(AttackData data, int64_t delayMs);
    /// Handed in and not finished; it may still be waiting its delay.
    bool IsAttackTypeExecuting(int type) const { return m_ExecutingAttacks.contains(type); }
    void RemoveTargetDot(int64_t target) { m_DotComp.Remove(target); }
    /// Attacks still waiting their delay go on afterwards, while the system is initialised.
    void Stop();
    /// Attacks still waiting end without effect.
    void DeInit();

    DotComponent& DotComp() { return m_DotComp; }
    bool Inited() const { return m_Inited; }

private:
    void OnAttackFinish(const TEventAttackFinish& event);
    engine::Task<> RunAttack(AttackData data, int64_t delayMs);

    IAttackTargetSelector* m_Selector = nullptr;
    IAttackGenerator* m_AttackGenerator = nullptr;
    std::map<int32_t, IAttack*> m_AttackMap;
    int64_t m_MaxDelay = 0;
    std::vector<AttackData> m_WaitingAttackData;
    std::map<int32_t, std::set<int64_t>> m_ExecutingAttacks;
    DotComponent m_DotComp;
    bool m_Inited = false;
    engine::CancellationSource m_Cancel;
};

} // namespace Q7::ScriptGame::StormGame
