#pragma once

#include "actors/actor/IActorEventHandler.h"
#include "actors/acts/Act.h"
#include "actors/acts/ActSet.h"

#include <cstdint>
#include <string>

namespace Q7::ScriptCore {

class Effect;
class QELActor;

/// Shows a pooled effect and, once an outside event reaches it, reports a hit after a delay.
class ActExternalEventEffect : public Act, public IActReceiveExternalEvent, public IActorPreUnloadEventHandler
{
public:
    void OnInit(ActSet& actSet, const ActData& actData) override;
    bool Start() override;
    void OnEnd(bool isCancel) override;
    bool Update(const TimeDeltaInfo& info) override;
    void ReceiveEvent(ActExternalEventTriggerType triggerType) override;
    void OnActorPreUnload(QELActor& actor) override;

    void OnEffectLoaded(const Ptr<Effect>& effect);
    bool InitializeEffect(const Ptr<Effect>& effect);
    void UnloadEffect();
    void FireEvent();

private:
    Vector3 m_TargetPos;
    Ref<QELActor> m_AttachedActor;
    float m_DurationTime = 0;
    float m_Timer = 0;
    ActExternalEventTriggerType m_ReceiveEventType = ActExternalEventTriggerType::None;
    ActEventTriggerType m_FireEventType = ActEventTriggerType::SkillHit;
    float m_FireTime = 0;
    bool m_IsAttach = false;
    Vector3 m_Scale{1, 1, 1};
    bool m_KeepGround = false;
    std::string m_AttachedBoneName;
    std::string m_EffectName;
    bool m_EffectInitialized = false;
    Ptr<Effect> m_EffectObj;
    Ref<Node> m_EffectTransform;
    Ref<Node> m_AttachedBone;
    bool m_ListenBeforeUnload = false;
    bool m_ReceivedEvent = false;
    float m_FireEventTimer = 0;
    std::int32_t m_EffectGId = 0;
};

} // namespace Q7::ScriptCore
