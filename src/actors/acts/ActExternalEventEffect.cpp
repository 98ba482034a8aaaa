/*
 * Shows a pooled effect and can report one successful hit some time after a chosen outside event.
 * Start requests the effect and InitializeEffect places it; from then on two clocks matter, one
 * for the whole act and one that begins with the event. ReceiveEvent only sets a flag, and Update
 * does the waiting, firing and finishing. The act ends at the hit or when its duration runs out,
 * whichever comes first.
 */
#include "actors/acts/ActExternalEventEffect.h"

#include "actors/actor/ActorMgr.h"
#include "actors/acts/ActExtensions.h"
#include "actors/acts/ActKindData.h"
#include "actors/acts/EffectActSupport.h"
#include "actors/effects/EffectManager.h"
#include "core/log/D.h"

namespace Q7::ScriptCore {

const ActKind* ActEventEffectData::GetActType() const
{
    return &ActKindOf<ActExternalEventEffect>("ActExternalEventEffect");
}

void ActExternalEventEffect::OnInit(ActSet&, const ActData& actData)
{
    ResetEffectState();
    m_Timer = 0;
    m_ReceiveEventType = ActExternalEventTriggerType::None;
    m_FireEventType = ActEventTriggerType::SkillHit;
    m_FireTime = 0;
    m_ReceivedEvent = false;
    m_FireEventTimer = 0;
    const auto* data = dynamic_cast<const ActEventEffectData*>(&actData);
    if (!data) {
        return;
    }
    ReadEffectData(*data);
    m_AttachedActor = ActorMgr::GetActor(Extensions::ActorId(data->targetType, CommonInfo()));
    m_ReceiveEventType = data->receiveEvent;
    m_FireEventType = data->fireEvent;
    m_FireTime = data->fireTime;
}

bool ActExternalEventEffect::Start()
{
    // Without a positive duration the act finishes before any effect is requested.
    if (!Enable() || m_DurationTime <= 0) {
        return true;
    }
    m_Timer = 0;
    if (!RequestEffect("[ActEventEffect] Failed to load effect {0}, ActSet name: {1}")) {
        return true;
    }
    return IsFinished;
}

void ActExternalEventEffect::OnLateEffect()
{
    QEL::D::Error("[ActEffectEffect] Error: invalid act state IsFinished={0}, IsEnd={1},EffectName={2}, ActSet={3}, "
                  "{4}",
                  IsFinished, IsEnded, m_EffectName, BindActSet->ActSetDataName, BindActSet->Cookie);
}

// Returns true when the act is over because no effect was taken or the actor to attach to is
// unusable. A missing actor is only an error when attaching was asked for.
bool ActExternalEventEffect::InitializeEffect(const Ptr<Effect>& effect)
{
    if (!TakeEffect(effect, "[ActEventEffect] Failed to load effect {0}, ActSet name: {1}")) {
        return true;
    }
    if (!m_AttachedActor || !m_AttachedActor->IsLoaded()) {
        if (m_IsAttach) {
            QEL::D::Error("[ActEventEffect] Attempt to attach to a null actor, or not loaded, ActSet: {0}, {1}",
                          BindActSet->ActSetDataName, BindActSet->Cookie);
            return true;
        }
        effect->SetLocalPosition(m_TargetPos);
    } else if (m_IsAttach) {
        QEL::D::I().Assert(m_AttachedActor->IsLoaded(), "[ActEventEffect] Actor {0} is not loaded, ActSet name: {1}",
                           m_AttachedActor->ID, BindActSet->ActSetDataName);
        AttachToBone(Vector3::Zero);
    } else {
        QEL::D::I().Assert(m_AttachedActor->IsLoaded(), "[ActEffect] Actor {0} is not loaded, ActSet name: {1}",
                           m_AttachedActor->ID, BindActSet->ActSetDataName);
        m_EffectTransform->SetPosition(BonePosition(*m_AttachedActor, m_AttachedBoneName));
        PutOnGroundIfKept();
    }
    m_EffectTransform->SetLocalScale(Vector3::Scale(m_EffectTransform->LocalScale(), m_Scale));
    ShowEffect();
    return false;
}

// Only the first matching event counts. Repeats neither restart the delay nor lead to a second
// hit.
void ActExternalEventEffect::ReceiveEvent(ActExternalEventTriggerType triggerType)
{
    if (!m_ReceivedEvent && triggerType == m_ReceiveEventType) {
        m_ReceivedEvent = true;
        m_FireEventTimer = 0;
    }
}

bool ActExternalEventEffect::Update(const TimeDeltaInfo& info)
{
    m_Timer += info.DeltaTime;
    // The duration is checked before the delay, so it can cut off a pending hit. With a duration
    // of 2 and a fire time of 1, an event at 1.5 would fire after 2.5, and the act ends first
    // without a hit.
    if (m_Timer > m_DurationTime) {
        return true;
    }
    if (m_ReceivedEvent) {
        m_FireEventTimer += info.DeltaTime;
        if (m_FireEventTimer > m_FireTime) {
            // Finishing right after firing keeps the act to one hit per run.
            FireEvent();
            return true;
        }
    }
    HoldOnActor();
    return false;
}

void ActExternalEventEffect::FireEvent()
{
    // The hit goes to the bound set as a success under the common info's id. Other event types end
    // the act without reporting anything.
    if (m_FireEventType == ActEventTriggerType::SkillHit) {
        ActHelper::OnHitTarget(*BindActSet, CommonInfo().id, -1, ActResultType::Success);
    }
}

} // namespace Q7::ScriptCore
