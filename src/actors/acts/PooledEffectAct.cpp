/*
 * Carries one effect from request to return. RequestEffect asks the manager, OnEffectLoaded passes
 * the arrival to the subclass's InitializeEffect, and that can build on TakeEffect, then placement
 * or AttachToBone, then ShowEffect. UnloadEffect gives the effect back, from OnEnd or when the
 * actor is about to unload. The return rests on m_EffectGId, where zero means that nothing is
 * owed.
 */
#include "actors/acts/PooledEffectAct.h"

#include "actors/actor/QELActor.h"
#include "actors/acts/ActSet.h"
#include "actors/acts/EffectActSupport.h"
#include "actors/effects/EffectManager.h"
#include "core/log/D.h"

namespace Q7::ScriptCore {

// Only forgets: no effect is returned and no listener removed here, so the previous run must have
// gone through OnEnd first.
void PooledEffectAct::ResetEffectState()
{
    m_DurationTime = 0;
    m_EffectName.clear();
    m_TargetPos = {};
    m_Scale = {1, 1, 1};
    m_AttachedActor = nullptr;
    m_ListenBeforeUnload = false;
    m_IsAttach = false;
    m_KeepGround = false;
    m_AttachedBoneName.clear();
    m_EffectObj = nullptr;
    m_AttachedBone = nullptr;
    m_EffectTransform = nullptr;
    m_EffectInitialized = false;
    m_EffectGId = 0;
}

bool PooledEffectAct::RequestEffect(const QEL::LogText& failure)
{
    m_EffectInitialized = false;
    const Ptr<Effect> effect = EffectManager::I().CreateEffect(
        m_EffectName, -1, ForThisRun(this, &PooledEffectAct::OnEffectLoaded), EffectCacheType::Normal, false);
    if (!effect) {
        QEL::D::Error(failure, m_EffectName, BindActSet->ActSetDataName);
        return false;
    }
    m_EffectGId = effect->GId;
    return true;
}

void PooledEffectAct::OnEffectLoaded(const Ptr<Effect>& effect)
{
    if (IsFinished || IsEnded) {
        OnLateEffect();
        EffectManager::I().RemoveEffect(effect);
        return;
    }
    // InitializeEffect answers true for "finished", so a subclass that could not take its effect
    // returns true, which ends the act and leaves m_EffectInitialized false.
    IsFinished = InitializeEffect(effect);
    m_EffectInitialized = !IsFinished;
}

bool PooledEffectAct::TakeEffect(const Ptr<Effect>& effect, const QEL::LogText& failure)
{
    m_EffectObj = effect;
    if (!effect) {
        QEL::D::Error(failure, m_EffectName, BindActSet->ActSetDataName);
        return false;
    }
    effect->SetActive(false);
    m_EffectTransform = effect->transform();
    effect->SetLocalScale(Vector3::One);
    return true;
}

// Needs m_AttachedActor set and a successful TakeEffect before it, as both the actor and the
// effect's node are used unchecked.
void PooledEffectAct::AttachToBone(const Vector3& localPosition)
{
    m_AttachedBone = BoneOrModel(*m_AttachedActor, m_AttachedBoneName);
    m_EffectTransform->SetParent(m_AttachedBone, true);
    m_EffectTransform->SetLocalPosition(localPosition);
    m_EffectTransform->SetLocalEulerAngles({0, 0, 1});
    m_AttachedActor->RegisterActorEvent(Ref<PooledEffectAct>(this));
    m_ListenBeforeUnload = true;
}

void PooledEffectAct::SetEffectOnGround()
{
    SetOnGround(m_EffectTransform);
}

void PooledEffectAct::PutOnGroundIfKept()
{
    if (m_KeepGround) {
        SetEffectOnGround();
    }
}

void PooledEffectAct::ShowEffect()
{
    // Clearing comes after placement and before activation, so the jump to the new place leaves no
    // streak.
    ClearTrailRenderers(m_EffectTransform);
    m_EffectObj->SetActive(true);
}

bool PooledEffectAct::HoldOnActor()
{
    if (!m_EffectInitialized || !m_IsAttach || !m_EffectTransform) {
        return false;
    }
    PutOnGroundIfKept();
    // AttachToBone leaves a local rotation of (0, 0, 1); that differs from zero, so the first hold
    // resets it to identity and later ones skip the write.
    if (m_EffectTransform->LocalEulerAngles() != Vector3::Zero) {
        m_EffectTransform->SetLocalRotation(Quaternion::Identity);
    }
    return true;
}

void PooledEffectAct::StopListening()
{
    if (m_ListenBeforeUnload && m_AttachedActor) {
        m_AttachedActor->UnregisterActorEvent(Ref<PooledEffectAct>(this));
    }
    m_ListenBeforeUnload = false;
    m_AttachedActor = nullptr;
}

void PooledEffectAct::OnEnd(bool isCancel)
{
    StopListening();
    UnloadEffect();
    Act::OnEnd(isCancel);
}

void PooledEffectAct::UnloadEffect()
{
    if (m_EffectObj) {
        m_EffectObj->SetActive(false);
    }
    m_EffectInitialized = false;
    if (m_EffectGId != 0) {
        EffectManager::I().RemoveEffect(m_EffectGId);
    }
    // With the id at zero a second call returns nothing twice, as when OnEnd follows
    // OnActorPreUnload.
    m_EffectGId = 0;
    m_EffectObj = nullptr;
    m_EffectTransform = nullptr;
}

// The act stays registered and running; HoldOnActor answers false from here on, and OnEnd does the
// unregistering.
void PooledEffectAct::OnActorPreUnload(QELActor&)
{
    UnloadEffect();
}

} // namespace Q7::ScriptCore
