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

namespace sandbox::construction {
namespace {

constexpr int64_t kQueueId = 1;

bool CanOrder(City& city)
{
    const Building* hut = FindKind(city, XCfg::BuildingIDType::BuildingHut);
    return city.Queue.Site == 0 && hut && !jobs::WorkersAt(city, hut->Id).empty();
}

void Order(City& city, int64_t site, int64_t duration)
{
    city.Queue = {.Site = site, .Duration = duration, .OrderedAt = city.Now()};
    SendQueue(city);
    jobs::SendAllotments(city);
}

void Start(City& city, int64_t time)
{
    city.Queue.StartedAt = time;
    SendQueue(city);
}

void Complete(City& city, Building& building)
{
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
    buffs::SendAll(city);
}

// The building comes first: released before it, the queue would leave the client showing the old level.
void Finish(City& city)
{
    Complete(city, *FindById(city.Buildings, city.Queue.Site));
    city.Queue = {};
    SendQueue(city);
    jobs::SendAllotments(city);
}

/// The price of the next building of a kind; that of the last one listed serves for all after it.
Ptr<XCfg::BuildingBuild> PriceOfNext(const City& city, int kind)
{
    const Ptr<XCfg::Building> row = city.Rows<XCfg::Building>().Get(kind);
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

void SendQueue(const City& city)
{
    const auto queue = New<cspb::PlayerQueue>();
    queue->id = kQueueId;
    queue->typ = city.Set<XCfg::QueueType>().Build();
    queue->cfgID = city.Rows<XCfg::Queue>().FindOne([&](const auto& row) { return row->Typ == queue->typ; })->Id;
    queue->userID = city.Queue.Site;
    queue->ext["Type"] = "0";
    if (const auto site = std::ranges::find(city.Buildings, city.Queue.Site, &Building::Id);
        site != city.Buildings.end()) {
        queue->state = cspb::PlayerQueueState::Preparing;
        queue->ext["Type"] = site->IsFinished ? "2" : "1";
    }
    if (city.Queue.StartedAt != 0) {
        queue->state = cspb::PlayerQueueState::Working;
        queue->userStartTs = city.Queue.StartedAt;
        queue->userEndTs = city.Queue.StartedAt + city.Queue.Duration;
    }
    cspb::PlayerQueueNtf queues;
    queues.queues = {queue};
    city.Send(queues);
}

void OnCreate(City& city, const cspb::CreateBuildingReq& request)
{
    const cspb::CreateBuildingInfo& info = *request.info;
    const Cell place{info.pos->X, info.pos->Z};
    const Ptr<XCfg::BuildingBuild> price = PriceOfNext(city, info.buildingCfgID);
    if (!price || !CanOrder(city)) {
        city.Refuse(Refusal::NotPossible);
    } else if (city.Pay(price->Cost)) {
        const Building& building = city.Buildings.emplace_back(Building{.Id = city.NewId(),
                                                                        .Kind = info.buildingCfgID,
                                                                        .Place = place,
                                                                        .Direction = info.dir,
                                                                        .IsFinished = false});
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
        return;
    } else if (next->BuildTime == 0) {
        Complete(city, *building);
    } else {
        Order(city, building->Id, next->BuildTime);
    }
}

void OnBuilderArrived(City& city, const cspb::StartBuildReq& request)
{
    if (city.Queue.Site != 0 && city.Queue.Site == request.buildingID && city.Queue.StartedAt == 0) {
        Start(city, city.Now());
    }
}

void OnSpeedUp(City& city, const cspb::DiamondSpeedupReq& request)
{
    if (request.queueID != kQueueId || city.Queue.StartedAt == 0) {
        city.Refuse(Refusal::NotPossible);
        return;
    }
    const int64_t secondsLeft = std::max<int64_t>(city.Queue.StartedAt + city.Queue.Duration - city.Now(), 0) / 1000;
    const int64_t price = (secondsLeft * city.Set<XCfg::ConstCommon>().QueueDiamondSpeedupRatio() + 9999) / 10000;
    if (city.Pay({{XCfg::RssIDType::RssIDDiamond, price}})) {
        Finish(city);
    }
}

void Tick(City& city)
{
    const BuildQueue& queue = city.Queue;
    if (queue.Site != 0 && queue.StartedAt == 0 && city.Now() >= queue.OrderedAt + kLongestWalk) {
        Start(city, queue.OrderedAt + kLongestWalk);
    }
    if (queue.StartedAt != 0 && city.Now() >= queue.StartedAt + queue.Duration) {
        Finish(city);
    }
}

} // namespace sandbox::construction
