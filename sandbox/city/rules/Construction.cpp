/*
 * Carries out building orders through the city's build queues. An order takes an idle queue, waits
 * for the builder, works for its duration, and on completion changes the building and frees the
 * queue. `Site` and `StartedAt` tell these stages apart: no site means idle, a site without a
 * start means waiting, a start means working. OnCreate and OnUpgrade must pass CanOrder and the
 * payment before they call Order; Tick drives the rest and opens further queues.
 */
#include "sandbox/city/rules/Construction.h"

#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "config/tables/constants.h"
#include "config/tables/traces.h"
#include "protocol/messages/city.h"
#include "protocol/messages/queue.h"
#include "sandbox/city/Wire.h"
#include "sandbox/city/rules/Buffs.h"
#include "sandbox/city/rules/Jobs.h"
#include "sandbox/city/rules/Quests.h"

#include <functional>

namespace sandbox::construction {
namespace {

const BuildQueue* FindQueue(const City& city, const std::function<bool(const BuildQueue&)>& wanted)
{
    const auto found = std::ranges::find_if(city.Queues, wanted);
    return found == city.Queues.end() ? nullptr : &*found;
}

BuildQueue* FindQueue(City& city, const std::function<bool(const BuildQueue&)>& wanted)
{
    const auto found = std::ranges::find_if(city.Queues, wanted);
    return found == city.Queues.end() ? nullptr : &*found;
}

BuildQueue* IdleQueue(City& city)
{
    return FindQueue(city, [](const BuildQueue& queue) { return queue.Site == 0; });
}

Ptr<cspb::PlayerQueue> Wire(const City& city, const BuildQueue& state)
{
    const auto queue = New<cspb::PlayerQueue>();
    queue->id = state.Id;
    queue->typ = city.Set<XCfg::QueueType>().Build();
    queue->cfgID = static_cast<int32_t>(state.Id);
    queue->userID = state.Site;
    // The type is "0" for an idle queue, "1" for a site that is raised for the first time and "2"
    // for an upgrade, told apart by whether the building was finished before.
    queue->ext["Type"] = "0";
    if (const auto site = std::ranges::find(city.Buildings, state.Site, &Building::Id); site != city.Buildings.end()) {
        queue->state = cspb::PlayerQueueState::Preparing;
        queue->ext["Type"] = site->IsFinished ? "2" : "1";
    }
    // Comes after the lookup of the site, because a queue that has started also has its building
    // and would otherwise stay at `Preparing`.
    if (state.StartedAt != 0) {
        queue->state = cspb::PlayerQueueState::Working;
        queue->userStartTs = state.StartedAt;
        queue->userEndTs = state.StartedAt + state.Duration;
    }
    return queue;
}

void Send(const City& city, const BuildQueue& queue)
{
    cspb::PlayerQueueNtf queues;
    queues.queues = {Wire(city, queue)};
    city.Send(queues);
}

/// A row without a condition is open from the start; one with a condition once the city meets it.
bool IsDue(const City& city, const XCfg::Queue& row)
{
    std::vector<int64_t> filter;
    for (const Cfg::CmpExpression& comparison : row.UnlockCondition.Filters) {
        filter.push_back(comparison.Value);
    }
    // The condition names a trace, its comparisons supply only their values as the filter, and any
    // measure above zero meets it.
    return row.UnlockCondition.Name == 0 || quests::Measure(city, row.UnlockCondition.Name, filter) > 0;
}

/// Opens the build queues that have come due, and tells of each when `announce`.
void OpenDueQueues(City& city, bool announce)
{
    if (city.Queue.Site != 0 && city.Queues.empty()) {
        // Carries the single queue of an older save over into the list. The exchange empties
        // `city.Queue`, so a second call finds nothing to move.
        city.Queues.push_back(std::exchange(city.Queue, {}));
    }
    std::vector<Ptr<XCfg::Queue>> rows = city.Rows<XCfg::Queue>().All();
    // Sorted by id so that an unnamed queue takes the lowest due row that no queue has yet.
    std::ranges::sort(rows, {}, [](const Ptr<XCfg::Queue>& row) { return row->Id; });
    for (const Ptr<XCfg::Queue>& row : rows) {
        if (row->Typ != city.Set<XCfg::QueueType>().Build() || !IsDue(city, *row)) {
            continue;
        }
        // A row whose queue is already there is passed over, which makes repeated calls harmless.
        if (FindQueue(city, [&](const BuildQueue& queue) { return queue.Id == row->Id; }) != nullptr) {
            continue;
        }
        // A queue of a city saved with one queue has no row yet: it is the first.
        if (BuildQueue* unnamed = FindQueue(city, [](const BuildQueue& queue) { return queue.Id == 0; })) {
            unnamed->Id = row->Id;
            continue;
        }
        city.Queues.push_back({.Id = row->Id});
        if (announce) {
            Send(city, city.Queues.back());
        }
    }
}

bool CanOrder(City& city)
{
    const Building* hut = FindKind(city, XCfg::BuildingIDType::BuildingHut);
    // An order needs an idle queue, a finished builders' hut and at least one worker assigned to
    // that hut.
    return IdleQueue(city) && hut && !jobs::WorkersAt(city, hut->Id).empty();
}

void Order(City& city, int64_t site, int64_t duration)
{
    // Dereferenced without a test: callers must have had a yes from CanOrder.
    BuildQueue& queue = *IdleQueue(city);
    // `StartedAt` is left out and so returns to its default, which makes the queue wait for the
    // builder. The id is kept, since it ties the queue to its row.
    queue = {.Id = queue.Id, .Site = site, .Duration = duration, .OrderedAt = city.Now()};
    Send(city, queue);
    jobs::SendAllotments(city);
}

void Start(City& city, BuildQueue& queue, int64_t time)
{
    queue.StartedAt = time;
    Send(city, queue);
}

void Complete(City& city, Building& building)
{
    // The exchange marks the building finished and yields what it was before. A building finished
    // earlier has been upgraded and rises one level; a new one keeps its level and is only
    // announced.
    if (std::exchange(building.IsFinished, true)) {
        cspb::UpgradeBuildingFinishNtf upgraded;
        upgraded.buildingID = building.Id;
        upgraded.level = ++building.Level;
        city.Send(upgraded);
        city.Count(city.Set<XCfg::TraceName>().TraceBuildingUpgradeTimes(), 1, building.Kind);
    } else {
        cspb::CreateBuildingFinishNtf created;
        created.buildingID = building.Id;
        city.Send(created);
    }
    // The list of buffs depends on the finished buildings and their levels, both of which may just
    // have changed.
    buffs::SendAll(city);
}

// The building comes first: released before it, the queue would leave the client showing the old level.
void Finish(City& city, BuildQueue& queue)
{
    Complete(city, *FindById(city.Buildings, queue.Site));
    // Everything but the id is reset. Without the id, OpenDueQueues would no longer recognise the
    // queue of this row.
    queue = {.Id = queue.Id};
    Send(city, queue);
    jobs::SendAllotments(city);
}

/// The price of the next building of a kind; that of the last one listed serves for all after it.
Ptr<XCfg::BuildingBuild> PriceOfNext(const City& city, int kind)
{
    const Ptr<XCfg::Building> row = city.Rows<XCfg::Building>().Get(kind);
    // Sites still under construction are counted too, so the maximum cannot be passed by ordering
    // several at once.
    const int built = static_cast<int>(std::ranges::count(city.Buildings, kind, &Building::Kind));
    if (!row || built >= row->MaxCount) {
        return nullptr;
    }
    auto& prices = city.Rows<XCfg::BuildingBuild>();
    const Ptr<XCfg::BuildingBuild> next = prices.GroupByBuildingIDCurCount(kind, built + 1);
    return next ? next : prices.GroupByBuildingIDCurCount(kind, built);
}

} // namespace

Ptr<XCfg::BuildingLevel> LevelOf(const City& city, const Building& building)
{
    return city.Rows<XCfg::BuildingLevel>().GroupByBuildingIDLevel(building.Kind, building.Level);
}

const Building* FindKind(const City& city, int kind)
{
    const auto found = std::ranges::find_if(
        city.Buildings, [kind](const Building& building) { return building.Kind == kind && building.IsFinished; });
    return found == city.Buildings.end() ? nullptr : &*found;
}

bool IsBeingBuilt(const City& city, int64_t building)
{
    return FindQueue(city, [building](const BuildQueue& queue) { return queue.Site == building; }) != nullptr;
}

bool IsBuilding(const City& city)
{
    return FindQueue(city, [](const BuildQueue& queue) { return queue.Site != 0; }) != nullptr;
}

void SendQueues(City& city)
{
    // Opened without a notice for each, as the notice below lists every queue anyway.
    OpenDueQueues(city, false);
    cspb::PlayerQueueNtf queues;
    for (const BuildQueue& queue : city.Queues) {
        queues.queues.push_back(Wire(city, queue));
    }
    city.Send(queues);
}

void OnCreate(City& city, const cspb::CreateBuildingReq& request)
{
    const cspb::CreateBuildingInfo& info = *request.info;
    const Cell place{info.pos->X, info.pos->Z};
    const Ptr<XCfg::BuildingBuild> price = PriceOfNext(city, info.buildingCfgID);
    // Checked before paying, so that a refused order costs nothing.
    if (!price || !CanOrder(city)) {
        city.Refuse(Refusal::NotPossible);
    } else if (city.Pay(price->Cost)) {
        // The building joins the city unfinished: it gives no buffs and FindKind passes it over
        // until Complete is called.
        const Building& building = city.Buildings.emplace_back(Building{.Id = city.NewId(),
                                                                        .Kind = info.buildingCfgID,
                                                                        .Place = place,
                                                                        .Direction = info.dir,
                                                                        .IsFinished = false});
        // The client hears of the building before the queue notice that names it as its site.
        wire::SendAdded(city, {wire::Unit(city, building)});
        Order(city, building.Id, price->BuildTime);
    }
}

void OnUpgrade(City& city, const cspb::UpgradeBuildingReq& request)
{
    Building* building = FindById(city.Buildings, request.buildingID);
    const Ptr<XCfg::BuildingLevel> next =
        building ? city.Rows<XCfg::BuildingLevel>().GroupByBuildingIDLevel(building->Kind, building->Level + 1)
                 : nullptr;
    if (!next || !CanOrder(city)) {
        city.Refuse(Refusal::NotPossible);
    } else if (!city.Pay(next->UpgradeCost)) {
        // Nothing has changed yet when the payment fails, so there is nothing to undo.
        return;
    } else if (next->BuildTime == 0) {
        // A level without a build time is reached at once and occupies no queue, though CanOrder
        // still asked for an idle one.
        Complete(city, *building);
    } else {
        Order(city, building->Id, next->BuildTime);
    }
}

void OnBuilderArrived(City& city, const cspb::StartBuildReq& request)
{
    if (BuildQueue* queue = FindQueue(city, [&](const BuildQueue& each) {
            // An idle queue has site 0, so without the first test a request for building 0 would
            // match it. The last test keeps a repeated message from starting the work anew.
            return each.Site != 0 && each.Site == request.buildingID && each.StartedAt == 0;
        })) {
        Start(city, *queue, city.Now());
    }
}

void OnSpeedUp(City& city, const cspb::DiamondSpeedupReq& request)
{
    BuildQueue* queue =
        FindQueue(city, [&](const BuildQueue& each) { return each.Id == request.queueID && each.StartedAt != 0; });
    if (!queue) {
        city.Refuse(Refusal::NotPossible);
        return;
    }
    // Only whole seconds count, and a finish that is overdue counts as 0.
    const int64_t secondsLeft = std::max<int64_t>(queue->StartedAt + queue->Duration - city.Now(), 0) / 1000;
    // The ratio is in ten-thousandths of a diamond per second, and the price is rounded up. At a
    // ratio of 5000, 61 seconds come to (305,000 + 9,999) / 10,000 = 31 diamonds, while less than
    // a second left costs nothing.
    const int64_t price = (secondsLeft * city.Set<XCfg::ConstCommon>().QueueDiamondSpeedupRatio() + 9999) / 10000;
    if (city.Pay({{XCfg::RssIDType::RssIDDiamond, price}})) {
        Finish(city, *queue);
    }
}

void Tick(City& city)
{
    for (BuildQueue& queue : city.Queues) {
        // If the builder does not report in time, the work starts by itself. It starts at the
        // moment when the walk should have ended and not at the current time, so a late tick does
        // not lengthen the work.
        if (queue.Site != 0 && queue.StartedAt == 0 && city.Now() >= queue.OrderedAt + kLongestWalk) {
            Start(city, queue, queue.OrderedAt + kLongestWalk);
        }
        // No `else` here: after a long gap, a queue can start and finish in the same tick.
        if (queue.StartedAt != 0 && city.Now() >= queue.StartedAt + queue.Duration) {
            Finish(city, queue);
        }
    }
    // Kept out of the loop above, because adding a queue may move the elements that the loop walks
    // over.
    OpenDueQueues(city, true);
}

} // namespace sandbox::construction
