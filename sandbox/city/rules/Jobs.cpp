/*
 * Keeps each worker's job on the worker, as Workplace and WorkType, and works out staff lists and
 * allotments by scanning the city's workers. A change of a building's staff goes through Staff,
 * which frees those who leave before it assigns those who join; the allotments and the kitchen are
 * sent afterwards. OnPropose only computes a distribution and changes nothing; the client sends
 * lists back through OnAcceptProposal to have them applied. Sickness is stored as the time at
 * which it ends, with 0 for healthy, and Tick clears it when that time has come.
 */
#include "sandbox/city/rules/Jobs.h"

#include "config/store/RowOrNone.h"
#include "config/tables/buildings.h"
#include "config/tables/workers.h"
#include "protocol/messages/city.h"
#include "sandbox/city/Wire.h"
#include "sandbox/city/rules/Buffs.h"
#include "sandbox/city/rules/Construction.h"
#include "sandbox/city/rules/Day.h"
#include "sandbox/city/rules/Exploration.h"
#include "sandbox/city/rules/Gathering.h"
#include "sandbox/city/rules/Meals.h"

#include <algorithm>
#include <set>

namespace sandbox::jobs {
namespace {

/// The kind of work that a building gives; 0 for one that takes no workers.
int WorkTypeOf(const City& city, const Building& building)
{
    const auto& types = city.Set<XCfg::WorkerWorkType>();
    // An unfinished building is looked up as kind 0, so it falls to the default and gives no work,
    // whatever it will become.
    switch (building.IsFinished ? building.Kind : 0) {
    case XCfg::BuildingIDType::CityHall:
        return types.Cooking();
    case XCfg::BuildingIDType::BuildingHut:
        return types.Building();
    case XCfg::BuildingIDType::WaterHut:
        return types.Water();
    default:
        return 0;
    }
}

std::size_t SlotsOf(const City& city, const Building& building)
{
    // The level is looked up only for buildings that give work; the others have no places.
    return WorkTypeOf(city, building) == 0 ? 0 : construction::LevelOf(city, building)->WorkerNum;
}

Ptr<cspb::WorkerAssignedInfo> Allotment(City& city, const Building& building)
{
    const auto info = New<cspb::WorkerAssignedInfo>();
    info->unitID = building.Id;
    info->workType = WorkTypeOf(city, building);
    for (const Worker* worker : WorkersAt(city, building.Id)) {
        info->workerIDs.push_back(worker->Id);
    }
    // Builders count as busy while something is being built and cooks while batches are left,
    // whatever the hour. The remaining kinds of work follow the schedule.
    const auto& types = city.Set<XCfg::WorkerWorkType>();
    if (info->workType == types.Building()) {
        info->isDoing = construction::IsBuilding(city);
    } else if (info->workType == types.Cooking()) {
        info->isDoing = city.Cooking.BatchesLeft > 0;
    } else {
        info->isDoing = day::IsWorkTime(city);
    }
    return info;
}

std::vector<Ptr<cspb::WorkerAssignedInfo>> Allotments(City& city)
{
    std::vector<Ptr<cspb::WorkerAssignedInfo>> all;
    for (const Building& building : city.Buildings) {
        if (WorkTypeOf(city, building) != 0) {
            all.push_back(Allotment(city, building));
        }
    }
    for (const Ptr<cspb::WorkerAssignedInfo>& crew : exploration::CrewAllotments(city)) {
        all.push_back(crew);
    }
    return all;
}

/// The occupation that suits the building best.
int OccupationFor(const City& city, const Building& building)
{
    const auto row = city.Rows<XCfg::WorkerStatusControl>().FindOne(
        [&](const auto& control) { return control->BuildingID == building.Kind; });
    // With no row for the building, Rank is asked for the unemployed, so workers without an
    // occupation then come first.
    return row ? row->Occupation : city.Set<XCfg::WokrerOccupation>().Unemployed();
}

/// How well the worker suits an occupation, the lower the better, as the client ranks them: those of the occupation
/// by quality, the best first, then those of none, then the others, the plainest first.
int Rank(const City& city, int occupation, const Worker& worker)
{
    // The offsets keep the three groups apart as long as qualities stay well below 1000. Were
    // Legendary 5, a worker of the right occupation with quality 4 would rank 1, an unemployed one
    // 1000, and one of another occupation with quality 4 would rank 2004.
    constexpr int kUnemployedRank = 1000;
    constexpr int kOtherRank = 2000;
    auto& kinds = city.Rows<XCfg::Worker>();
    // A worker whose kind has no row is treated as unemployed, with quality 0.
    const auto row = Cfg::RowOrNone(kinds, worker.Kind);
    const int own = row ? row->Occupation : city.Set<XCfg::WokrerOccupation>().Unemployed();
    const int quality = row ? row->Quality : 0;
    if (own == occupation) {
        return city.Set<XCfg::CommonQuality>().Legendary() - quality;
    }
    return own == city.Set<XCfg::WokrerOccupation>().Unemployed() ? kUnemployedRank : quality + kOtherRank;
}

/// Makes `ids` the whole staff of the building.
bool Staff(City& city, int64_t buildingId, const std::vector<int64_t>& ids)
{
    const Building* building = FindById(city.Buildings, buildingId);
    // The set drops repeated ids, so a worker named twice takes one place.
    const std::set<int64_t> wanted(ids.begin(), ids.end());
    // Checked before any worker is touched, so a refused list leaves the old staff as it was.
    if (!building || wanted.size() > SlotsOf(city, *building)) {
        return false;
    }
    std::vector<Worker*> leaving;
    std::vector<Worker*> joining;
    for (Worker& worker : city.Workers) {
        const bool isWanted = wanted.contains(worker.Id);
        // Equal means that the worker is already right: wanted and here, or unwanted and
        // elsewhere. If A and B work here and the list names B and C, with C employed at another
        // building, then A only leaves, B is skipped, and C goes into both lists.
        if (isWanted == (worker.Workplace == buildingId)) {
            continue;
        }
        // The client notices a change of job only by way of having none.
        if (worker.Workplace != 0) {
            leaving.push_back(&worker);
        }
        if (isWanted) {
            joining.push_back(&worker);
        }
    }
    // Announced before the assignment below, which wipes the workplace, the kind of work and the
    // gathering point that the workers still hold here.
    for (const Worker* worker : leaving) {
        gathering::AnnounceLeaving(city, *worker);
    }
    Assign(city, leaving);
    Assign(city, joining, buildingId, WorkTypeOf(city, *building));
    return true;
}

void SetSickness(City& city, int64_t count, int64_t until, const std::function<bool(const Worker&)>& qualifies)
{
    cspb::WorkerHealthNtf health;
    for (Worker& worker : city.Workers) {
        // The notice doubles as the counter: it holds one entry for each worker changed so far, so
        // with a count of 2 the third who qualifies is passed over.
        if (std::ssize(health.workers) < count && qualifies(worker)) {
            worker.SickUntil = until;
            // Built after SickUntil is set, so that the client gets the new state.
            health.workers[worker.Id] = wire::Health(city, worker);
        }
    }
    if (!health.workers.empty()) {
        city.Send(health);
    }
}

/// After a change of staff: the allotments, and the kitchen, whose speed follows its cooks.
void SendStaffing(City& city)
{
    SendAllotments(city);
    meals::SendKitchen(city);
}

} // namespace

Worker Recruit(City& city, int kind)
{
    Worker worker{.Id = city.NewId(), .Kind = kind};
    // Those who have a face and a name of their own share their id with them; the others take turns.
    const auto pick = [&](auto& table) {
        // Type 1 rows form the shared pool, which must not be empty, since the id is taken modulo
        // its size. With 5 shared rows, worker 17 gets the one at index 2.
        const auto common = table.GroupByWorkerType(1);
        return table.Contains(kind) ? kind : common.at(worker.Id % common.size())->Id;
    };
    worker.Image = pick(city.Rows<XCfg::WorkerImage>());
    worker.Name = pick(city.Rows<XCfg::WorkerName>());
    return worker;
}

void Welcome(City& city, Worker worker)
{
    wire::SendAdded(city, {wire::Unit(city, city.Workers.emplace_back(worker))});
    buffs::SendAll(city);
}

bool IsFree(const Worker& worker)
{
    return worker.Workplace == 0 && worker.SickUntil == 0;
}

int Dismiss(City& city, int count)
{
    // IsFree looks only at workplace and sickness, so membership of a troop's crew has to be
    // checked apart.
    const auto sails = [&](int64_t id) {
        return std::ranges::any_of(city.Sea.Troops,
                                   [id](const Troop& troop) { return std::ranges::count(troop.Crew, id) > 0; });
    };
    std::vector<int64_t> gone;
    // Welcome appends, so walking backwards meets the newest first. Those who are not free are
    // skipped and do not use up the count; a count of 0 or less selects nobody.
    for (auto worker = city.Workers.rbegin(); worker != city.Workers.rend() && std::ssize(gone) < count; ++worker) {
        if (IsFree(*worker) && !sails(worker->Id)) {
            gone.push_back(worker->Id);
        }
    }
    if (gone.empty()) {
        return 0;
    }
    // Ids were gathered rather than pointers, because removal shifts the workers that stay. Any
    // Worker pointer taken earlier must not be used after this.
    std::erase_if(city.Workers, [&](const Worker& worker) { return std::ranges::count(gone, worker.Id) > 0; });
    wire::SendRemoved(city, gone);
    SendStaffing(city);
    buffs::SendAll(city);
    return static_cast<int>(gone.size());
}

std::vector<Worker*> WorkersAt(City& city, int64_t workplace)
{
    std::vector<Worker*> staff;
    for (Worker& worker : city.Workers) {
        if (worker.Workplace == workplace) {
            staff.push_back(&worker);
        }
    }
    return staff;
}

void Assign(City& city, const std::vector<Worker*>& workers, int64_t workplace, int workType)
{
    // The special state, the gathering point and the setting-out time belong to the old job, so
    // they are reset even when a worker is only freed.
    for (Worker* worker : workers) {
        worker->Workplace = workplace;
        worker->WorkType = workType;
        worker->SpecialState = 0;
        worker->GatherPoint = 0;
        worker->SetOutAt = 0;
    }
    if (!workers.empty()) {
        SendStates(city, workers);
    }
}

void SendStates(const City& city, const std::vector<Worker*>& workers)
{
    cspb::WorkersStateNtf states;
    states.state = day::ScheduleState(city);
    for (const Worker* worker : workers) {
        states.workers[worker->Id] = wire::State(*worker);
    }
    city.Send(states);
}

void SendAllotments(City& city)
{
    cspb::WorkerAssignedNtf assigned;
    assigned.info = Allotments(city);
    city.Send(assigned);
}

void MakeSick(City& city, int64_t count, int64_t duration)
{
    // Only free workers fall ill, so nobody at a job is struck, and a worker who is already sick
    // does not have the illness prolonged.
    SetSickness(city, count, city.Now() + duration, IsFree);
}

void Heal(City& city, int64_t count)
{
    SetSickness(city, count, 0, [](const Worker& worker) { return worker.SickUntil != 0; });
}

void OnAllot(City& city, const cspb::WorkerAssignToBuildingReq& request)
{
    if (!Staff(city, request.buildingID, request.workerIDs)) {
        city.Refuse(Refusal::NotPossible);
    }
    SendStaffing(city);
}

void OnPropose(City& city, const cspb::GetAllOneClickAssignedWorkersReq&)
{
    cspb::AllWorkersOneClickAssignedNtf proposal;
    // The present allotments serve as the starting point, and their order, that of the city's
    // buildings, decides which building chooses first.
    proposal.info = Allotments(city);
    // The crews at sea are no building's staff, and keep their places.
    std::erase_if(proposal.info, [&](const Ptr<cspb::WorkerAssignedInfo>& info) {
        return info->workType == city.Set<XCfg::WorkerWorkType>().Explore();
    });
    std::vector<const Worker*> free;
    for (const Worker& worker : city.Workers) {
        if (IsFree(worker)) {
            free.push_back(&worker);
        }
    }
    // Building by building, the healthy staff and the free workers compete for the places; whoever loses one is free
    // for the buildings after it.
    for (const Ptr<cspb::WorkerAssignedInfo>& info : proposal.info) {
        // Dereferenced without a check: apart from the crews dropped above, the entries were made
        // from the city's buildings within this same call.
        const Building& building = *FindById(city.Buildings, info->unitID);
        std::vector<const Worker*> candidates;
        for (const int64_t id : info->workerIDs) {
            if (const Worker* worker = FindById(city.Workers, id); worker && worker->SickUntil == 0) {
                candidates.push_back(worker);
            }
        }
        candidates.insert(candidates.end(), free.begin(), free.end());
        const int occupation = OccupationFor(city, building);
        // The present staff stand before the free workers in the list and the sort is stable, so
        // at equal rank a worker keeps the place instead of being swapped for a newcomer.
        std::ranges::stable_sort(candidates, {}, [&](const Worker* worker) { return Rank(city, occupation, *worker); });
        const auto kept = std::min(candidates.size(), SlotsOf(city, building));
        info->workerIDs.clear();
        for (std::size_t i = 0; i < kept; ++i) {
            info->workerIDs.push_back(candidates[i]->Id);
        }
        // The free workers were all among the candidates, so the rest replaces the list. With 2
        // places, 2 healthy staff and 3 free workers, 5 compete, 2 are kept and 3 go on to the
        // next building.
        free.assign(candidates.begin() + static_cast<std::ptrdiff_t>(kept), candidates.end());
    }
    city.Send(proposal);
}

void OnAcceptProposal(City& city, const cspb::DoAllWorkersOneClickAssignedReq& request)
{
    // Each entry stands alone: one that Staff turns down changes nothing at its building, and the
    // others are still applied.
    for (const Ptr<cspb::WorkerAssignedInfo>& info : request.info) {
        Staff(city, info->unitID, info->workerIDs);
    }
    SendStaffing(city);
}

void Tick(City& city)
{
    const auto hasRecovered = [&](const Worker& worker) {
        return worker.SickUntil != 0 && worker.SickUntil <= city.Now();
    };
    // Most ticks nobody recovers: the workers are looked over once, not through the notice's filter.
    if (std::ranges::any_of(city.Workers, hasRecovered)) {
        // The count covers the whole city, so everyone whose time is up recovers in the same tick
        // and in one notice.
        SetSickness(city, std::ssize(city.Workers), 0, hasRecovered);
    }
}

} // namespace sandbox::jobs
