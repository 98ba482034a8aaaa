/*
 * Turns server states into job commands, picks the bubble of a job step, starts one-shot actions
 * and finds satisfaction bands. `InfoStateToRealState` yields the state that
 * `ResolveInfoStateToCommandType` combines with the work type, and `FilterWorkerJobCommand`
 * compares such a command with the running job. Workers are looked up by id in `WorkerMgr` at each
 * call, and a missing one is an ordinary case with a neutral result. Only the set of interaction
 * work types and the sorted satisfaction rows are kept between calls.
 */
#include "game/workers/WorkerUtil.h"

#include "config/store/FromTables.h"
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "config/tables/workers.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/worker/CityWorkerPropWrap.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerEvents.h"
#include "game/workers/WorkerJobModel.h"
#include "game/workers/WorkerMgr.h"

#include <algorithm>

namespace Q7::ScriptGame::Worker::WorkerUtil {

const std::set<int32_t>& BuildInteractionCmdMap()
{
    // Filled once, by the first caller, so the work type constants must be loaded by then; later
    // calls return the same set.
    static const std::set<int32_t> types = [] {
        const XCfg::WorkerWorkType& types = XCfg::WorkerWorkType::I();
        return std::set<int32_t>{types.Explore(), types.Cooking(), types.Water()};
    }();
    return types;
}

int32_t InfoStateToRealState(int32_t scheduleState, const cspb::WorkerStateInfo* stateInfo)
{
    return City::CityWorkerPropWrap::RealStateOf(scheduleState, stateInfo);
}

// The state decides first: eating and sleeping win whatever the work type is, and any other state
// that is not working means rest. Only then does the work type choose the command, and an unlisted
// one rests as well.
CommandType ResolveInfoStateToCommandType(int32_t realState, int32_t workType, bool isClient)
{
    const XCfg::ScheduleState& states = XCfg::ScheduleState::I();
    const XCfg::WorkerWorkType& types = XCfg::WorkerWorkType::I();
    if (realState == states.Eating()) {
        return CommandType::Meal;
    }
    if (realState == states.Sleeping()) {
        return CommandType::Sleeping;
    }
    // Counts as working below; only cooking treats the two working states differently.
    const bool further = realState == states.FurtherWorking();
    if (realState != states.Working() && !further) {
        return CommandType::Rest;
    }
    if (workType == types.Gather()) {
        return CommandType::Gather;
    }
    if (workType == types.Building()) {
        return CommandType::EnterHouse;
    }
    if (workType == types.Interaction()) {
        // The same interaction has two sides: with `isClient` the worker asks for help, otherwise
        // it goes to the rescue.
        return isClient ? CommandType::SeekHelp : CommandType::Rescue;
    }
    // Must stay ahead of the set lookup, since the set holds cooking too: a cook in plain
    // `Working` would otherwise get `BuildInteraction` instead of `EnterHouse`.
    if (workType == types.Cooking()) {
        return further ? CommandType::BuildInteraction : CommandType::EnterHouse;
    }
    if (BuildInteractionCmdMap().contains(workType)) {
        return CommandType::BuildInteraction;
    }
    return CommandType::Rest;
}

// Only meals, sleep and entering a house can count as already running. A house must also match by
// target: a worker entering house 5 that is sent to house 7 gets false. Every other command gives
// false, even if the worker is at that kind of job.
bool FilterWorkerJobCommand(CommandType type, int64_t workerId, int64_t targetId)
{
    const WorkerJobModel* job = WorkerMgr::I().GetWorkerJobModel(workerId);
    if (job == nullptr || job->IsExitPending()) {
        return false;
    }
    switch (type) {
    case CommandType::Meal:
        return job->JobState() == WorkerJobState::Meal;
    case CommandType::Sleeping:
        return job->JobState() == WorkerJobState::Sleeping;
    case CommandType::EnterHouse:
        return job->JobState() == WorkerJobState::EnterHouse && job->TargetId() == targetId;
    default:
        return false;
    }
}

std::pair<int32_t, int32_t> ResolveWorkerStepState(const TEventWorkerJobStepStateChange& stepInfo)
{
    if (stepInfo.JobStepState != JobStepState::GoWorking) {
        return {0, 0};
    }
    const XCfg::WorkerTaskType& tasks = XCfg::WorkerTaskType::I();
    // The job is asked before the target, because building, repairing and carrying goods back have
    // their own bubble whatever they head for. Without a job model the target alone decides.
    if (const WorkerJobModel* job = WorkerMgr::I().GetWorkerJobModel(stepInfo.WorkerId)) {
        const WorkerJobState state = job->JobState();
        if (state == WorkerJobState::Build || state == WorkerJobState::Repair) {
            return {tasks.Build(), 0};
        }
        if (state == WorkerJobState::BackUnload) {
            return {tasks.PutItem(), 0};
        }
    }
    const Ptr<City::LCityEntity> target = City::CityEntityMgr::I().OneLCityEntity(stepInfo.TargetId);
    if (!target) {
        return {0, 0};
    }
    if (target->UnitType() == XCfg::CityUnitType::I().Building()) {
        // The warehouse is a building too, so it is singled out before the general case, which
        // adds the building's config id. Targets of other kinds carry their unit type as sub id.
        if (target->CfgID() == XCfg::BuildingIDType::Warehouse) {
            return {tasks.GetItem(), 0};
        }
        return {tasks.BuildWorking(), target->CfgID()};
    }
    return {tasks.CityUnitWorking(), target->UnitType()};
}

// States outside the list, such as `Move` or `Knock`, leave the body as it is, and so does an
// unknown worker id.
void WorkerActionStateExeAction(int64_t workerId, WorkerActionState actionState)
{
    WorkerActionModel* body = WorkerMgr::I().GetWorkerActionModel(workerId);
    if (body == nullptr) {
        return;
    }
    switch (actionState) {
    case WorkerActionState::Loading:
        body->Loading();
        break;
    case WorkerActionState::Unload:
        body->Unload(false);
        break;
    case WorkerActionState::Collection:
        body->Collect();
        break;
    case WorkerActionState::InHome:
        body->InHome();
        break;
    case WorkerActionState::TakeFood:
        body->TakeFood();
        break;
    case WorkerActionState::Sleep:
        body->Sleep();
        break;
    case WorkerActionState::Rescue:
        body->Rescue();
        break;
    case WorkerActionState::Cooking:
        body->Cooking();
        break;
    default:
        break;
    }
}

namespace {

std::vector<Ptr<XCfg::WorkerSatisfaction>> SatisfactionsByBound()
{
    std::vector<Ptr<XCfg::WorkerSatisfaction>> rows = XCfg::WorkerSatisfaction::I().All();
    // Sorts the local list, not the table. Being stable, it keeps rows with an equal `Right` in
    // table order, so the earlier one is found first.
    std::ranges::stable_sort(rows, {}, [](const Ptr<XCfg::WorkerSatisfaction>& row) { return row->Right; });
    return rows;
}

} // namespace

const std::vector<Ptr<XCfg::WorkerSatisfaction>>& SortedWorkerSatisfactionCfg()
{
    return Cfg::FromTables<&SatisfactionsByBound>("Worker.SatisfactionsByBound");
}

// The scan relies on the rising order. With bounds 3000, 6000 and 10000, a value of 3000 gives the
// first row, 3001 the second, and 12000 passes them all and gives the last.
Ptr<XCfg::WorkerSatisfaction> GetWorkerSatisfactionCfg(int32_t satisfaction)
{
    const std::vector<Ptr<XCfg::WorkerSatisfaction>>& rows = SortedWorkerSatisfactionCfg();
    for (const Ptr<XCfg::WorkerSatisfaction>& row : rows) {
        if (row->Right >= satisfaction) {
            return row;
        }
    }
    return rows.empty() ? nullptr : rows.back();
}

int32_t ToSatisfaction(int32_t dissatisfaction)
{
    // A dissatisfaction of 2500 gives 7500; 12000 would give -2000 and is raised to 0.
    return std::max(0, MaxSatisfaction - dissatisfaction);
}

} // namespace Q7::ScriptGame::Worker::WorkerUtil
