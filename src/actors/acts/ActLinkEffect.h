/*
 * Declares an act that keeps a loaded line object and the two nodes its ends follow.
 */
#pragma once

#include "actors/acts/Act.h"

#include <string>

namespace engine {
class LineRenderer;
}

namespace Q7::ScriptCore {

class QELActor;

/// Stretches a line between two actors for a while.
class ActLinkEffect : public Act
{
public:
    void OnInit(ActSet& actSet, const ActData& actData) override;
    bool Start() override;
    void OnEnd(bool isCancel) override;
    bool Update(const TimeDeltaInfo& info) override;

    void RefreshEffect();

private:
    std::string m_Prefab;
    float m_Width = 1;
    float m_LiveTime = 1;
    float m_FadeAwayWidth = 0.1f;
    Ref<QELActor> m_StartActor;
    std::string m_StartBone;
    Ref<QELActor> m_TargetActor;
    std::string m_TargetBone;
    Ref<Node> m_EffectObj;
    // Belongs to m_EffectObj and is cleared together with it.
    Ref<engine::LineRenderer> m_LineRenderer;
    float m_TimeElapsed = 0;
    Ref<Node> m_StartTransform;
    // Last known position of the start end, reused when m_StartTransform is null; m_TargetPosition
    // does the same for the other end.
    Vector3 m_StartPosition;
    Ref<Node> m_TargetTransform;
    Vector3 m_TargetPosition;
};

} // namespace Q7::ScriptCore
