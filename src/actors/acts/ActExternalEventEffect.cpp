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
    m_TargetPos = {};
    m_AttachedActor = nullptr;
    m_DurationTime = 0;
    m_Timer = 0;
    m_ReceiveEventType = ActExternalEventTriggerType::None;
    m_FireEventType = ActEventTriggerType::SkillHit;
    m_FireTime = 0;
    m_IsAttach = false;
    m_Scale = {1, 1, 1};
    m_KeepGround = false;
    m_AttachedBoneName.clear();
    m_EffectName.clear();
    m_EffectInitialized = false;
    m_EffectObj = nullptr;
    m_EffectTransform = nullptr;
    m_AttachedBone = nullptr;
    m_ListenBeforeUnload = false;
    m_ReceivedEvent = false;
    m_FireEventTimer = 0;
    m_EffectGId = 0;
    const auto* data = dynamic_cast<const ActEventEffectData*>(&actData);
    if (!data) {
        return;
    }
    m_AttachedActor = ActorMgr::GetActor(Extensions::ActorId(data->targetType, CommonInfo()));
    m_TargetPos = Extensions::Position(data->targetType, CommonInfo());
    m_EffectName = data->prefab;
    m_DurationTime = data->time;
    m_ReceiveEventType = data->receiveEvent;
    m_FireEventType = data->fireEvent;
    m_IsAttach = data->isAttach;
    m_FireTime = data->fireTime;
    m_Scale = data->scale;
    m_KeepGround = data->keepGround;
    m_AttachedBoneName = data->bone;
}

bool ActExternalEventEffect::Start()
{
    if (!Enable() || m_DurationTime <= 0) {
        return true;
    }
    m_EffectInitialized = false;
    m_Timer = 0;
    const Ptr<Effect> effect = EffectManager::I().CreateEffect(
        m_EffectName, -1, ForThisRun(this, &ActExternalEventEffect::OnEffectLoaded), EffectCacheType::Normal, false);
    if (!effect) {
        QEL::D::Error("[ActEventEffect] Failed to load effect {0}, ActSet name: {1}", m_EffectName,
                      BindActSet->ActSetDataName);
        return true;
    }
    m_EffectGId = effect->GId;
    return IsFinished;
}

void ActExternalEventEffect::OnEffectLoaded(const Ptr<Effect>& effect)
{
    if (IsFinished || IsEnded) {
        QEL::D::Error(
            "[ActEffectEffect] Error: invalid act state IsFinished={0}, IsEnd={1},EffectName={2}, ActSet={3}, "
            "{4}",
            IsFinished, IsEnded, m_EffectName, BindActSet->ActSetDataName, BindActSet->Cookie);
        EffectManager::I().RemoveEffect(effect);
        return;
    }
    IsFinished = InitializeEffect(effect);
    m_EffectInitialized = !IsFinished;
}

bool ActExternalEventEffect::InitializeEffect(const Ptr<Effect>& effect)
{
    m_EffectObj = effect;
    if (!effect) {
        QEL::D::Error("[ActEventEffect] Failed to load effect {0}, ActSet name: {1}", m_EffectName,
                      BindActSet->ActSetDataName);
        return true;
    }
    effect->SetActive(false);
    m_EffectTransform = effect->transform();
    effect->SetLocalScale(Vector3::One);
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
        m_AttachedBone = BoneOrModel(*m_AttachedActor, m_AttachedBoneName);
        m_EffectTransform->SetParent(m_AttachedBone, true);
        m_EffectTransform->SetLocalPosition(Vector3::Zero);
        m_EffectTransform->SetLocalEulerAngles({0, 0, 1});
        m_AttachedActor->RegisterActorEvent(Ref<ActExternalEventEffect>(this));
        m_ListenBeforeUnload = true;
    } else {
        QEL::D::I().Assert(m_AttachedActor->IsLoaded(), "[ActEffect] Actor {0} is not loaded, ActSet name: {1}",
                           m_AttachedActor->ID, BindActSet->ActSetDataName);
        m_EffectTransform->SetPosition(BonePosition(*m_AttachedActor, m_AttachedBoneName));
        if (m_KeepGround) {
            SetOnGround(m_EffectTransform);
        }
    }
    m_EffectTransform->SetLocalScale(Vector3::Scale(m_EffectTransform->LocalScale(), m_Scale));
    ClearTrailRenderers(m_EffectTransform);
    effect->SetActive(true);
    return false;
}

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
    if (m_Timer > m_DurationTime) {
        return true;
    }
    if (m_ReceivedEvent) {
        m_FireEventTimer += info.DeltaTime;
        if (m_FireEventTimer > m_FireTime) {
            FireEvent();
            return true;
        }
    }
    if (m_EffectInitialized && m_IsAttach && m_EffectTransform) {
        if (m_KeepGround) {
            SetOnGround(m_EffectTransform);
        }
        if (m_EffectTransform->LocalEulerAngles() != Vector3::Zero) {
            m_EffectTransform->SetLocalRotation(Quaternion::Identity);
        }
    }
    return false;
}

void ActExternalEventEffect::FireEvent()
{
    if (m_FireEventType == ActEventTriggerType::SkillHit) {
        ActHelper::OnHitTarget(*BindActSet, CommonInfo().id, -1, ActResultType::Success);
    }
}

void ActExternalEventEffect::OnEnd(bool isCancel)
{
    if (m_ListenBeforeUnload && m_AttachedActor) {
        m_AttachedActor->UnregisterActorEvent(Ref<ActExternalEventEffect>(this));
    }
    m_ListenBeforeUnload = false;
    m_AttachedActor = nullptr;
    UnloadEffect();
    Act::OnEnd(isCancel);
}

void ActExternalEventEffect::UnloadEffect()
{
    if (m_EffectObj) {
        m_EffectObj->SetActive(false);
    }
    m_EffectInitialized = false;
    if (m_EffectGId != 0) {
        EffectManager::I().RemoveEffect(m_EffectGId);
    }
    m_EffectGId = 0;
    m_EffectObj = nullptr;
    m_EffectTransform = nullptr;
}

void ActExternalEventEffect::OnActorPreUnload(QELActor&)
{
    UnloadEffect();
}

} // namespace Q7::ScriptCore
