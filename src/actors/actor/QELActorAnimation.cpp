/*
 * Drives the animation of an actor's loaded model. FindAnimation looks through the model and sets
 * m_UvAnim and m_AnimatorWrapper, and the playback methods work on what it found. Playing a state
 * also selects a speed type, whose factor is multiplied by the show-time factor to give the
 * playback speed. Events come back through the wrapper itself or, for an engine animator, through
 * a receiver on the wrapper's node, with one owner recorded at a time.
 */
#include "actors/actor/ActorUvAnim.h"
#include "actors/actor/AnimationEventReceiver.h"
#include "actors/actor/QELActor.h"
#include "actors/animation/AnimatorWrapper.h"
#include "actors/animation/EngineAnimator.h"
#include "core/log/D.h"
#include "engine/animation/Animator.h"
#include "engine/reflect/Reflect.h"

// The animation members of `QELActor`: everything goes through the model's animator wrapper.

namespace Q7::ScriptCore {
namespace {

/// The engine's animator delivers only its "skillhit" events, through a receiver beside it.
bool IsEngineBacked(const AnimatorWrapper& wrapper)
{
    // A wrapper without an animator also gives false, since the cast of a null pointer is null,
    // and so takes the wrapper's own event path.
    return dynamic_cast<EngineAnimator*>(wrapper.Animator()) != nullptr;
}

bool HasImplementation(const Ref<AnimatorWrapper>& wrapper)
{
    // A wrapper can exist with no animator behind it, so both are tested before a call goes
    // through.
    return wrapper && wrapper->Animator() != nullptr;
}

} // namespace

void AnimationEventReceiver::RegisterType()
{
    engine::Reflect<AnimationEventReceiver, engine::Component>("AnimationEventReceiver")
        .Method("skillhit", &AnimationEventReceiver::skillhit);
}

void AnimationEventReceiver::skillhit(int val)
{
    // ActAnimation compares this name with ActConst::ActEventFuncNameSkillHit, so the two texts
    // must stay equal for a hit to be reported.
    m_IntEventCallback("skillhit", val);
}

void QELActor::FindAnimation(const Ref<Node>& model)
{
    // Both fields are overwritten even when nothing is found, so no component of a replaced model
    // stays behind.
    m_UvAnim = model->GetComponentInChildren<ActorUvAnim>(true);
    m_AnimatorWrapper = model->GetComponentInChildren<AnimatorWrapper>(true);
    if (m_AnimatorWrapper) {
        return;
    }
    const Ref<engine::Animator> animator = model->GetComponentInChildren<engine::Animator>(true);
    // An animator without a controller gets no wrapper; the field then stays empty and the
    // playback calls do nothing.
    if (animator && animator->Controller()) {
        m_AnimatorWrapper = animator->GetNode()->AddComponent<AnimatorWrapper>();
        m_AnimatorWrapper->InitInGame();
    }
}

void QELActor::SetAnimation(const std::string& aniName, SpeedControlType speedType, float t, bool)
{
    // The UV animation and the animator are independent: a model may have either, both or neither,
    // and both get the same name.
    if (m_UvAnim) {
        m_UvAnim->SetAnimation(aniName);
    }
    if (m_AnimatorWrapper) {
        PlayAnimation(m_AnimatorWrapper, aniName, speedType, t);
    }
}

void QELActor::PlayAnimation(const Ref<AnimatorWrapper>& wrapper, const std::string& animationName,
                             SpeedControlType speedType, float t)
{
    m_CurrentAnimationState = animationName;
    if (!HasImplementation(wrapper)) {
        return;
    }
    QEL::D::I().Assert(wrapper->HasState(0, NameHash(animationName)), "模型 {0} 中缺少 {1} 动画.", m_Name,
                       animationName);
    wrapper->CrossFade(NameHash(animationName), t);
    m_SpeedControlType = speedType;
    // With a Rush factor of 2 and a ShowTime factor of 0.5, a Rush state plays at 2 * 0.5 = 1.
    wrapper->SetSpeed(SpeedFactor(speedType) * SpeedFactor(SpeedControlType::ShowTime));
}

float QELActor::SpeedFactor(SpeedControlType type) const
{
    const auto found = m_TimeScaleMap.find(type);
    return found == m_TimeScaleMap.end() ? 1.0f : found->second;
}

void QELActor::SetSpeedFactor(SpeedControlType type, float speedFactor)
{
    // Without an animator the factor is not stored either, so it must be set after the model has
    // arrived.
    if (!HasImplementation(m_AnimatorWrapper)) {
        return;
    }
    m_TimeScaleMap[type] = speedFactor;
    if (type == SpeedControlType::Constant || type == m_SpeedControlType) {
        m_AnimatorWrapper->SetSpeed(SpeedFactor(SpeedControlType::ShowTime) * speedFactor);
    }
}

void QELActor::ApplySpeed(float speed)
{
    if (HasImplementation(m_AnimatorWrapper)) {
        m_AnimatorWrapper->SetSpeed(speed);
    }
}

void QELActor::PauseAnimation()
{
    ApplySpeed(0);
}

void QELActor::ResumeAnimation()
{
    ApplySpeed(1);
}

bool QELActor::IsPlayingAnimation(const std::string& name) const
{
    return HasImplementation(m_AnimatorWrapper) && m_AnimatorWrapper->IsPlayingAnimation(name);
}

bool QELActor::IsPlayingAnimation(const std::vector<std::string>& names) const
{
    for (const std::string& name : names) {
        if (IsPlayingAnimation(name)) {
            return true;
        }
    }
    return false;
}

bool QELActor::HasState(const std::string& aimName) const
{
    return HasImplementation(m_AnimatorWrapper) && m_AnimatorWrapper->HasState(0, NameHash(aimName));
}

bool QELActor::IsLoopAnimationPlaying(const std::string&) const
{
    return false;
}

float QELActor::GetCurrentNormalizedTime() const
{
    return HasImplementation(m_AnimatorWrapper) ? m_AnimatorWrapper->GetCurrentNormalizedTime() : 0.0f;
}

std::vector<std::string> QELActor::GetAnimationNames() const
{
    return HasImplementation(m_AnimatorWrapper) ? m_AnimatorWrapper->GetAnimationNames() : std::vector<std::string>();
}

float QELActor::GetAnimatorValue(const std::string& name) const
{
    return HasImplementation(m_AnimatorWrapper) ? m_AnimatorWrapper->GetFloat(NameHash(name)) : 0.0f;
}

void QELActor::SetAnimatorValue(const std::string& name, float value)
{
    // Writes to an inactive or disabled wrapper are dropped, not kept for later; the getter has no
    // such condition.
    if (HasImplementation(m_AnimatorWrapper) && m_AnimatorWrapper->IsActiveAndEnabled()) {
        m_AnimatorWrapper->SetFloat(NameHash(name), value);
    }
}

void QELActor::SetAnimatorValue(const std::string& name, int value)
{
    if (HasImplementation(m_AnimatorWrapper) && m_AnimatorWrapper->IsActiveAndEnabled()) {
        m_AnimatorWrapper->SetInteger(NameHash(name), value);
    }
}

void QELActor::RegisterAnimationEventCallback(const Object* owner, StringEvent stringEventCallback,
                                              IntEvent intEventCallback, FloatEvent floatEventCallback)
{
    if (!m_AnimatorWrapper) {
        return;
    }
    // The receiver takes just the int callback; the string and float ones are dropped on this
    // path.
    if (IsEngineBacked(*m_AnimatorWrapper)) {
        const Ref<AnimationEventReceiver> receiver =
            m_AnimatorWrapper->GetNode()->GetOrAddComponent<AnimationEventReceiver>();
        receiver->RegisterAnimationEventCallback(std::move(intEventCallback));
    } else {
        m_AnimatorWrapper->RegisterAnimationEventCallback(std::move(stringEventCallback), std::move(intEventCallback),
                                                          std::move(floatEventCallback));
    }
    m_AnimationEventListener = owner;
}

void QELActor::UnregisterAnimationEventCallback(const Object* owner)
{
    // An owner whose registration was replaced gets no further, so it cannot remove its
    // successor's callbacks.
    if (!m_AnimatorWrapper || owner != m_AnimationEventListener.Get()) {
        return;
    }
    if (IsEngineBacked(*m_AnimatorWrapper)) {
        if (const Ref<AnimationEventReceiver> receiver =
                m_AnimatorWrapper->GetNode()->GetComponent<AnimationEventReceiver>()) {
            receiver->UnRegisterAnimationEventCallback();
        }
    } else {
        m_AnimatorWrapper->UnregisterAnimationEventCallback();
    }
}

} // namespace Q7::ScriptCore
