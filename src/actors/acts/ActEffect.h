#pragma once

#include "actors/actor/IActorEventHandler.h"
#include "actors/acts/Act.h"

#include <cstdint>
#include <string>

namespace Q7::ScriptCore {

class Effect;
class QELActor;

/// Shows a pooled effect for a while, at a position or attached to a bone of an actor, and optionally a fade-away
/// effect where it ends. Every effect it asks for goes back to the effect manager by the end of its run, loaded or
/// not, and one that arrives after the run goes back at once.
class ActEffect : public Act, public IActorPreUnloadEventHandler
{
public:
    bool Enable() const override;
    void SetEnable(bool enable) override { Act::SetEnable(enable); }
    void OnInit(ActSet& actSet, const ActData& actData) override;
    bool Start() override;
    void OnEnd(bool isCancel) override;
    bool Update(const TimeDeltaInfo& info) override;
    void OnActorPreUnload(QELActor& actor) override;

    void SetEffectOnGround();
    void OnEffectLoaded(const Ptr<Effect>& effect);
    void OnFadeAwayEffectLoaded(const Ptr<Effect>& effect);
    bool GetTargetPos(Vector3& pos, bool& needAttach);
    /// True when the act has finished.
    bool InitializeEffect(const Ptr<Effect>& obj);
    void UnloadEffect();

    Vector3 ScaledPosOffset() const;

private:
    void ReleaseFadeAway();

    float m_DurationTime = 0;
    std::string m_EffectName;
    std::string m_FadeAway;
    Vector3 m_TargetPos;
    Vector3 m_PosOffset;
    bool m_IsRandomPosOffset = false;
    float m_DegOffset = 0;
    bool m_ScaleWithParent = false;
    Vector3 m_Scale{1, 1, 1};
    Ref<QELActor> m_AttachedActor;
    bool m_ListenBeforeUnload = false;
    bool m_IsAttach = false;
    bool m_IsChild = false;
    bool m_KeepGround = false;
    bool m_IsFollowRotation = false;
    bool m_HaveEndAnimation = false;
    std::string m_EndSoundName;
    std::string m_AttachedBoneName;
    float m_LiveTime = 0;
    Ptr<Effect> m_EffectObj;
    Ptr<Effect> m_FadeAwayObj;
    Ref<Node> m_AttachedBone;
    Ref<Node> m_EffectTransform;
    bool m_EffectInitialized = false;
    /// The ids the effect manager gave this run, so that the effects go back also when they never loaded.
    std::int32_t m_EffectGId = 0;
    std::int32_t m_FadeAwayGId = 0;
};

} // namespace Q7::ScriptCore
