#pragma once

#include "actors/acts/Act.h"
#include "actors/acts/ActPlayables.h"
#include "base/math/Color.h"

#include <string>

namespace Q7::ScriptCore {

class QELActor;

/// Flashes an actor's material colour along a curve. Only one glitter runs on an actor at a time, and only the one
/// that started it resets the actor at its end.
class ActGlitter : public Act
{
public:
    void OnInit(ActSet& actSet, const ActData& actData) override;
    bool Start() override;
    void OnEnd(bool isCancel) override;
    bool Update(const TimeDeltaInfo& info) override;

    bool StartGlitter();
    void SetColor(const std::string& name, const base::Color& color);
    void SetFresnelInt(float fresnelInt);

private:
    base::Color m_Color;
    float m_FresnelVar = 0;
    Ref<QELActor> m_Actor;
    float m_GlitterTime = 0;
    float m_GlitterTimePeriod = 0;
    float m_GlitterPeriodCnt = 0;
    ActGlitterTrackMode m_GlitterTrackMode = ActGlitterTrackMode::Period;
    base::Color m_TargetColor;
    Ptr<SimpleTrackInfo> m_Track;
    std::string m_TrackPath;
    float m_Timer = 0;
    float m_FresnelInt = 0;
    base::Color m_FresnelCol;
};

} // namespace Q7::ScriptCore
