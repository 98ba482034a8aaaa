/*
 * Sends one piece of debris per attack from the water towards an outer building and tests each
 * frame whether it has come close enough to hit. Attack starts the effect, gives its buoyancy
 * component the building as goal, records the piece under the effect's id and registers the frame
 * update. Update deals the damage, ends the effect and fires the events; it unregisters itself
 * through Stop once no piece is left.
 */
#include "game/storm/FloatAttack.h"

#include "core/events/EventMgr.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/log/D.h"
#include "engine/scene/Node.h"
#include "game/kit/utils/LRandom.h"
#include "game/storm/StormEvents.h"
#include "game/storm/StormGameUtil.h"
#include "game/weather/WeatherModule.h"
#include "water/buoyancy/HV_Buoyancy.h"

#include <cmath>

namespace Q7::ScriptGame::StormGame {

using WeatherUtils::EffectType;

void FloatAttack::Attack(IAttackTargetSelector& selector, const AttackData& data, OnHit /*onHit*/)
{
    m_AttackData = data;
    TargetList targets;
    selector.SelectOutside(1, targets);
    const ITarget* target = targets.empty() ? nullptr : StormTargets::Find(targets.front());
    if (!target) {
        D::I().Log("FloatAttack target not enough");
        // Over at once, so that the attack system does not wait for it.
        EventMgr::I().FireEvent("FloatAttack", TEventAttackFinish{.Id = data.Id, .Type = data.Type});
        return;
    }
    const Vector3 pos = target->TargetPos();
    // Based on the line from the centre of all targets to this one, so that the piece starts on
    // the outer side of the building, SpawnDist away from it.
    const Vector3 dir = StormGameUtil::RandomDirection(pos - selector.AllTargetsCenter(), 20);
    const int32_t effect = Weather::WeatherModule::I().TriggerEffect(
        EffectType::Impact, {.Pos = pos + dir * SpawnDist, .Euler = {0, LRandom::GetRandom(0.0F, 360.0F), 0}});
    if (const Ref<Node> piece = Weather::WeatherModule::I().GetEffectGo(EffectType::Impact, effect)) {
        if (const Ref<HVN::HV_Buoyancy> buoyancy = piece->GetComponent<HVN::HV_Buoyancy>()) {
            buoyancy->TargetPos = pos;
        }
    }
    // One piece is thrown whatever TargetNum says, yet it carries a single share: 90 damage with a
    // TargetNum of 3 gives 30. A TargetNum of 0 gives no damage instead of a division by zero.
    m_Floatings[effect] = {.Target = targets.front(),
                           .SingleDamage = data.TargetNum != 0 ? data.Damage / static_cast<float>(data.TargetNum) : 0,
                           .Id = effect,
                           .AttackId = data.Id,
                           .AttackType = data.Type};
    if (!m_Executing) {
        m_Executing = true;
        FrameUpdateRegistry::I().RegisterUpdate(this, &FloatAttack::Update);
    }
}

void FloatAttack::Update(float /*dt*/)
{
    if (m_Floatings.empty()) {
        if (m_Executing) {
            Stop();
        }
        return;
    }
    // Walks a copy, since the loop erases entries and event handlers may call Attack or Stop,
    // which change the map.
    for (const auto& [id, floating] : std::map<int32_t, FloatAttackData>(m_Floatings)) {
        const Ref<Node> piece = Weather::WeatherModule::I().GetEffectGo(EffectType::Impact, id);
        IAttackTarget* target = StormTargets::FindAs<IAttackTarget>(floating.Target);
        if (!piece || !target) {
            m_Floatings.erase(id);
            continue;
        }
        const Vector3 reach = target->TargetRenderPos();
        const Vector3 d = piece->Position() - reach;
        // The reach grows with the building: an x extent of 1.5 gives a hit below 3.8 units.
        if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) >= target->TargetExtents().x + DamageRadius) {
            continue;
        }
        target->UnderAttack(this, floating.SingleDamage);
        Weather::WeatherModule::I().EndEffect(EffectType::Impact,
                                              {.Pos = reach + d * 0.3F + Vector3(0, 1.8F, 0), .Id = id});
        // Each floating finishes its own attack: the id of the last one thrown would end another attack's wait and
        // leave this one executing.
        EventMgr::I().FireEvent(this, TEventAttackFinish{.Id = floating.AttackId, .Type = floating.AttackType});
        EventMgr::I().FireEvent(this, TEventStormFloatHit{.Go = target->AttackTargetGo()});
        m_Floatings.erase(id);
    }
}

void FloatAttack::Stop()
{
    for (const auto& [id, floating] : m_Floatings) {
        Weather::WeatherModule::I().EndEffect(EffectType::Impact, {.Id = id});
    }
    m_Floatings.clear();
    m_Executing = false;
    FrameUpdateRegistry::I().UnregisterUpdate(this);
}

} // namespace Q7::ScriptGame::StormGame
