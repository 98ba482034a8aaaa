#pragma once

#include "actors/acts/Act.h"
#include "base/math/Curve.h"

namespace Q7::ScriptCore {

/// Shakes the map camera for a while; the act itself ends one update after it starts.
class ActCameraShake : public Act
{
public:
    void OnInit(ActSet& actSet, const ActData& actData) override;
    bool Start() override;
    void OnEnd(bool isCancel) override;
    bool Update(const TimeDeltaInfo& info) override;

    bool StartShake();

private:
    float m_Duration = 0;
    base::Curve m_RangeCurve;
    base::Curve m_SpeedCurve;
};

} // namespace Q7::ScriptCore
