/*
 * Plays one animation state on an actor as an act. OnInit gathers the settings from the datum and
 * the set's environment variables, Start checks the actor and hands over to StartAnimation, and
 * Update polls the actor until the state is no longer playing. Hits travel the other way: the
 * actor's animation events reach OnAnimatorEvent, which reports them for the set, until OnEnd
 * removes the registration.
 */
#include "actors/acts/ActAnimation.h"

#include "actors/actor/ActorMgr.h"
#include "actors/acts/ActExtensions.h"
#include "actors/acts/ActKindData.h"
#include "actors/acts/ActSet.h"
#include "core/log/D.h"

namespace Q7::ScriptCore {

const ActKind* ActAnimationData::GetActType() const
{
    return &ActKindOf<ActAnimation>("ActAnimation");
}

void ActAnimation::OnInit(ActSet& actSet, const ActData& actData)
{
    m_TransitionTime = 0;
    m_AnimationState.clear();
    m_LoopTime = false;
    m_IsRandomStart = false;
    m_ResetTime = 0;
    m_Actor = nullptr;
    m_NeedFireHitEvent = false;
    m_NeedLookTarget = false;
    m_TargetIndex = -1;
    m_TargetActorId = CommonInfo().target;
    scType = actSet.TimeType();
    const ActSet::Variables& variables = actSet.EnvironmentVariables;
    if (const auto index = variables.find(ActConst::CActEvTargetIndex); index != variables.end()) {
        m_TargetIndex = index->second.GetValue<std::int32_t>(-1);
    }
    const auto* data = dynamic_cast<const ActAnimationData*>(&actData);
    if (!data) {
        return;
    }
    m_Actor = ActorMgr::GetActor(Extensions::ActorId(data->targetType, CommonInfo()));
    // An environment variable wins over the datum: with 0.1 under CActEvAnimTransitionTime and 0.3
    // in the datum, the cross-fade time is 0.1.
    const auto transition = variables.find(ActConst::CActEvAnimTransitionTime);
    m_TransitionTime = transition != variables.end() ? transition->second.GetValue<float>() : data->transitionTime;
    const auto name = variables.find(ActConst::CActEvAnimName);
    m_AnimationState = name != variables.end() ? name->second.GetValue<std::string>() : data->animationState;
    m_NeedFireHitEvent = data->needFireHitEvent;
    m_NeedLookTarget = data->needLookTarget;
    m_LoopTime = data->loopTime;
    m_IsRandomStart = data->randomStart;
    m_ResetTime = data->resetTime;
    FireActionEndEventWhenEnd = data->fireEndEventWhenEnd;
}

bool ActAnimation::Start()
{
    if (!Enable()) {
        return true;
    }
    if (!m_Actor) {
        QEL::D::Error("[ActAnimation] Failed to play animation, actor is null, ActSet = {0}",
                      BindActSet->ActSetDataName);
        return true;
    }
    if (!m_Actor->IsLoaded()) {
        return true;
    }
    // StartAnimation tells whether a state was started, Start whether the act has finished, hence
    // the negation.
    return !StartAnimation();
}

bool ActAnimation::StartAnimation()
{
    m_Actor->SetActive(true);
    if (m_AnimationState.empty()) {
        return false;
    }
    // Registering replaces another act's callbacks on the same actor; that act's OnEnd then finds
    // a different owner and leaves these in place.
    m_Actor->RegisterAnimationEventCallback(this, nullptr, {this, &ActAnimation::OnAnimatorEvent}, nullptr);
    if (m_NeedLookTarget) {
        LookAtTarget();
    }
    m_Actor->SetAnimation(m_AnimationState, scType, m_TransitionTime, false);
    return true;
}

void ActAnimation::LookAtTarget()
{
    if (const Ptr<QELActor> target = ActorMgr::GetActor(m_TargetActorId)) {
        m_Actor->LookAt(target->position());
    }
}

void ActAnimation::OnAnimatorEvent(const std::string& funcName, int)
{
    // End sets IsEnded first, so an event that arrives during or after the end reports no hit.
    if (m_NeedFireHitEvent && funcName == ActConst::ActEventFuncNameSkillHit && BindActSet && !IsEnded) {
        ActHelper::OnHitTarget(*BindActSet, CommonInfo().id, m_TargetIndex, ActResultType::Success);
    }
}

bool ActAnimation::Update(const TimeDeltaInfo&)
{
    // A model without an animator reports nothing as playing, so the act finishes on its first
    // update.
    return !m_Actor || !m_Actor->IsPlayingAnimation(m_AnimationState);
}

void ActAnimation::OnEnd(bool isCancel)
{
    if (m_Actor) {
        m_Actor->UnregisterAnimationEventCallback(this);
    }
    Act::OnEnd(isCancel);
}

} // namespace Q7::ScriptCore
