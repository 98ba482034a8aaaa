/*
 * Lays out a new city and puts used-up goods back into the water. `FoundCity` sets the plain
 * values, then runs the helpers in an order that counts: the builder is posted to a hut that must
 * already stand, and `RefillSea` tests its gather points against the buildings. `RefillSea` also
 * works on its own: it adds the kinds that the city lacks and reports them in one message.
 */
#include "sandbox/city/StartingCity.h"

#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "config/tables/constants.h"
#include "config/tables/workers.h"
#include "protocol/messages/city.h"
#include "sandbox/city/Wire.h"
#include "sandbox/city/rules/Board.h"
#include "sandbox/city/rules/Construction.h"
#include "sandbox/city/rules/Day.h"
#include "sandbox/city/rules/Jobs.h"

namespace sandbox {
namespace {

using Kind = XCfg::BuildingIDType;
using Resource = XCfg::RssIDType;

// The numbers below are rows of the tables in content/city and content/workers.
constexpr int kDeckhand = 19320001;
constexpr int kBuilder = 19320002;
constexpr int kCook = 19320003;
constexpr int kTreasure = 13131001;
constexpr int kCastaway = 13141001;
constexpr int kShark = 13151001;
constexpr int kDriftingHut = 13161001;
constexpr int kStandardRation = 2;

constexpr Cell kTreasurePlace{64, 40};
/// Enough that the gather window's estimate, which counts a worker's trips of a hundred, tells one worker from two.
constexpr int kStockOfAPoint = 150;
/// The side of a gather point's footprint, square, in cells.
constexpr int kPointSize = 2;

// `Places` holds the low corner of each point. The array's size is fixed, so a row with fewer than
// three places would put the rest at cell {0, 0}.
struct Flotsam
{
    int Group;
    int Point;
    std::array<Cell, 3> Places;
};

constexpr Flotsam kFlotsam[] = {
    {13121001, 13122001, {{{49, 43}, {53, 41}, {49, 39}}}},
    {13121002, 13122002, {{{69, 71}, {73, 73}, {69, 75}}}},
};

/// Whether a gather point at `place` would lie under a building, whose footprint is square, or a site.
bool IsBuiltOn(const City& city, Cell place)
{
    // Two squares overlap when each begins before the other ends, on both axes; touching edges do
    // not count. A point at {49, 43} ends before Z 45, so a hut at {48, 54} leaves it free. A kind
    // without a row gets side 0 and blocks only if its corner lies strictly inside the point's
    // footprint.
    return std::ranges::any_of(city.Buildings, [&](const Building& building) {
        const auto row = city.Rows<XCfg::Building>().Get(building.Kind);
        const int side = row ? static_cast<int>(row->Size.x) : 0;
        return place.X < building.Place.X + side && building.Place.X < place.X + kPointSize &&
               place.Z < building.Place.Z + side && building.Place.Z < place.Z + kPointSize;
    });
}

// Nothing here tests for overlap, so a new entry must be kept clear of the others by hand. The
// level of 1 and the finished state are the defaults of `Building`.
void RaiseBuildings(City& city)
{
    const std::pair<int, Cell> buildings[] = {
        {Kind::CityHall, {54, 54}},    {Kind::BuildingHut, {48, 54}}, {Kind::Dwelling, {48, 60}},
        {Kind::Dwelling, {66, 60}},    {Kind::ExploreHut, {66, 54}},  {Kind::Mailbox, {54, 66}},
        {Kind::PaddleWheel, {60, 48}}, {Kind::WaterHut, {60, 66}},
    };
    for (const auto& [kind, place] : buildings) {
        city.Buildings.push_back({.Id = city.NewId(), .Kind = kind, .Place = place});
    }
}

void SettleWorkers(City& city)
{
    // The builder must come first: the lines after the loop post `front()`, which is the builder
    // only if the list was empty before.
    for (const int kind : {kBuilder, int{XCfg::FteWorkerType::Wendy}, int{XCfg::FteWorkerType::Hans}, kCook, kDeckhand,
                           kDeckhand, kDeckhand, kDeckhand}) {
        city.Workers.push_back(jobs::Recruit(city, kind));
    }
    // Nothing can be built without a worker at the hut.
    city.Workers.front().Workplace = construction::FindKind(city, Kind::BuildingHut)->Id;
    city.Workers.front().WorkType = city.Set<XCfg::WorkerWorkType>().Building();
}

void PlaceSpots(City& city)
{
    const auto& types = city.Set<XCfg::CityUnitType>();
    city.Spots.push_back({city.NewId(), types.Refugee(), kCastaway, {41, 62}, {jobs::Recruit(city, kDeckhand)}});
    city.Spots.push_back({city.NewId(), types.Shark(), kShark, {82, 50}});
    city.Spots.push_back({city.NewId(), types.DriftBuilding(), kDriftingHut, {44, 76}});
}

void StartMorning(City& city)
{
    const int working = city.Set<XCfg::ScheduleState>().Working();
    city.Period = city.Rows<XCfg::WorkerSchedule>().All().at(0)->Id;
    city.DayBeganAt = city.Now();
    day::SkipTo(city, working);
    // Settles on a row of the working state, whatever period `SkipTo` left.
    city.Period = city.Rows<XCfg::WorkerSchedule>().FindOne([&](const auto& row) { return row->State == working; })->Id;
}

} // namespace

// Call it once, on an empty city: the assets are replaced, but buildings, workers and spots are
// appended, so a second call would repeat them.
void FoundCity(City& city)
{
    city.LastSeenAt = city.Now();
    city.Assets = {
        {Resource::RssIDDiamond, 100}, {Resource::RssIDWood, 400}, {Resource::RssIDIron, 60},
        {Resource::RssIDPlastic, 80},  {Resource::RssIDOil, 20},   {Resource::RssIDFood, 60},
        {Resource::RssIDWater, 30},    {Resource::RssIDMeat, 40},
    };
    city.Cooking.Ration = kStandardRation;
    city.Feelings.Dissatisfaction = 3000;
    city.Journey.Chapter = city.Set<XCfg::ConstCommon>().InitChapterID();
    RaiseBuildings(city);
    SettleWorkers(city);
    PlaceSpots(city);
    RefillSea(city);
    StartMorning(city);
    board::PostDelegation(city);
    board::PostDelegation(city);
}

void RefillSea(City& city)
{
    std::vector<Ptr<cspb::CityUnitInfo>> arrivals;
    for (const Flotsam& flotsam : kFlotsam) {
        // A group still listed is skipped whole: points it has lost are not replaced while the
        // group remains.
        if (std::ranges::count(city.Groups, flotsam.Group, &GatherGroup::Kind)) {
            continue;
        }
        // What drifts back comes only where the player has not built meanwhile.
        GatherGroup group{city.NewId(), flotsam.Group};
        for (const Cell place : flotsam.Places) {
            if (!IsBuiltOn(city, place)) {
                group.Points.push_back({city.NewId(), flotsam.Point, place, kStockOfAPoint});
            }
        }
        // A group whose places are all built on is not added. Its kind is then still missing, so
        // the next call tries again.
        if (!group.Points.empty()) {
            const GatherGroup& added = city.Groups.emplace_back(std::move(group));
            for (const GatherPoint& point : added.Points) {
                arrivals.push_back(wire::Unit(city, added, point));
            }
        }
    }
    if (!std::ranges::count(city.Spots, kTreasure, &Spot::Kind)) {
        city.Spots.push_back({city.NewId(), city.Set<XCfg::CityUnitType>().Treasure(), kTreasure, kTreasurePlace});
        arrivals.push_back(wire::Unit(city, city.Spots.back()));
    }
    if (!arrivals.empty()) {
        wire::SendAdded(city, arrivals);
    }
}

} // namespace sandbox
