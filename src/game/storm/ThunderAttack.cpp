/*
 * Resolves a whole lightning or wave attack inside one call: it selects buildings, draws strikes
 * among them, and reports the end by event. Nothing outlives the call, so there is no state to
 * stop.
 */
#include "game/storm/ThunderAttack.h"

#include "config/tables/storm.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "game/kit/utils/LRandom.h"
#include "game/storm/StormEvents.h"
#include "game/weather/WeatherModule.h"
#include "script/camera/VibrateMgr.h"

namespace Q7::ScriptGame::StormGame {

void ThunderAttack::Attack(IAttackTargetSelector& selector, const AttackData& data, OnHit onHit)
{
    TargetList targets;
    // A `CfgId` of 1 or more narrows the selection to that kind of building. Too few targets is
    // only logged, and the strikes fall on those found.
    const bool enough = data.CfgId < 1 ? selector.Select(data.TargetNum, targets)
                                       : selector.SelectByCfgId(data.CfgId, data.TargetNum, targets);
    if (!enough) {
        D::I().Log("ThunderAttack target not enough");
    }
    const bool isSmall = data.Type == XCfg::StormGameAttackType::I().ThunderSmall();
    for (int hit = 0; data.TargetNum > 0 && !targets.empty() && hit < data.TargetNum; ++hit) {
        // Each strike draws afresh, so one building can be hit repeatedly. An id that no longer
        // resolves uses up its strike.
        const int64_t id = targets[static_cast<size_t>(LRandom::GetRandom(0, static_cast<int>(targets.size())))];
        IAttackTarget* target = StormTargets::FindAs<IAttackTarget>(id);
        if (!target) {
            continue;
        }
        // The share depends on the strikes asked for, not the buildings found: damage 90 over 3
        // strikes is 30 each, even with one building.
        target->UnderAttack(this, data.Damage / static_cast<float>(data.TargetNum));
        if (onHit) {
            onHit(*target);
        }
        const float u = LRandom::GetRandom(-RandomOffset, RandomOffset);
        const float v = LRandom::GetRandom(-RandomOffset, RandomOffset);
        Weather::WeatherModule::I().TriggerEffect(isSmall ? WeatherUtils::EffectType::ThunderSmall
                                                          : WeatherUtils::EffectType::Thunder,
                                                  {.Pos = target->TargetPos() + Vector3(u, v, 0)});
        if (!isSmall) {
            VibrateMgr::Play();
        }
    }
    EventMgr::I().FireEvent("ThunderAttack", TEventAttackFinish{.Id = data.Id, .Type = data.Type});
}

} // namespace Q7::ScriptGame::StormGame
