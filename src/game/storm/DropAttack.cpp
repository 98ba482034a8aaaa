/*
 * Turns one attack into up to TargetNum falling objects, each with its own delayed hit. Attack
 * picks the candidate buildings, starts a visual effect per drop and launches DelayedHit, which
 * waits out the fall, deals the damage, runs the hit callback and fires the events. Targets travel
 * between the two as ids, because a building may be gone by the time its object lands.
 */
#include "game/storm/DropAttack.h"

#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "engine/tasks/Wait.h"
#include "game/kit/utils/LRandom.h"
#include "game/storm/StormEvents.h"
#include "game/storm/StormGameMgr.h"
#include "game/weather/WeatherModule.h"

namespace Q7::ScriptGame::StormGame {

void DropAttack::Attack(IAttackTargetSelector& selector, const AttackData& data, OnHit onHit)
{
    TargetList targets;
    const bool enough = data.CfgId < 1 ? selector.Select(data.TargetNum, targets)
                                       : selector.SelectByCfgId(data.CfgId, data.TargetNum, targets);
    if (!enough) {
        D::I().Log("DropAttack target not enough");
    }
    int drops = 0;
    for (int drop = 0; data.TargetNum > 0 && !targets.empty() && drop < data.TargetNum; ++drop) {
        // Draws with replacement, so one building can take several drops and a short list still
        // serves the whole attack: 2 targets and a TargetNum of 5 give up to 5 drops.
        const int64_t id = targets[static_cast<size_t>(LRandom::GetRandom(0, static_cast<int>(targets.size())))];
        const IAttackTarget* target = StormTargets::FindAs<IAttackTarget>(id);
        if (!target) {
            continue;
        }
        const float u = LRandom::GetRandom(-RandomOffset, RandomOffset);
        const float v = LRandom::GetRandom(-RandomOffset, RandomOffset);
        Weather::WeatherModule::I().TriggerEffect(WeatherUtils::EffectType::DropObj,
                                                  {.Pos = target->TargetPos() + Vector3(u, v, 0) + Vector3(0, 2, 0),
                                                   .Euler = {0, LRandom::GetRandom(0.0F, 360.0F), 0}});
        // Divides by the number asked for, not the number dropped: 100 damage over 4 is 25 each,
        // and a skipped drop's share is not passed on to the others.
        static_cast<void>(DelayedHit(id, data.Damage / static_cast<float>(data.TargetNum), data, onHit));
        ++drops;
    }
    // An attack that drops nothing is over at once, so that the attack system does not wait for it.
    if (drops == 0) {
        EventMgr::I().FireEvent("DropAttack", TEventAttackFinish{.Id = data.Id, .Type = data.Type});
    }
}

// Bound to the game: an exit cancels the wait, and nothing of a game that is over is touched.
engine::Task<> DropAttack::DelayedHit(int64_t target, float damage, AttackData data, OnHit onHit)
{
    co_await engine::Delay(static_cast<double>(HitDelayMs) / 1000, StormGameMgr::I().GameToken());
    IAttackTarget* hit = StormTargets::FindAs<IAttackTarget>(target);
    if (!hit) {
        co_return;
    }
    hit->UnderAttack(nullptr, damage);
    if (onHit) {
        onHit(*hit);
    }
    EventMgr::I().FireEvent("DropAttack", TEventAttackFinish{.Id = data.Id, .Type = data.Type});
    EventMgr::I().FireEvent("DropAttack", TEventStormDropHit{.Go = hit->AttackTargetGo()});
}

} // namespace Q7::ScriptGame::StormGame
