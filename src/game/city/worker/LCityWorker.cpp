/*
 * Keeps a city worker's record, real state and free flag in step with the server and tells
 * listeners by events. OnCreate builds the wrap and both models; later updates, whether single
 * messages or a whole new record, go through the same two change methods. Those store the new
 * info, recompute what depends on it and only then fire events, so listeners read finished values.
 * ReleaseModels ends the models on destruction and before a repeated creation makes new ones.
 */
#include "game/city/worker/LCityWorker.h"

#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "game/city/worker/CityWorkerEvents.h"
#include "game/city/worker/CityWorkerModel.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerJobModel.h"
#include "protocol/messages/city.h"

namespace Q7::ScriptGame::City {

using QEL::EventMgr;

namespace {

Ptr<cspb::CityWorkerProp> WorkerPartOf(const Ptr<cspb::CityUnitInfo>& unitInfo)
{
    return unitInfo && unitInfo->property ? unitInfo->property->worker : nullptr;
}

} // namespace

void LCityWorker::OnCreate(Ptr<cspb::CityUnitInfo> unitInfo)
{
    LCityEntity::OnCreate(std::move(unitInfo));
    const int32_t scheduleState =
        IsClientUnit() ? XCfg::ScheduleState::I().Idle() : CityWorkerModel::I().GetScheduleState();
    // Read from the member, since the parameter has been moved from.
    Ptr<cspb::CityWorkerProp> prop = WorkerPartOf(UnitInfo);
    if (!prop) {
        // An empty part stands in, so that later code can dereference the wrap's record without a
        // check.
        prop = New<cspb::CityWorkerProp>();
    }
    WorkerPropWrap = New<CityWorkerPropWrap>(prop);
    WorkerPropWrap->RealState = CityWorkerPropWrap::RealStateOf(scheduleState, prop->stateInfo.Get());
    // Needs the wrap in place, as CheckIsFree answers false without one.
    WorkerPropWrap->IsFree = CheckIsFree();
    // Made before they start, so that the events of the birth find them. A record made again starts them afresh.
    ReleaseModels();
    WorkerActionModel = New<Worker::WorkerActionModel>(ID());
    // The job model is given the action model by reference, so the action model is made first and
    // ended last.
    WorkerJobModel = New<Worker::WorkerJobModel>(ID(), *WorkerActionModel);
    ++s_ModelChanges;
    WorkerActionModel->Init();
    EventMgr::I().FireEvent(nullptr, Worker::TEventWorkerCreated{.WorkerId = ID()});
}

void LCityWorker::SetEntityInfo(Ptr<cspb::CityUnitInfo> unitInfo)
{
    if (!unitInfo) {
        return;
    }
    if (UnitInfo) {
        // The old record stays, so the flag that IsClientUnit reads has to be copied into it.
        UnitInfo->IsClientUnit = unitInfo->IsClientUnit;
    }
    const Ptr<cspb::CityWorkerProp> prop = WorkerPartOf(unitInfo);
    // A record without a worker part clears the health info but leaves the state info as it was,
    // because the two methods treat null differently.
    OnWorkerHealthChange(prop ? prop->healthInfo : nullptr);
    OnWorkerStateChange(CityWorkerModel::I().GetScheduleState(), prop ? prop->stateInfo : nullptr, false);
}

void LCityWorker::OnWorkerStateChange(int32_t scheduleState, const Ptr<cspb::WorkerStateInfo>& stateInfo,
                                      bool fromScheduleStateChange)
{
    if (!WorkerPropWrap) {
        return;
    }
    cspb::CityWorkerProp& prop = *WorkerPropWrap->CityWorkerProp;
    // Taken before the info is replaced, for the comparison below and for OldWorkType.
    const int32_t oldWorkType = prop.stateInfo ? prop.stateInfo->workType : 0;
    bool workTypeChanged = false;
    if (stateInfo) {
        prop.stateInfo = stateInfo;
        workTypeChanged = stateInfo->workType != oldWorkType;
    }
    // Uses the stored info, so a null argument still follows a new schedule state. When the city
    // goes from 1 to 2, a worker without a special state ends with OldRealState 1 and RealState 2.
    const int32_t newReal = CityWorkerPropWrap::RealStateOf(scheduleState, prop.stateInfo.Get());
    const bool realChanged = newReal != WorkerPropWrap->RealState;
    if (realChanged) {
        WorkerPropWrap->OldRealState = WorkerPropWrap->RealState;
        WorkerPropWrap->RealState = newReal;
    }
    // Refreshed before either event, so that a listener to the state change already sees the new
    // free flag.
    const bool freeChanged = FreshFreeState();
    if (realChanged || workTypeChanged) {
        WorkerPropWrap->OldWorkType = oldWorkType;
        EventMgr::I().FireEvent(nullptr, Worker::TEventWorkerServerStateChange{
                                             .WorkerId = ID(), .FromScheduleStateChange = fromScheduleStateChange});
    }
    if (freeChanged) {
        EventMgr::I().FireEvent(
            nullptr, Worker::TEventWorkerFreeStateChange{.WorkerId = ID(), .IsFree = WorkerPropWrap->IsFree});
    }
}

void LCityWorker::OnWorkerHealthChange(const Ptr<cspb::WorkerHealthInfo>& healthInfo)
{
    if (!WorkerPropWrap) {
        return;
    }
    WorkerPropWrap->CityWorkerProp->healthInfo = healthInfo;
    // The free event fires only when the flag flips, the health event below on each update.
    if (FreshFreeState()) {
        EventMgr::I().FireEvent(
            nullptr, Worker::TEventWorkerFreeStateChange{.WorkerId = ID(), .IsFree = WorkerPropWrap->IsFree});
    }
    EventMgr::I().FireEvent(nullptr, Worker::TEventWorkerHealthChange{.WorkerId = ID()});
}

bool LCityWorker::CheckIsFree() const
{
    if (!WorkerPropWrap) {
        return false;
    }
    const cspb::CityWorkerProp& prop = *WorkerPropWrap->CityWorkerProp;
    const int64_t assigned = prop.stateInfo ? prop.stateInfo->assignedUnitID : 0;
    const int32_t recover = prop.healthInfo ? prop.healthInfo->recoverPeriod : 0;
    // Missing info counts as 0, which means free. An assigned unit of 12 or a recovery period of
    // 30 is enough alone to make the worker busy.
    return assigned < 1 && recover < 1;
}

bool LCityWorker::FreshFreeState()
{
    const bool free = CheckIsFree();
    // Reads the wrap unchecked; the change methods test for it before they call.
    if (free == WorkerPropWrap->IsFree) {
        return false;
    }
    WorkerPropWrap->IsFree = free;
    return true;
}

Ptr<cspb::CityWorkerProp> LCityWorker::WorkerProp() const
{
    return WorkerPropWrap ? WorkerPropWrap->CityWorkerProp : nullptr;
}

void LCityWorker::ReleaseModels()
{
    // Counted before the models end, so that whoever hears of their end finds them gone.
    ++s_ModelChanges;
    // The member is emptied before the model ends, so a repeated call finds nothing left to end
    // and only raises the count.
    if (const Ptr<Worker::WorkerJobModel> job = std::exchange(WorkerJobModel, nullptr)) {
        job->DeInit();
    }
    if (const Ptr<Worker::WorkerActionModel> body = std::exchange(WorkerActionModel, nullptr)) {
        body->DeInit();
    }
}

bool LCityWorker::IsClientUnit() const
{
    return UnitInfo && UnitInfo->IsClientUnit;
}

void LCityWorker::OnDestroy()
{
    // The models end while the wrap and the base entity still exist.
    ReleaseModels();
    WorkerPropWrap = nullptr;
    LCityEntity::OnDestroy();
}

} // namespace Q7::ScriptGame::City
