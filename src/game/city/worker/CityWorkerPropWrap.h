#pragma once

#include "base/object/Object.h"
#include "game/Fwd.h"

#include <cstdint>

namespace cspb {
class CityWorkerProp;
class WorkerStateInfo;
} // namespace cspb

namespace Q7::ScriptGame::City {

/// The worker part of a worker's record, with the state worked out from it. One per logic worker.
class CityWorkerPropWrap final : public base::Object
{
public:
    explicit CityWorkerPropWrap(Ptr<cspb::CityWorkerProp> prop) : CityWorkerProp(std::move(prop)) {}

    /// The real state (a `ScheduleState` value) of a worker: the city's state when the worker builds, else its own
    /// special state when it has one, else the city's.
    static int32_t RealStateOf(int32_t scheduleState, const cspb::WorkerStateInfo* stateInfo);

    Ptr<cspb::CityWorkerProp> CityWorkerProp;
    int32_t RealState = 0;
    int32_t OldRealState = 0;
    int32_t OldWorkType = 0;
    bool IsFree = false;
};

} // namespace Q7::ScriptGame::City
