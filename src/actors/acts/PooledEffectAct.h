#pragma once

#include "actors/actor/IActorEventHandler.h"
#include "actors/acts/Act.h"
#include "actors/acts/ActExtensions.h"
#include "core/log/Logger.h"

#include <cstdint>
#include <string>

namespace Q7::ScriptCore {

class Effect;
class QELActor;

/// An act that shows one pooled effect of the effect manager, at a position or attached to a bone of an actor. The
/// effect goes back to the manager by the end of the run, loaded or not; one that arrives after the run goes back at
/// once, and an attached one is dropped before its actor unloads, so that it is not destroyed with the actor's node.
/// Main thread only.
class PooledEffectAct : public Act, public IActorPreUnloadEventHandler
{
public:
    void OnEnd(bool isCancel) override;
    void OnActorPreUnload(QELActor& actor) override;

    void OnEffectLoaded(const Ptr<Effect>& effect);
    /// Places and shows a loaded effect; true when the act has finished.
    virtual bool InitializeEffect(const Ptr<Effect>& effect) = 0;
    void UnloadEffect();
    /// Puts the effect at height 0, keeping x and z.
    void SetEffectOnGround();

protected:
    /// Empties the per-run state, for an act taken from the pool.
    void ResetEffectState();
    /// Reads what both kinds of data say of the effect and where it goes.
    template <class Data>
    void ReadEffectData(const Data& data)
    {
        m_EffectName = data.prefab;
        m_DurationTime = data.time;
        m_TargetPos = Extensions::Position(data.targetType, CommonInfo());
        m_Scale = data.scale;
        m_AttachedBoneName = data.bone;
        m_IsAttach = data.isAttach;
        m_KeepGround = data.keepGround;
    }

    /// Asks the effect manager for the effect; false, with `failure` logged (effect path, set name), when it gives
    /// no handle, which means no callback either.
    bool RequestEffect(const QEL::LogText& failure);
    /// Keeps the effect and readies it hidden at scale one; false, with `failure` logged, when there is none.
    bool TakeEffect(const Ptr<Effect>& effect, const QEL::LogText& failure);
    /// Parents the effect under the actor's bone (else its model) at `localPosition` and listens for the actor's
    /// unload.
    void AttachToBone(const Vector3& localPosition);
    void PutOnGroundIfKept();
    /// Clears the effect's old trails and shows it.
    void ShowEffect();
    /// Keeps an attached effect on the ground when asked and unrotated under its bone; false when nothing is attached.
    bool HoldOnActor();
    /// Stops listening to the attached actor and forgets it.
    void StopListening();
    /// Called for an effect that arrives once the act has finished or ended, before it goes back.
    virtual void OnLateEffect() {}

    float m_DurationTime = 0;
    std::string m_EffectName;
    Vector3 m_TargetPos;
    Vector3 m_Scale{1, 1, 1};
    Ref<QELActor> m_AttachedActor;
    bool m_ListenBeforeUnload = false;
    bool m_IsAttach = false;
    bool m_KeepGround = false;
    std::string m_AttachedBoneName;
    Ptr<Effect> m_EffectObj;
    Ref<Node> m_AttachedBone;
    Ref<Node> m_EffectTransform;
    bool m_EffectInitialized = false;
    /// The id the effect manager gave this run, so that the effect goes back also when it never loaded.
    std::int32_t m_EffectGId = 0;
};

} // namespace Q7::ScriptCore
