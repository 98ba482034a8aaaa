/*
 * Translates the worker states sent by the server into job commands for WorkerJobCommandMgr.
 * StateOf takes a snapshot of a worker's properties and CommandOf maps it to a command type. Three
 * controllers share out the types: one restores commands and follows general work, one orders
 * meals and one orders sleep, the general one leaving the others' types alone when it follows
 * state changes. A worker runs one command at a time and a new one cancels the last, so two
 * controllers ordering for the same change would undo each other.
 */
#include "game/workers/command/WorkerCommandCtrs.h"

#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/worker/CityWorkerEvents.h"
#include "game/city/worker/CityWorkerModel.h"
#include "game/city/worker/LCityWorker.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/WorkerPlaces.h"
#include "game/workers/WorkerUtil.h"
#include "game/workers/command/WorkerJobCommandMgr.h"
#include "protocol/messages/city.h"

#include <algorithm>

namespace Q7::ScriptGame::Worker {
namespace {

using City::CityEntityMgr;
using City::LCityWorker;

/// What the workers' commands read of a worker's state.
struct WorkerState
{
    int32_t RealState = 0;
    int32_t WorkType = 0;
    // The earlier pair is compared with the present one at a schedule change, to find workers that
    // have just turned to gathering.
    int32_t OldRealState = 0;
    int32_t OldWorkType = 0;
    int64_t AssignedUnitId = 0;
    bool IsClient = false;
    bool IsFree = false;
};

// Empty when the worker is not found or has no property wrapper. Missing server info is no
// failure: work type and assigned unit then read 0.
std::optional<WorkerState> StateOf(int64_t workerId)
{
    const Ptr<LCityWorker> worker = CityEntityMgr::I().OneLCityEntity<LCityWorker>(workerId);
    if (!worker || !worker->WorkerPropWrap) {
        return std::nullopt;
    }
    const City::CityWorkerPropWrap& wrap = *worker->WorkerPropWrap;
    const cspb::WorkerStateInfo* info =
        wrap.CityWorkerProp && wrap.CityWorkerProp->stateInfo ? wrap.CityWorkerProp->stateInfo.Get() : nullptr;
    return WorkerState{.RealState = wrap.RealState,
                       .WorkType = info ? info->workType : 0,
                       .OldRealState = wrap.OldRealState,
                       .OldWorkType = wrap.OldWorkType,
                       .AssignedUnitId = info ? info->assignedUnitID : 0,
                       .IsClient = worker->IsClientUnit(),
                       .IsFree = wrap.IsFree};
}

CommandType CommandOf(const WorkerState& state)
{
    return WorkerUtil::ResolveInfoStateToCommandType(state.RealState, state.WorkType, state.IsClient);
}

// Gives 0 when the city has no such building, and callers pass that on as the command's target.
int64_t ExploreHutId()
{
    const Ptr<City::LCityEntity> hut = CityEntityMgr::I().OneLCityBuilding(XCfg::BuildingIDType::ExploreHut);
    return hut ? hut->ID() : 0;
}

bool IsBuilding(int64_t id)
{
    const Ptr<City::LCityEntity> entity = CityEntityMgr::I().OneLCityEntity(id);
    return entity && entity->UnitType() == XCfg::CityUnitType::I().Building();
}

bool IsListening(int64_t workerId)
{
    return City::CityWorkerModel::I().GetWorkerIsListenCmd(workerId);
}

} // namespace

WorkerJobCommandCtr::WorkerJobCommandCtr() : m_CommandMgr(&WorkerJobCommandMgr::I())
{
    m_CommandMgr->Listen();
    // Workers already in the city came before the registration below, so their created event
    // cannot reach this controller; they get their command here.
    for (const Ptr<LCityWorker>& worker : CityEntityMgr::I().AllLCityWorker()) {
        InitRecoverCmd(worker->ID());
    }
    QEL::EventMgr& events = QEL::EventMgr::I();
    events.RegisterEvent(this, &WorkerJobCommandCtr::OnWorkerServerStateChange);
    events.RegisterEvent(this, &WorkerJobCommandCtr::OnCityScheduleStateChange);
    events.RegisterEvent(this, &WorkerJobCommandCtr::OnWorkerCreated);
    events.RegisterEvent(this, &WorkerJobCommandCtr::OnOpenWorkerListenCmd);
}

void WorkerJobCommandCtr::DeInit()
{
    QEL::EventMgr::I().UnregisterEvent(this);
    // InitRecoverCmd is public and may still be called after this; the null pointer makes it
    // return without a command.
    m_CommandMgr = nullptr;
}

void WorkerJobCommandCtr::InitRecoverCmd(int64_t workerId)
{
    const std::optional<WorkerState> state = StateOf(workerId);
    if (!state || m_CommandMgr == nullptr) {
        return;
    }
    const CommandType type = CommandOf(*state);
    int64_t target = state->AssignedUnitId;
    // Gathering needs its own lookup, because the assigned unit names the whole site and not the
    // worker's place in it.
    if (type == CommandType::Gather) {
        target = WorkerPlaces::GatherChildOf(workerId);
    } else if (m_CmdExcludeRecover.contains(type)) {
        return;
    } else if (type == CommandType::Sleeping && !IsBuilding(target)) {
        // A gatherer's assignment is its site, which is no house.
        target = 0;
    } else if (type == CommandType::BuildInteraction && state->WorkType == XCfg::WorkerWorkType::I().Explore()) {
        target = ExploreHutId();
    }
    // A restored command has the source Client, even for work the player once ordered. The trail
    // and the job icon ask for the source Player, so neither appears for it.
    m_CommandMgr->CommandExecute(type, workerId, target, CommandSource::Client);
}

void WorkerJobCommandCtr::OnWorkerServerStateChange(const TEventWorkerServerStateChange& event)
{
    if (!IsListening(event.WorkerId) || m_CommandMgr == nullptr) {
        return;
    }
    const std::optional<WorkerState> state = StateOf(event.WorkerId);
    if (!state) {
        return;
    }
    const CommandType type = CommandOf(*state);
    // Meals and sleep have their own controllers below. Ordering them here too would cancel the
    // command those controllers had given.
    if (m_CmdExclude.contains(type)) {
        return;
    }
    const int64_t target =
        state->WorkType == XCfg::WorkerWorkType::I().Explore() ? ExploreHutId() : state->AssignedUnitId;
    // The source has a visible effect: a worker that is not free counts as sent by the player,
    // which lets the trail and the job icon show for this command.
    m_CommandMgr->CommandExecute(type, event.WorkerId, target,
                                 state->IsFree ? CommandSource::Server : CommandSource::Player);
}

void WorkerJobCommandCtr::OnCityScheduleStateChange(const City::Event::TEventCityScheduleStateChange& /*event*/)
{
    // Workers are grouped so that a site gets a single request: if workers 7 and 9 both turn to
    // gathering at site 3, one request goes out for site 3 with both ids.
    OrderedMap<int64_t, std::vector<int64_t>> sites;
    for (const Ptr<LCityWorker>& worker : CityEntityMgr::I().AllLCityWorker()) {
        const std::optional<WorkerState> state = StateOf(worker->ID());
        // A changed work type means a new job rather than a turn of the schedule, so such a worker
        // is passed over.
        if (!state || state->WorkType != state->OldWorkType) {
            continue;
        }
        // Both calls pass false for the client flag, so the two results can differ only through
        // the state and the work type.
        const CommandType now = WorkerUtil::ResolveInfoStateToCommandType(state->RealState, state->WorkType, false);
        const CommandType before =
            WorkerUtil::ResolveInfoStateToCommandType(state->OldRealState, state->OldWorkType, false);
        if (now == CommandType::Gather && before != CommandType::Gather) {
            sites[state->AssignedUnitId].push_back(worker->ID());
        }
    }
    for (const auto& [site, workers] : sites) {
        WorkerPlaces::RequestRecoverGather(site, workers);
    }
}

void WorkerJobCommandCtr::OnWorkerCreated(const TEventWorkerCreated& event)
{
    InitRecoverCmd(event.WorkerId);
}

void WorkerJobCommandCtr::OnOpenWorkerListenCmd(const City::Event::TEventOnOpenWorkerListenCmd& event)
{
    // State changes were dropped while the worker was not listening, so its command is worked out
    // afresh from its present state.
    InitRecoverCmd(event.WorkerId);
}

WorkerMealCmdCtr::WorkerMealCmdCtr()
{
    // Without a value no worker is ordered here. With 2 hungry and 5 workers, the first two in the
    // list get Meal and the other three Rest; a value of 0 sends them all to rest.
    if (const std::optional<int32_t> hungry = WorkerPlaces::MealHungryToSend()) {
        int32_t left = *hungry;
        for (const Ptr<LCityWorker>& worker : WorkerMgr::I().GetAllWorker()) {
            const CommandType type = left > 0 ? CommandType::Meal : CommandType::Rest;
            WorkerJobCommandMgr::I().CommandExecute(type, worker->ID(), 0, CommandSource::Client);
            left = std::max(0, left - 1);
        }
    }
    QEL::EventMgr::I().RegisterEvent(this, &WorkerMealCmdCtr::OnWorkerServerStateChange);
}

void WorkerMealCmdCtr::DeInit()
{
    QEL::EventMgr::I().UnregisterEvent(this);
}

void WorkerMealCmdCtr::OnWorkerServerStateChange(const TEventWorkerServerStateChange& event)
{
    if (!IsListening(event.WorkerId)) {
        return;
    }
    const std::optional<WorkerState> state = StateOf(event.WorkerId);
    if (!state || CommandOf(*state) != CommandType::Meal) {
        return;
    }
    // Both branches start from the same Meal state, and only the event's flag tells them apart.
    // The city's meal passes the assigned unit as the target; a worker's own change gets Rest with
    // no target.
    if (event.FromScheduleStateChange) {
        WorkerJobCommandMgr::I().CommandExecute(CommandType::Meal, event.WorkerId, state->AssignedUnitId,
                                                CommandSource::Server);
    } else {
        WorkerJobCommandMgr::I().CommandExecute(CommandType::Rest, event.WorkerId, 0, CommandSource::Server);
    }
}

WorkerSleepCmdCtr::WorkerSleepCmdCtr()
{
    QEL::EventMgr& events = QEL::EventMgr::I();
    events.RegisterEvent(this, &WorkerSleepCmdCtr::OnWorkerServerStateChange);
    events.RegisterEvent(this, &WorkerSleepCmdCtr::OnCityScheduleStateChange);
}

void WorkerSleepCmdCtr::DeInit()
{
    QEL::EventMgr::I().UnregisterEvent(this);
}

void WorkerSleepCmdCtr::OnCityScheduleStateChange(const City::Event::TEventCityScheduleStateChange& event)
{
    if (event.ScheduleState != XCfg::ScheduleState::I().Sleeping()) {
        return;
    }
    std::vector<Ptr<LCityWorker>> workers = WorkerMgr::I().GetAllWorker();
    // Beds are taken one by one in this order, so free workers choose first. Stable keeps the
    // order inside both groups: busy A, free B, busy C, free D become B, D, A, C. A worker without
    // a property wrapper counts as busy.
    std::ranges::stable_partition(workers, [](const Ptr<LCityWorker>& worker) {
        return worker->WorkerPropWrap && worker->WorkerPropWrap->IsFree;
    });
    for (const Ptr<LCityWorker>& worker : workers) {
        ExeSleepCmd(worker->ID());
    }
}

void WorkerSleepCmdCtr::OnWorkerServerStateChange(const TEventWorkerServerStateChange& event)
{
    // Changes that come from the schedule are left to OnCityScheduleStateChange. Handling them
    // here as well would hand out beds in the order of the events and not free workers first.
    if (event.FromScheduleStateChange) {
        return;
    }
    const std::optional<WorkerState> state = StateOf(event.WorkerId);
    if (state && CommandOf(*state) == CommandType::Sleeping) {
        ExeSleepCmd(event.WorkerId);
    }
}

// The filter runs twice: here with target 0, as no house is known yet, and again in CommandExecute
// with the house that was found.
void WorkerSleepCmdCtr::ExeSleepCmd(int64_t workerId)
{
    // Tested before a bed is taken: a dropped order would keep it.
    if (!IsListening(workerId) || WorkerUtil::FilterWorkerJobCommand(CommandType::Sleeping, workerId, 0)) {
        return;
    }
    const int64_t house = WorkerPlaces::TryFindHouse(workerId);
    WorkerJobCommandMgr::I().CommandExecute(CommandType::Sleeping, workerId, house, CommandSource::Server);
}

} // namespace Q7::ScriptGame::Worker
