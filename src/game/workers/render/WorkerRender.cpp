/*
 * Drives a worker's figure: its animator parameters, the act set that plays its current animation,
 * its place in the world, and the sounds and effects that its clips ask for. The constructor hooks
 * the actor's clip events to the two static OnAnimationEvent overloads, which
 * AnimationEventTrigger also calls for models with no WorkerRender. Both play methods go through
 * StartAct, which keeps the cookie of the running set so that the next start or DeInit can cancel
 * it. DeInit has to run before the object goes away, because the registered callbacks capture it.
 * After DeInit, or with a null actor, playing and setting parameters do nothing.
 */
#include "game/workers/render/WorkerRender.h"

#include "actors/actor/QELActor.h"
#include "actors/acts/ActConst.h"
#include "actors/acts/ActMgr.h"
#include "actors/acts/ActSet.h"
#include "actors/effects/EffectManager.h"
#include "base/text/Format.h"
#include "engine/reflect/Reflect.h"
#include "game/audio/AnimAudioModule.h"
#include "game/kit/utils/LRandom.h"
#include "game/workers/ConstWorker.h"
#include "game/workers/WorkerConfig.h"

namespace Q7::ScriptGame::Worker {
namespace {

constexpr std::string_view kAudioEvent = "AudioEvent";
constexpr std::string_view kEffectEvent = "EffectEvent";
constexpr std::string_view kEffectRemoveEvent = "EffectRemoveEvent";
/// How long an effect that a clip raised lives.
constexpr float kEffectLifetime = 5;
constexpr float kAnimTransitionTime = 0.15F;

} // namespace

WorkerRender::WorkerRender(Ref<Node> go, Ptr<QELActor> actor) : m_go(std::move(go)), m_Actor(std::move(actor))
{
    if (!m_Actor) {
        return;
    }
    // A random offset from 0 to 1 lets figures that play the same clip be out of step with each
    // other.
    m_Actor->SetAnimatorValue(std::string(c_ParamCycleOffset), LRandom::GetRandom(0.0F, 1.0F));
    m_Actor->SetAnimatorValue(std::string(ConstWorker::AnimationParaWalkSpeed), 0.5F);
    // The climb speed is the length of the climb curve over the time a debarkation takes: a curve
    // that ends at 3 with a total of 2 would give 1.5. With no curve the parameter keeps the
    // animator's own value.
    const Ptr<AnimationClipMotionCurveInfo>& climb = WorkerConfig::I().m_UpCurveInfo;
    if (climb) {
        m_Actor->SetAnimatorValue(std::string(ConstWorker::AnimationParaUpSpeed),
                                  climb->CurveZ.EndTime() / ConstWorker::DebarkationTotalTime);
    }
    // Registered under this object as the key, which DeInit uses to unregister. The lambdas read
    // m_go when an event fires, not when they are registered.
    m_Actor->RegisterAnimationEventCallback(
        this,
        QELActor::StringEvent(
            this, [this](const std::string& name, const std::string& param) { OnAnimationEvent(name, param, m_go); }),
        QELActor::IntEvent(this, [this](const std::string& name, int param) { OnAnimationEvent(name, param, m_go); }),
        nullptr);
}

void WorkerRender::DeInit()
{
    // An animation that has not started yet would start on a figure that is gone.
    if (m_CurrentAnimActCookie > 0) {
        ActMgr::CancelActSet(std::exchange(m_CurrentAnimActCookie, 0));
    }
    if (m_Actor) {
        m_Actor->UnregisterAnimationEventCallback(this);
    }
    // Released last, since the steps above still need the actor; from here on Position gives the
    // default vector and SetPosition does nothing.
    m_go = nullptr;
    m_Actor = nullptr;
}

base::Vector3 WorkerRender::Position() const
{
    return m_go ? m_go->Position() : base::Vector3();
}

void WorkerRender::SetPosition(base::Vector3 position)
{
    if (engine::Node* const go = m_go.Get()) {
        Place(*go, position, m_Placement);
    }
}

// The position is in world space, but the node stores one local to its parent, so it is converted
// before it is set. The caller keeps the Placement between calls. If the node is moved by other
// means, including a Place with another Placement, its pose version no longer matches and the next
// call sets it again.
void WorkerRender::Place(engine::Node& node, base::Vector3 position, Placement& placement)
{
    // A node's pose changes with its own and with those of the nodes above it, so while it holds, the way into the
    // parent's space and the place in it would come out as they are.
    if (placement.IsPlaced && position.x == placement.At.x && position.y == placement.At.y &&
        position.z == placement.At.z && node.PoseVersion() == placement.Pose) {
        return;
    }
    const engine::Node* const parent = node.ParentPointer();
    node.SetLocalPosition(parent ? parent->WorldToLocal().MultiplyPoint3x4(position) : position);
    // The version is read after the move, so that the node's own change is not taken for a foreign
    // one on the next call.
    placement = {.At = position, .Pose = node.PoseVersion(), .IsPlaced = true};
}

void WorkerRender::PlayAnimationAct(const std::string& stateName)
{
    const std::string actName = Format(ConstWorker::ActNameFormat, stateName);
    StartAct(actName, &stateName);
}

void WorkerRender::PlayAnimationActByActName(const std::string& actName)
{
    StartAct(actName, nullptr);
}

// The old set is cancelled even when the new one then fails to start, in which case the cookie
// stays 0 and nothing is left to cancel.
void WorkerRender::StartAct(const std::string& actName, const std::string* fallback)
{
    if (!m_Actor) {
        return;
    }
    if (m_CurrentAnimActCookie > 0) {
        ActMgr::CancelActSet(m_CurrentAnimActCookie);
        m_CurrentAnimActCookie = 0;
    }
    Ptr<ActSet> set;
    std::int64_t cookie = ActMgr::StartActSet(actName, set);
    // Only PlayAnimationAct passes a fallback. The general set is shared by all names, so it has
    // to be told which animation to play and how long to blend into it.
    if (cookie == ActMgr::Invalid && fallback) {
        cookie = ActMgr::StartActSet(std::string(ActConst::ActSetGeneralAnim), set);
        if (cookie != ActMgr::Invalid) {
            set->EnvironmentVariables[std::string(ActConst::CActEvAnimName)].SetValue(*fallback);
            set->EnvironmentVariables[std::string(ActConst::CActEvAnimTransitionTime)].SetValue(kAnimTransitionTime);
        }
    }
    if (cookie == ActMgr::Invalid || !set) {
        return;
    }
    // Ties the set to this figure's actor by its ID.
    set->CommonInfo = ActCommonInfo(0, m_Actor->ID, 0, base::Vector3(), 1);
    m_CurrentAnimActCookie = cookie;
}

void WorkerRender::SetAnimationParma(const std::string& name, float value)
{
    if (m_Actor) {
        m_Actor->SetAnimatorValue(name, value);
    }
}

// Events with a string parameter: a name other than the audio one is ignored.
void WorkerRender::OnAnimationEvent(const std::string& functionName, const std::string& param, const Ref<Node>& go)
{
    if (functionName == kAudioEvent) {
        Audio::AnimAudioModule::I().OnAnimAudioEvent(param, go);
    }
}

void WorkerRender::OnAnimationEvent(const std::string& functionName, int param, const Ref<Node>& go)
{
    if (functionName == kEffectEvent) {
        const Ptr<Effect> effect =
            EffectManager::I().CreateEffect(param, kEffectLifetime, nullptr, EffectCacheType::Normal, false);
        // The local values are set after the parent, so they count from the node: the effect sits
        // at its origin, unrotated and at scale 1. Without a node the effect stays where it was
        // created until its lifetime ends.
        if (effect && go) {
            effect->SetParent(go);
            effect->SetLocalPosition(base::Vector3());
            effect->SetLocalRotation(base::Vector3());
            effect->SetLocalScale(base::Vector3(1, 1, 1));
        }
    } else if (functionName == kEffectRemoveEvent) {
        // The clip names a display key, while effects are removed by the id they were given: an effect of that id, if
        // any, goes; one raised by an "EffectEvent" ends with its lifetime.
        EffectManager::I().RemoveEffect(param, false);
    }
}

// Goes through the static handler with the component's own node, so sounds and effects follow that
// node.
void AnimationEventTrigger::AudioEvent(const std::string& eventName)
{
    WorkerRender::OnAnimationEvent(std::string(kAudioEvent), eventName, GetNode());
}

void AnimationEventTrigger::EffectEvent(int displayKeyID)
{
    WorkerRender::OnAnimationEvent(std::string(kEffectEvent), displayKeyID, GetNode());
}

void AnimationEventTrigger::EffectRemoveEvent(int displayKeyID)
{
    WorkerRender::OnAnimationEvent(std::string(kEffectRemoveEvent), displayKeyID, GetNode());
}

} // namespace Q7::ScriptGame::Worker
