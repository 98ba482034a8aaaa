/*
 * Moves workers through a gather group: `Dispatch` gives them a point and a time of departure,
 * `Arrive` clears that time and starts the group's cycle, and `TakeLoads` then moves stock from
 * the points into the city until `RemoveEmptyPoints` redirects or releases the crew. Two fields
 * carry the state between ticks: a group's `NextLoadAt` is zero while its cycle is stopped, and a
 * worker's `SetOutAt` is nonzero while the worker is on the way. `Tick` drives the cycles, in work
 * time alone.
 */
#include "sandbox/city/rules/Gathering.h"

#include "config/tables/assets.h"
#include "config/tables/city.h"
#include "config/tables/traces.h"
#include "config/tables/workers.h"
#include "protocol/messages/city.h"
#include "sandbox/city/Wire.h"
#include "sandbox/city/rules/Day.h"
#include "sandbox/city/rules/Jobs.h"

namespace sandbox::gathering {
namespace {

/// What one worker takes in a cycle. The client's estimate counts on a hundred for each trip of some twenty seconds'
/// swim to and fro and ten of work: about twenty in the five seconds of a cycle.
constexpr int kLoad = 20;

// At least one, because the catch-up loop in `Advance` steps by this value and would never end
// with a cycle of zero.
int64_t CycleOf(const City& city, const GatherGroup& group)
{
    return std::max<int64_t>(city.Rows<XCfg::CityGather>().Get(group.Kind)->InteractTime, 1);
}

// The point is set from the moment of dispatch, so it takes the cleared `SetOutAt` to tell a
// worker at the point from one still under way.
bool IsCollecting(const Worker* worker)
{
    return worker->GatherPoint != 0 && worker->SetOutAt == 0;
}

void SendOut(City& city, int64_t groupId, const std::vector<std::pair<Worker*, int64_t>>& orders, bool byServer)
{
    cspb::WorkerGatherNtf sent;
    sent.isServerDispatch = byServer;
    for (const auto& [worker, point] : orders) {
        worker->GatherPoint = point;
        const auto& info = sent.dispatches.emplace_back(New<cspb::WorkerGatherInfo>());
        info->gatherID = groupId;
        info->childID = point;
        info->workerID = worker->Id;
    }
    if (!orders.empty()) {
        city.Send(sent);
    }
}

void Dispatch(City& city, int64_t groupId, const std::vector<Ptr<cspb::StartGatherInfo>>& requests)
{
    GatherGroup* group = FindById(city.Groups, groupId);
    if (!group) {
        return;
    }
    auto room =
        city.Rows<XCfg::CityGather>().Get(group->Kind)->Workernumber - std::ssize(jobs::WorkersAt(city, groupId));
    std::vector<Worker*> newcomers;
    std::vector<std::pair<Worker*, int64_t>> orders;
    for (const Ptr<cspb::StartGatherInfo>& request : requests) {
        Worker* worker = FindById(city.Workers, request->workerID);
        // The order of the tests matters: a place is used up only by a free worker from outside
        // the group. With one place left, the first such worker passes and brings `room` to 0, and
        // the next is refused; workers already in the group pass whatever the room.
        if (!worker || (worker->Workplace != groupId && (!jobs::IsFree(*worker) || room-- <= 0))) {
            continue;
        }
        if (worker->Workplace != groupId) {
            newcomers.push_back(worker);
        }
        // The requested point may have been used up in the meantime, in which case the worker goes
        // to the first one left. `front()` needs a group that still has points; `Tick` erases
        // those that have none.
        const bool pointRemains = FindById(group->Points, request->childID) != nullptr;
        orders.emplace_back(worker, pointRemains ? request->childID : group->Points.front().Id);
    }
    jobs::Assign(city, newcomers, groupId, city.Set<XCfg::WorkerWorkType>().Gather());
    for (const auto& [worker, point] : orders) {
        worker->SetOutAt = city.Now();
    }
    SendOut(city, groupId, orders, false);
}

// `time` is when the worker got there, which may lie before the current time. Only the first
// arrival starts the cycle: with a cycle of 5, arriving at 100 sets the next load to 105, and a
// second worker arriving at 103 leaves it there and shares in that load.
void Arrive(City& city, Worker& worker, GatherGroup& group, int64_t time)
{
    worker.SetOutAt = 0;
    if (group.NextLoadAt == 0) {
        group.NextLoadAt = time + CycleOf(city, group);
    }
    cspb::WorkerArriveGatherNtf arrived;
    arrived.gatherID = group.Id;
    arrived.workerID = worker.Id;
    city.Send(arrived);
}

// The workers keep their points, but no loads are taken until another `Arrive` starts a full new
// cycle.
void Stop(const City& city, GatherGroup& group)
{
    group.NextLoadAt = 0;
    cspb::StopCityGatherNtf stopped;
    stopped.gatherID = group.Id;
    city.Send(stopped);
}

void CountLoad(City& city, int64_t resource, int amount)
{
    const auto& traces = city.Set<XCfg::TraceName>();
    const std::map<int64_t, int> traceOf{
        {XCfg::RssIDType::RssIDWood, traces.TraceCityGatherWoodVal()},
        {XCfg::RssIDType::RssIDIron, traces.TraceCityGatherIronVal()},
        {XCfg::RssIDType::RssIDPlastic, traces.TraceCityGatherPlasticVal()},
        {XCfg::RssIDType::RssIDOil, traces.TraceCityGatherOilVal()},
    };
    if (traceOf.contains(resource)) {
        city.Count(traceOf.at(resource), amount);
    }
}

void TakeLoads(City& city, GatherGroup& group)
{
    std::map<int64_t, int64_t> taken;
    for (const Worker* worker : jobs::WorkersAt(city, group.Id)) {
        if (GatherPoint* point = IsCollecting(worker) ? FindById(group.Points, worker->GatherPoint) : nullptr) {
            // Stock never falls below zero: of two workers at a point with 30, the first takes 20
            // and the second 10. The exact zero left behind is what `RemoveEmptyPoints` looks for.
            const int amount = std::min(point->Stock, kLoad);
            const int64_t resource = city.Rows<XCfg::CityGatherUnit>().Get(point->Kind)->RssID;
            point->Stock -= amount;
            taken[resource] += amount;
            CountLoad(city, resource, amount);
        }
    }
    cspb::GatherStorageNtf stock;
    stock.gatherID = group.Id;
    for (const GatherPoint& point : group.Points) {
        stock.storage += point.Stock;
    }
    city.Send(stock);
    // Loads are summed by resource first, so the city is given each resource once per cycle,
    // however many workers brought it.
    for (const auto& [resource, amount] : taken) {
        city.Give({{resource, amount}});
    }
}

/// The workers of an empty point go on to another, or go home, before the point itself vanishes.
void RemoveEmptyPoints(City& city, GatherGroup& group)
{
    std::vector<int64_t> empty;
    // Runs over a copy, since erasing from `group.Points` would upset a loop over the list itself.
    for (const GatherPoint& point : std::vector(group.Points)) {
        if (point.Stock == 0) {
            empty.push_back(point.Id);
            EraseById(group.Points, point.Id);
        }
    }
    if (empty.empty()) {
        return;
    }
    const std::vector<Worker*> crew = jobs::WorkersAt(city, group.Id);
    if (group.Points.empty()) {
        Stop(city, group);
        // The announcement depends on the worker's current `WorkType`, so it has to come before
        // `Assign` changes the job.
        for (const Worker* worker : crew) {
            AnnounceLeaving(city, *worker);
        }
        jobs::Assign(city, crew);
    } else {
        // Only the point changes here, not `SetOutAt`: a worker who was collecting counts as
        // collecting at the new point at once, and one still under way has yet to arrive.
        std::vector<std::pair<Worker*, int64_t>> orders;
        for (Worker* worker : crew) {
            if (std::ranges::count(empty, worker->GatherPoint)) {
                orders.emplace_back(worker, group.Points.front().Id);
            }
        }
        SendOut(city, group.Id, orders, true);
    }
    wire::SendRemoved(city, empty);
}

void Advance(City& city, GatherGroup& group)
{
    const std::vector<Worker*> crew = jobs::WorkersAt(city, group.Id);
    for (Worker* worker : crew) {
        // Stands in for an arrival the client has not reported. It is dated to the end of the
        // longest walk rather than to now, so a late tick doesn't delay the cycle.
        if (worker->SetOutAt != 0 && city.Now() >= worker->SetOutAt + kLongestWalk) {
            Arrive(city, *worker, group, worker->SetOutAt + kLongestWalk);
        }
    }
    // Comes after the arrivals above, so that a worker who has just got there keeps the cycle
    // going.
    if (group.NextLoadAt != 0 && std::ranges::none_of(crew, IsCollecting)) {
        Stop(city, group);
    }
    // Makes up for each cycle missed since the last tick: with the next load due at 100, a cycle
    // of 5 and the time at 112, loads are taken for 100, 105 and 110, and the next is due at 115.
    while (group.NextLoadAt != 0 && city.Now() >= group.NextLoadAt) {
        // Must precede the removal of points, which may stop the group by setting `NextLoadAt` to
        // zero. Adding the cycle afterwards would overwrite that zero and keep the loop running
        // for a group without points.
        group.NextLoadAt += CycleOf(city, group);
        TakeLoads(city, group);
        RemoveEmptyPoints(city, group);
    }
}

} // namespace

void AnnounceLeaving(const City& city, const Worker& worker)
{
    if (worker.WorkType == city.Set<XCfg::WorkerWorkType>().Gather()) {
        cspb::CancelWorkerGatherNtf cancelled;
        cancelled.workerID = worker.Id;
        city.Send(cancelled);
    }
}

void TakeBreak(City& city)
{
    for (GatherGroup& group : city.Groups) {
        if (group.NextLoadAt != 0) {
            Stop(city, group);
        }
    }
}

void SendUnderWay(City& city)
{
    cspb::OnlineGathersNtf underWay;
    for (const GatherGroup& group : city.Groups) {
        const auto info = New<cspb::OnlineGatherInfo>();
        info->gatherID = group.Id;
        info->startGatherTime = group.NextLoadAt == 0 ? city.Now() : 0;
        // Clamped because a stopped group has zero in `NextLoadAt`, and the difference would be
        // far below zero. A load due at 105 gives 2 at time 103.
        info->remainTime = static_cast<int>(std::max<int64_t>(group.NextLoadAt - city.Now(), 0));
        for (const GatherPoint& point : group.Points) {
            const auto child = New<cspb::OnlineChildGatherInfo>();
            child->childID = point.Id;
            for (const Worker& worker : city.Workers) {
                // Counts workers still on their way too, as only the point is compared. Points and
                // groups with no workers are left out of the notice.
                if (worker.GatherPoint == point.Id) {
                    child->workerIDs.push_back(worker.Id);
                }
            }
            if (!child->workerIDs.empty()) {
                info->children.push_back(child);
            }
        }
        if (!info->children.empty()) {
            underWay.gathers.push_back(info);
        }
    }
    city.Send(underWay);
}

void OnStart(City& city, const cspb::StartGatherMoveReq& request)
{
    Dispatch(city, request.gatherID, request.dispatch);
}

void OnResume(City& city, const cspb::RecoverGatherReq& request)
{
    Dispatch(city, request.gatherID, request.dispatch);
}

void OnArrive(City& city, const cspb::WorkerArriveGatherReq& request)
{
    Worker* worker = FindById(city.Workers, request.workerID);
    GatherGroup* group = FindById(city.Groups, request.gatherID);
    // An arrival reported outside work time is ignored, as it would restart a cycle that
    // `TakeBreak` has stopped.
    if (worker && group && worker->Workplace == group->Id && day::IsWorkTime(city)) {
        Arrive(city, *worker, *group, city.Now());
    }
}

void OnCancel(City& city, const cspb::CancelWorkerGatherReq& request)
{
    Worker* worker = FindById(city.Workers, request.workerID);
    // A worker whose workplace is not a gather group keeps the present job.
    if (worker && FindById(city.Groups, worker->Workplace)) {
        AnnounceLeaving(city, *worker);
        jobs::Assign(city, {worker});
    }
}

void Tick(City& city)
{
    if (!day::IsWorkTime(city)) {
        return;
    }
    for (GatherGroup& group : city.Groups) {
        Advance(city, group);
    }
    // Waits until the loop is over, because `Advance` works on references into `city.Groups`.
    std::erase_if(city.Groups, [](const GatherGroup& group) { return group.Points.empty(); });
}

} // namespace sandbox::gathering
