#pragma once

#include "actors/actor/SpeedControlType.h"
#include "actors/acts/Act.h"

#include <cstdint>
#include <string>

namespace Q7::ScriptCore {

class QELActor;

/// Plays an animation state on an actor, turned towards the target, and reports a hit for the state's "skillhit"
/// event. Finished when the actor no longer plays the state.
class ActAnimation : public Act
{
public:
    void OnInit(ActSet& actSet, const ActData& actData) override;
    bool Start() override;
    void OnEnd(bool isCancel) override;
    bool Update(const TimeDeltaInfo& info) override;

    bool StartAnimation();
    void LookAtTarget();
    void OnAnimatorEvent(const std::string& funcName, int val);

private:
    float m_TransitionTime = 0;
    std::string m_AnimationState;
    bool m_LoopTime = false;
    bool m_IsRandomStart = false;
    float m_ResetTime = 0;
    SpeedControlType scType = SpeedControlType::Constant;
    Ref<QELActor> m_Actor;
    std::int64_t m_TargetActorId = 0;
    std::int32_t m_TargetIndex = -1;
    bool m_NeedFireHitEvent = false;
    bool m_NeedLookTarget = false;
};

} // namespace Q7::ScriptCore
