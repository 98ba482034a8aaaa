#pragma once

#include "actors/acts/ActSet.h"
#include "actors/acts/PooledEffectAct.h"

namespace Q7::ScriptCore {

class Effect;
class QELActor;

/// Shows a pooled effect and, once an outside event reaches it, reports a hit after a delay.
class ActExternalEventEffect : public PooledEffectAct, public IActReceiveExternalEvent
{
public:
    void OnInit(ActSet& actSet, const ActData& actData) override;
    bool Start() override;
    bool Update(const TimeDeltaInfo& info) override;
    void ReceiveEvent(ActExternalEventTriggerType triggerType) override;

    bool InitializeEffect(const Ptr<Effect>& effect) override;
    void FireEvent();

private:
    void OnLateEffect() override;

    float m_Timer = 0;
    ActExternalEventTriggerType m_ReceiveEventType = ActExternalEventTriggerType::None;
    ActEventTriggerType m_FireEventType = ActEventTriggerType::SkillHit;
    float m_FireTime = 0;
    bool m_ReceivedEvent = false;
    float m_FireEventTimer = 0;
};

} // namespace Q7::ScriptCore
