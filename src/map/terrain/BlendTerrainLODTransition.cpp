/*
 * Start records the two levels and opens the switch with the handler, after which Update advances
 * it by the time of each frame until it returns true, having told the handler that the switch is
 * finished.
 */
#include "map/terrain/BlendTerrainLODTransition.h"

#include "engine/loop/Time.h"

namespace QEL::Map {

void BlendTerrainLODTransition::Start(int32_t start, int32_t end, float forceToCameraHeight, Vector3 newViewCenter)
{
    startLOD = start;
    endLOD = end;
    started = true;
    if (lodSwitchHandler) {
        lodSwitchHandler->OnStartTransition(startLOD, endLOD, forceToCameraHeight, newViewCenter);
        transitionTicker.Start(lodSwitchHandler->GetTransitionDuration());
    }
}

bool BlendTerrainLODTransition::Update(float forceToCameraHeight)
{
    if (!lodSwitchHandler) {
        return true;
    }
    bool finished = false;
    // With a positive duration the ticker alone decides the end, and the handler still draws the
    // last share before it is told of the finish. Otherwise the ticker is not advanced and the
    // handler's own result decides.
    if (lodSwitchHandler->GetTransitionDuration() > 0) {
        finished = transitionTicker.Update(Time::DeltaTime());
        lodSwitchHandler->UpdateTransition(startLOD, endLOD, transitionTicker.percentage());
    } else {
        finished = lodSwitchHandler->UpdateTransition(startLOD, endLOD, transitionTicker.percentage());
    }
    if (finished) {
        lodSwitchHandler->OnFinishTransition(startLOD, endLOD, forceToCameraHeight);
    }
    started = !finished;
    return finished;
}

void BlendTerrainLODTransition::OnDestroy()
{
    if (lodSwitchHandler) {
        lodSwitchHandler->OnDestroy();
    }
}

} // namespace QEL::Map
