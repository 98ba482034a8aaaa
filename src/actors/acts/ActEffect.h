#pragma once

#include "actors/acts/PooledEffectAct.h"

#include <cstdint>
#include <string>

namespace Q7::ScriptCore {

class Effect;
class QELActor;

/// Shows a pooled effect for a while, at a position or attached to a bone of an actor, and optionally a fade-away
/// effect where it ends. Every effect it asks for goes back to the effect manager by the end of its run, loaded or
/// not, and one that arrives after the run goes back at once.
class ActEffect : public PooledEffectAct
{
public:
    bool Enable() const override;
    void SetEnable(bool enable) override { Act::SetEnable(enable); }
    void OnInit(ActSet& actSet, const ActData& actData) override;
    bool Start() override;
    void OnEnd(bool isCancel) override;
    bool Update(const TimeDeltaInfo& info) override;

    void OnFadeAwayEffectLoaded(const Ptr<Effect>& effect);
    bool GetTargetPos(Vector3& pos, bool& needAttach);
    bool InitializeEffect(const Ptr<Effect>& obj) override;

    Vector3 ScaledPosOffset() const;

private:
    void ReleaseFadeAway();

    std::string m_FadeAway;
    Vector3 m_PosOffset;
    bool m_IsRandomPosOffset = false;
    float m_DegOffset = 0;
    bool m_ScaleWithParent = false;
    bool m_IsChild = false;
    bool m_IsFollowRotation = false;
    bool m_HaveEndAnimation = false;
    std::string m_EndSoundName;
    float m_LiveTime = 0;
    Ptr<Effect> m_FadeAwayObj;
    /// The id the effect manager gave the fade-away effect of this run, so that it goes back also when it never
    /// loaded.
    std::int32_t m_FadeAwayGId = 0;
};

} // namespace Q7::ScriptCore
