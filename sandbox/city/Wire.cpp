/*
 * Copies the city's records into message objects and sends lists of units. Each `Unit` overload
 * starts from `NewUnit`, which fills what all units share, and then adds the property of its own
 * type where there is one. Callers collect the results and pass them to `SendAdded`; a removal
 * needs only the ids.
 */
#include "sandbox/city/Wire.h"

#include "config/tables/city.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/city.h"
#include "sandbox/city/rules/Construction.h"

namespace sandbox::wire {
namespace {

// `property` is created here but left empty, so the overloads can set a member of it without a
// test. Without a place, as for workers, `pos` is not set.
Ptr<cspb::CityUnitInfo> NewUnit(int64_t id, int type, int kind, std::optional<Cell> place)
{
    const auto unit = New<cspb::CityUnitInfo>();
    unit->unitID = id;
    unit->unitType = type;
    unit->cfgID = kind;
    unit->property = New<cspb::CityPropertyUnion>();
    if (place) {
        unit->pos = New<cspb::Coord>();
        unit->pos->X = place->X;
        unit->pos->Z = place->Z;
    }
    return unit;
}

const XCfg::CityUnitType& Types(const City& city)
{
    return city.Set<XCfg::CityUnitType>();
}

} // namespace

Ptr<cspb::Asset> Asset(int64_t id, int64_t total)
{
    const auto asset = New<cspb::Asset>();
    asset->ID = id;
    asset->val = total;
    return asset;
}

// Keeps the order and makes one entry for each amount; the same id given twice stays two entries.
std::vector<Ptr<cspb::IDVal>> Amounts(const std::vector<XCfg::AssetAdd>& amounts)
{
    std::vector<Ptr<cspb::IDVal>> list;
    for (const XCfg::AssetAdd& amount : amounts) {
        const auto& entry = list.emplace_back(New<cspb::IDVal>());
        entry->id = amount.Id;
        entry->val = amount.Val;
    }
    return list;
}

Ptr<cspb::CityUnitInfo> Unit(const City& city, const Building& building)
{
    const auto unit = NewUnit(building.Id, Types(city).Building(), building.Kind, building.Place);
    unit->dir = building.Direction;
    const auto& property = unit->property->building = New<cspb::CityBuildingProp>();
    property->level = building.Level;
    // The order of the tests matters: a new site may also be the one in a build queue, and must
    // show as being created. Only a finished building that is being worked on shows as an upgrade;
    // otherwise the field is left alone.
    if (!building.IsFinished) {
        property->underBuildingType = cspb::UnderBuildingType::Create;
    } else if (construction::IsBeingBuilt(city, building.Id)) {
        property->underBuildingType = cspb::UnderBuildingType::Upgrade;
    }
    return unit;
}

Ptr<cspb::CityUnitInfo> Unit(const City& city, const Worker& worker)
{
    const auto unit = NewUnit(worker.Id, Types(city).Worker(), worker.Kind, std::nullopt);
    const auto& property = unit->property->worker = New<cspb::CityWorkerProp>();
    property->imageCfgID = worker.Image;
    property->nameCfgID = worker.Name;
    property->healthInfo = Health(city, worker);
    property->stateInfo = State(worker);
    return unit;
}

Ptr<cspb::CityUnitInfo> Unit(const City& city, const GatherGroup& group, const GatherPoint& point)
{
    const auto unit = NewUnit(point.Id, Types(city).ChildGather(), point.Kind, point.Place);
    const auto& property = unit->property->gather = New<cspb::CityChildGatherProp>();
    property->gatherID = group.Id;
    property->gatherCfgID = group.Kind;
    property->storage = point.Stock;
    return unit;
}

Ptr<cspb::CityUnitInfo> Unit(const City& city, const Spot& spot)
{
    const auto unit = NewUnit(spot.Id, spot.UnitType, spot.Kind, spot.Place);
    // Only refugees have a property of their own; other spots go out with the empty one from
    // `NewUnit`.
    if (spot.UnitType == Types(city).Refugee()) {
        unit->property->refugee = New<cspb::WorkerRefugeeProp>();
        for (const Worker& refugee : spot.Refugees) {
            const auto& info = unit->property->refugee->refugees.emplace_back(New<cspb::WorkerRefugeeInfo>());
            info->workerUnitID = refugee.Id;
            info->workerCfgID = refugee.Kind;
            info->imageCfgID = refugee.Image;
            info->nameCfgID = refugee.Name;
        }
    }
    return unit;
}

Ptr<cspb::WorkerStateInfo> State(const Worker& worker)
{
    const auto state = New<cspb::WorkerStateInfo>();
    state->specialState = worker.SpecialState;
    state->assignedUnitID = worker.Workplace;
    state->workType = worker.WorkType;
    return state;
}

Ptr<cspb::WorkerHealthInfo> Health(const City& city, const Worker& worker)
{
    const auto health = New<cspb::WorkerHealthInfo>();
    // Milliseconds left, rounded up to whole seconds, so that a worker still sick never shows 0: 1
    // ms left gives 1000 / 1000 = 1, and 1500 ms gives 2499 / 1000 = 2. A time that has passed, or
    // a `SickUntil` of 0, is held at 0.
    health->recoverPeriod = static_cast<int>(std::max<int64_t>(worker.SickUntil - city.Now() + 999, 0) / 1000);
    return health;
}

// Carries only kind, image and name; the worker's id is not included.
Ptr<cspb::WorkerCfgInfo> Portrait(const Worker& worker)
{
    const auto portrait = New<cspb::WorkerCfgInfo>();
    portrait->cfgID = worker.Kind;
    portrait->imageCfgID = worker.Image;
    portrait->nameCfgID = worker.Name;
    return portrait;
}

void SendAdded(const City& city, std::vector<Ptr<cspb::CityUnitInfo>> units)
{
    // An empty list would be sent as well, which is why `RefillSea` tests for one first.
    cspb::AddCityUnitsNtf added;
    added.units = std::move(units);
    city.Send(added);
}

void SendRemoved(const City& city, std::vector<int64_t> ids)
{
    cspb::RemoveCityUnitsNtf removed;
    removed.unitIDs = std::move(ids);
    city.Send(removed);
}

} // namespace sandbox::wire
