/*
 * Works out a worker's real state from the city's schedule state and the worker's own state info.
 */
#include "game/city/worker/CityWorkerPropWrap.h"

#include "config/tables/workers.h"
#include "protocol/messages/city.h"

namespace Q7::ScriptGame::City {

int32_t CityWorkerPropWrap::RealStateOf(int32_t scheduleState, const cspb::WorkerStateInfo* stateInfo)
{
    // The null test comes first, as the work type is read through the pointer.
    if (!stateInfo || stateInfo->workType == XCfg::WorkerWorkType::I().Building()) {
        return scheduleState;
    }
    return stateInfo->specialState != XCfg::ScheduleState::I().None() ? stateInfo->specialState : scheduleState;
}

} // namespace Q7::ScriptGame::City
