#pragma once

#include "game/city/entity/LCityEntity.h"
#include "game/city/worker/CityWorkerPropWrap.h"

#include <cstdint>

namespace cspb {
class WorkerHealthInfo;
}

namespace Q7::ScriptGame::Worker {
class WorkerActionModel;
class WorkerJobModel;
} // namespace Q7::ScriptGame::Worker

namespace Q7::ScriptGame::City {

/// A worker of the city: the worker part of its record, its real state, whether it is free, and its action and job
/// models. Its entity state stays Normal. Main thread.
class LCityWorker final : public LCityEntity
{
public:
    void OnCreate(Ptr<cspb::CityUnitInfo> unitInfo) override;
    /// Keeps the record it was made with; takes the new one's health and state info.
    void SetEntityInfo(Ptr<cspb::CityUnitInfo> unitInfo) override;

    /// A given state info replaces the current one; without one the current one is used.
    void OnWorkerStateChange(int32_t scheduleState, const Ptr<cspb::WorkerStateInfo>& stateInfo,
                             bool fromScheduleStateChange);
    void OnWorkerHealthChange(const Ptr<cspb::WorkerHealthInfo>& healthInfo);
    /// Assigned to no unit and in need of no recovery.
    bool CheckIsFree() const;
    /// True when the free flag changed.
    bool FreshFreeState();

    Ptr<cspb::CityWorkerProp> WorkerProp() const;
    bool IsClientUnit() const;

    /// Counts the times that any worker's models were made or let go, so that one who keeps a pointer to a model
    /// knows when to look again (`WorkerModelHandle`).
    static std::uint64_t ModelChanges() { return s_ModelChanges; }

    Ptr<CityWorkerPropWrap> WorkerPropWrap;
    // Set only by `OnCreate` and `ReleaseModels`, which count each change.
    Ptr<Worker::WorkerActionModel> WorkerActionModel;
    Ptr<Worker::WorkerJobModel> WorkerJobModel;

protected:
    void OnDestroy() override;

private:
    /// The job model ends first, then the action model.
    void ReleaseModels();

    inline static std::uint64_t s_ModelChanges = 0;
};

} // namespace Q7::ScriptGame::City
