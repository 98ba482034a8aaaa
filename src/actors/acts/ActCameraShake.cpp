/*
 * Starts a shake of the map camera with the datum's duration and curves, then finishes on the
 * first update without waiting for the shake.
 */
#include "actors/acts/ActCameraShake.h"

#include "actors/acts/ActKindData.h"
#include "map/camera/MapCameraMgr.h"

namespace Q7::ScriptCore {

const ActKind* ActCameraShakeData::GetActType() const
{
    return &ActKindOf<ActCameraShake>("ActCameraShake");
}

void ActCameraShake::OnInit(ActSet&, const ActData& actData)
{
    m_Duration = 0;
    m_RangeCurve = {};
    m_SpeedCurve = {};
    const auto* data = dynamic_cast<const ActCameraShakeData*>(&actData);
    if (!data) {
        return;
    }
    // Init has already applied the datum's own enable flag, so this turns the act on even when
    // that flag is false.
    if (data->onlySelfEnable) {
        SetEnable(true);
    }
    m_Duration = data->duration;
    m_RangeCurve = data->rangeCurve;
    m_SpeedCurve = data->speedCurve;
}

bool ActCameraShake::Start()
{
    if (!Enable()) {
        return true;
    }
    StartShake();
    return false;
}

bool ActCameraShake::StartShake()
{
    // Only the world map's camera shakes; without it, as in the city, nothing moves.
    QEL::Map::MapCameraMgr::Shake(m_Duration, &m_RangeCurve, &m_SpeedCurve);
    return true;
}

// End has set IsEnded before this call, so the base version would add nothing.
void ActCameraShake::OnEnd(bool) {}

bool ActCameraShake::Update(const TimeDeltaInfo&)
{
    return true;
}

} // namespace Q7::ScriptCore
