/*
 * Sends teams of workers by boat to points on the sea and brings their finds home. Each team is a
 * small state machine: OnStart sets it going, Tick calls Arrive, EndDive, EndStory or ComeHome
 * when a stage is over, and OnComeBack turns it homeward. Finds collect in the team's bag and
 * reach the city's stores only in ComeHome. The level of the exploration hut decides which teams,
 * rings and depths are open. A team names its point in `Point` and the point names its team in
 * `Troop`, and the two must be kept in step.
 */
#include "sandbox/city/rules/Exploration.h"

#include "config/store/RowOrNone.h"
#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "config/tables/common.h"
#include "config/tables/constants.h"
#include "config/tables/exploration.h"
#include "config/tables/workers.h"
#include "protocol/messages/base.h"
#include "protocol/messages/city.h"
#include "protocol/messages/exploration.h"
#include "sandbox/city/rules/Construction.h"
#include "sandbox/city/rules/Jobs.h"
#include "sandbox/city/rules/Stories.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace sandbox::exploration {
namespace {

// Also the mark of being at home: IsAtCity compares a team's place with exactly this cell.
constexpr Cell kCity{200, 200};
/// Boats leave and reach the city at this distance from its centre.
constexpr float kCityRadius = 8;
// Both the crew that a team needs before it can leave and the largest crew that OnSaveCrew
// accepts.
constexpr size_t kCrewSize = 3;
// In milliseconds. A leg is never shorter, so that its end lies after its start, which PlaceNow
// relies on when it divides by the difference.
constexpr int64_t kShortestLeg = 1'000;
constexpr int64_t kFirstPointId = 900'000;

const XCfg::ExplorationTroopState& States(const City& city)
{
    return city.Set<XCfg::ExplorationTroopState>();
}

int HutLevel(const City& city)
{
    const Building* hut = construction::FindKind(city, XCfg::BuildingIDType::ExploreHut);
    // Level 0 means that there is no finished hut, and FollowHut then opens nothing.
    return hut ? hut->Level : 0;
}

/// How many of the levels in the list the hut has reached: the teams, rings or depths that are open.
int OpenCount(const City& city, const std::vector<int32_t>& levels)
{
    const int level = HutLevel(city);
    // With the levels 1, 3 and 5 in the list, a hut of level 3 has opened 2.
    return static_cast<int>(std::ranges::count_if(levels, [level](int32_t needed) { return needed <= level; }));
}

int OpenRings(const City& city)
{
    return OpenCount(city, city.Set<XCfg::ConstCommon>().ExplorationFogRangeUnlock());
}

Ptr<XCfg::ExplorationInitialPosition> PositionOf(const City& city, int position)
{
    auto& rows = city.Rows<XCfg::ExplorationInitialPosition>();
    return Cfg::RowOrNone(rows, position);
}

Cell PlaceOf(const City& city, const SeaPoint& point)
{
    const Ptr<XCfg::ExplorationInitialPosition> row = PositionOf(city, point.Position);
    // A position without a row falls back to the city's centre, just as RadiusOf falls back to 0.
    return row ? Cell{static_cast<int>(row->Pos.x), static_cast<int>(row->Pos.y)} : kCity;
}

float RadiusOf(const City& city, const SeaPoint& point)
{
    const Ptr<XCfg::ExplorationInitialPosition> row = PositionOf(city, point.Position);
    return row ? static_cast<float>(row->Radius) : 0;
}

bool IsAtCity(Cell place)
{
    return place.X == kCity.X && place.Z == kCity.Z;
}

float Distance(Cell from, Cell to)
{
    return std::hypot(static_cast<float>(to.X - from.X), static_cast<float>(to.Z - from.Z));
}

/// Map units per second.
float Speed(const City& city)
{
    // The table holds ten-thousandths: 25,000 there means 2.5 units per second.
    return static_cast<float>(city.Set<XCfg::ConstCommon>().ExplorationTroopSpeed()) / 10000.0F;
}

int64_t LegTime(const City& city, float distance)
{
    // The result is in milliseconds: 30 units at 2.5 per second take 12,000. The distance can come
    // in negative when the radii taken off exceed it, and it then counts as 0 and gives the
    // shortest leg.
    return std::max(kShortestLeg, static_cast<int64_t>(std::max(0.0F, distance) / Speed(city) * 1000.0F));
}

Ptr<cspb::Coord> Coord(Cell cell)
{
    const Ptr<cspb::Coord> coord = New<cspb::Coord>();
    coord->X = cell.X;
    coord->Z = cell.Z;
    return coord;
}

Troop* FindTroop(City& city, int index)
{
    const auto found = std::ranges::find(city.Sea.Troops, index, &Troop::Index);
    return found == city.Sea.Troops.end() ? nullptr : &*found;
}

SeaPoint* FindPoint(City& city, int64_t id)
{
    return FindById(city.Sea.Points, id);
}

Ptr<cspb::ExplorationTroopInfo> Info(const Troop& troop)
{
    const Ptr<cspb::ExplorationTroopInfo> info = New<cspb::ExplorationTroopInfo>();
    info->troopIndex = troop.Index;
    info->state = troop.State;
    info->unitID = troop.Point;
    info->pos = Coord(troop.Place);
    info->startTime = troop.StartedAt;
    info->arrivedTime = troop.ArrivesAt;
    return info;
}

Ptr<cspb::ExplorationUnit> Unit(const City& city, const SeaPoint& point)
{
    const Ptr<cspb::ExplorationUnit> unit = New<cspb::ExplorationUnit>();
    unit->unitID = point.Id;
    unit->unitType = point.UnitType;
    unit->unitCfgID = point.Kind;
    unit->coord = Coord(PlaceOf(city, point));
    unit->storyID = point.Story;
    unit->posCfgID = point.Position;
    unit->troopIndex = point.Troop;
    return unit;
}

std::vector<Ptr<cspb::ExplorationBagInfo>> Bag(const Troop& troop)
{
    std::vector<Ptr<cspb::ExplorationBagInfo>> bag;
    for (const Haul& haul : troop.Bag) {
        const Ptr<cspb::ExplorationBagInfo> item = New<cspb::ExplorationBagInfo>();
        item->awardType = haul.Type;
        item->awardID = haul.Id;
        item->awardNum = haul.Amount;
        bag.push_back(item);
    }
    return bag;
}

void SendTroop(const City& city, const Troop& troop)
{
    cspb::ExplorationTroopNtf ntf;
    ntf.info = Info(troop);
    city.Send(ntf);
}

void SendBag(const City& city, const Troop& troop)
{
    cspb::ExplorationTroopBagNtf ntf;
    ntf.troopIndex = troop.Index;
    ntf.awards = Bag(troop);
    city.Send(ntf);
}

void SendPoint(const City& city, const SeaPoint& point, bool isFinish = false)
{
    cspb::ExplorationUnitNtf ntf;
    ntf.unit = Unit(city, point);
    ntf.isFinish = isFinish;
    city.Send(ntf);
}

void SendCrew(const City& city, const Troop& troop)
{
    cspb::ExplorationTroopWorkersNtf ntf;
    ntf.info = New<cspb::ExplorationTroopWorker>();
    ntf.info->troopIndex = troop.Index;
    ntf.info->workerIDs = troop.Crew;
    city.Send(ntf);
}

/// The free state that a crew of this size gives.
int FreeState(const City& city, const Troop& troop)
{
    // Called again whenever the crew changes or the team comes home, since the state follows the
    // size of the crew.
    return troop.Crew.size() >= kCrewSize ? States(city).FreeReady() : States(city).FreeNotReady();
}

/// Every point of the sea, once: one for each row of `ExplorationInitial`.
void ChartSea(City& city)
{
    city.Rows<XCfg::ExplorationInitial>().Foreach([&](const Ptr<XCfg::ExplorationInitial>& row) {
        // A row without units yields no point, and a position that already has one is not charted
        // twice.
        if (row->RefreshUnits.empty() ||
            std::ranges::find(city.Sea.Points, row->Id, &SeaPoint::Position) != city.Sea.Points.end()) {
            return;
        }
        // The points of the sea are no units of the city, and take none of its ids.
        city.Sea.Points.push_back({.Id = kFirstPointId + row->Id,
                                   .Position = row->Id,
                                   .Kind = row->RefreshUnits.front(),
                                   .UnitType = row->UnitType});
    });
}

/// Opens the teams and rings of the hut's level, and tells the player of new teams unless the sea is charted now.
void FollowHut(City& city)
{
    const int level = HutLevel(city);
    // Acts only when the hut has risen above the level last seen, so it is cheap to call often. A
    // lower level takes nothing away.
    if (level <= city.Sea.HutLevel) {
        return;
    }
    // Must be read before the level is stored in the next line.
    const bool isFirst = city.Sea.HutLevel == 0;
    city.Sea.HutLevel = level;
    ChartSea(city);
    const int teams = std::min<int>(OpenCount(city, city.Set<XCfg::ConstCommon>().ExplorationQueueUnlock()),
                                    city.Set<XCfg::ConstCommon>().ExplorationTroopNum());
    cspb::ExplorationTroopUnlockedNtf unlocked;
    // Teams are numbered from 1 without gaps, so the count of teams gives the next number. With
    // two teams present and three allowed, only number 3 is added.
    for (int index = static_cast<int>(city.Sea.Troops.size()) + 1; index <= teams; ++index) {
        city.Sea.Troops.push_back({.Index = index, .State = States(city).FreeNotReady(), .Place = kCity});
        unlocked.troopIndexes.push_back(index);
    }
    if (!isFirst && !unlocked.troopIndexes.empty()) {
        city.Send(unlocked);
    }
}

/// Where the boat is now, on the leg that the client draws: from the edge of the start to the edge of the target.
Cell PlaceNow(City& city, const Troop& troop)
{
    // Only a boat on its way out is between two places; in the other states `Place` already tells
    // where the team is.
    const SeaPoint* point = troop.State == States(city).Goto() ? FindPoint(city, troop.Point) : nullptr;
    // Without this, a leg of no length in time would divide by zero below. The test of `length`
    // does the same for the distance.
    if (!point || troop.ArrivesAt <= troop.StartedAt) {
        return troop.Place;
    }
    const Cell target = PlaceOf(city, *point);
    const float length = Distance(troop.Place, target);
    if (length < 1e-3F) {
        return target;
    }
    // These radii have to match those in OnStart, where the time of the leg was computed from the
    // same stretch.
    const float fromRadius = IsAtCity(troop.Place) ? kCityRadius : 0;
    const float toRadius = RadiusOf(city, *point);
    // Clamped because a tick may not yet have handled an arrival that is already due.
    const float done = std::clamp(static_cast<float>(city.Now() - troop.StartedAt) /
                                      static_cast<float>(troop.ArrivesAt - troop.StartedAt),
                                  0.0F, 1.0F);
    // From the city at (200, 200) to a point at (250, 200) with radius 7, halfway in time is 8 +
    // (50 - 8 - 7) * 0.5 = 25.5 units along. Rounded, that gives the cell (226, 200).
    const float along = fromRadius + (length - fromRadius - toRadius) * done;
    return {
        troop.Place.X + static_cast<int>(std::lround(static_cast<float>(target.X - troop.Place.X) * along / length)),
        troop.Place.Z + static_cast<int>(std::lround(static_cast<float>(target.Z - troop.Place.Z) * along / length))};
}

void Station(City& city, Troop& troop, const SeaPoint& point)
{
    troop.State = States(city).StationReady();
    troop.Place = PlaceOf(city, point);
    // Without an arrival time, Tick sees nothing due, and the team stays until the player moves
    // it.
    troop.StartedAt = 0;
    troop.ArrivesAt = 0;
    SendTroop(city, troop);
}

/// A point that is done: its position and kind are finished, and a once point leaves the sea.
void Finish(City& city, SeaPoint& point)
{
    if (std::ranges::find(city.Sea.FinishedPositions, point.Position) == city.Sea.FinishedPositions.end()) {
        city.Sea.FinishedPositions.push_back(point.Position);
    }
    if (std::ranges::find(city.Sea.FinishedUnits, point.Kind) == city.Sea.FinishedUnits.end()) {
        city.Sea.FinishedUnits.push_back(point.Kind);
    }
    if (point.UnitType == city.Set<XCfg::ExplorationUnitType>().HangUp()) {
        // A diving point stays in the sea and is released, so that a team can be sent there again.
        point.Troop = 0;
        SendPoint(city, point, true);
        return;
    }
    cspb::ExplorationRemoveUnitNtf removed;
    removed.unitID = point.Id;
    city.Send(removed);
    // Must come last, as `point` refers to the erased element. For the same reason callers station
    // the team first and do not touch the point after Finish.
    EraseById(city.Sea.Points, point.Id);
}

void Load(City& city, Troop& troop, const std::vector<XCfg::AssetAdd>& rewards)
{
    for (const XCfg::AssetAdd& reward : rewards) {
        // Stored under the effect type that Unload looks for; entries of another type would not
        // reach the stores.
        troop.Bag.push_back({city.Set<XCfg::PlayerEffectType>().AssetAdd(), reward.Id, reward.Val});
    }
    SendBag(city, troop);
}

void Arrive(City& city, Troop& troop)
{
    SeaPoint* point = FindPoint(city, troop.Point);
    if (!point) {
        Station(city, troop, {});
        return;
    }
    const auto& types = city.Set<XCfg::ExplorationUnitType>();
    auto& kinds = city.Rows<XCfg::ExplorationUnit>();
    const Ptr<XCfg::ExplorationUnit> kind = Cfg::RowOrNone(kinds, point->Kind);
    // Reaching a diving point is only half the way: the two times are set again to cover the dive,
    // and the reward waits for EndDive. A team called back before that gets nothing for the dive.
    if (point->UnitType == types.HangUp()) {
        auto& depths = city.Rows<XCfg::ExplorationHangup>();
        const Ptr<XCfg::ExplorationHangup> depth = Cfg::RowOrNone(depths, troop.HangupLevel);
        troop.State = States(city).Hangup();
        troop.Place = PlaceOf(city, *point);
        troop.StartedAt = city.Now();
        troop.ArrivesAt = city.Now() + (depth ? depth->Time : kShortestLeg);
        SendTroop(city, troop);
        return;
    }
    // The other kinds of point fill the bag on arrival, before it is known whether a story
    // follows.
    Load(city, troop, kind ? kind->Reward : std::vector<XCfg::AssetAdd>());
    if (point->UnitType == types.Plot()) {
        auto& initial = city.Rows<XCfg::ExplorationInitial>();
        const Ptr<XCfg::ExplorationInitial> row = Cfg::RowOrNone(initial, point->Position);
        // The id of the story is kept at the point, where EndStory uses it to see whether the
        // story is still being told.
        point->Story = stories::Begin(city, row ? row->Arg : 0);
        troop.State = States(city).Storing();
        troop.Place = PlaceOf(city, *point);
        // Storing has no end in time, so both moments are cleared and Tick asks EndStory instead.
        troop.StartedAt = 0;
        troop.ArrivesAt = 0;
        SendPoint(city, *point);
        SendTroop(city, troop);
        return;
    }
    Station(city, troop, *point);
    Finish(city, *point);
}

void EndDive(City& city, Troop& troop)
{
    SeaPoint* point = FindPoint(city, troop.Point);
    auto& depths = city.Rows<XCfg::ExplorationHangup>();
    const Ptr<XCfg::ExplorationHangup> depth = Cfg::RowOrNone(depths, troop.HangupLevel);
    // The reward goes by the depth chosen at the start and not by the point.
    Load(city, troop, depth ? depth->Reward : std::vector<XCfg::AssetAdd>());
    if (point) {
        Station(city, troop, *point);
        Finish(city, *point);
    }
}

/// Unloads the bag into the city's stores.
void Unload(City& city, Troop& troop)
{
    std::vector<XCfg::AssetAdd> gains;
    bool isNewPart = false;
    for (const Haul& haul : troop.Bag) {
        if (haul.Type != city.Set<XCfg::PlayerEffectType>().AssetAdd()) {
            continue;
        }
        gains.push_back({haul.Id, haul.Amount});
        // Tests a range of ids, which needs the ids from the first wheel to the fourth to be
        // consecutive, with no other item between them.
        const bool isPart = haul.Id >= XCfg::ItemIDType::PaddleWheel1 && haul.Id <= XCfg::ItemIDType::PaddleWheel4;
        // Each part is noted once. A second find of the same part still goes to the stores but
        // brings no new notice.
        if (isPart && std::ranges::find(city.Sea.PaddleWheels, haul.Id) == city.Sea.PaddleWheels.end()) {
            city.Sea.PaddleWheels.push_back(haul.Id);
            isNewPart = true;
        }
    }
    // Emptied before the notice, so that the client sees an empty bag.
    troop.Bag.clear();
    SendBag(city, troop);
    city.Give(gains);
    if (isNewPart) {
        cspb::PaddleWheelsNtf parts;
        parts.gotPaddleWheels = city.Sea.PaddleWheels;
        city.Send(parts);
    }
}

void ComeHome(City& city, Troop& troop)
{
    Unload(city, troop);
    // The crew stays aboard, so a full team is ready to leave again at once.
    troop.State = FreeState(city, troop);
    troop.Point = 0;
    troop.Place = kCity;
    troop.StartedAt = 0;
    troop.ArrivesAt = 0;
    SendTroop(city, troop);
}

/// A team whose story was told stays at its point, which is done.
void EndStory(City& city, Troop& troop)
{
    SeaPoint* point = FindPoint(city, troop.Point);
    // While the story is still in the journey, the team waits; this is asked again at every tick.
    if (point && FindById(city.Journey.Stories, point->Story)) {
        return;
    }
    if (!point) {
        troop.State = States(city).StationReady();
        SendTroop(city, troop);
        return;
    }
    point->Troop = 0;
    // The place is read from the point here, before Finish may erase it.
    Station(city, troop, *point);
    Finish(city, *point);
}

/// Frees every worker of the team that is not in `crew`, and takes on the others.
void Recrew(City& city, Troop& troop, const std::vector<int64_t>& crew)
{
    const Building* hut = construction::FindKind(city, XCfg::BuildingIDType::ExploreHut);
    std::vector<Worker*> leaving;
    std::vector<Worker*> joining;
    for (Worker& worker : city.Workers) {
        // Changing a crew of 4, 5, 6 into 5, 6, 9 lets 4 go and takes on 9. Workers 5 and 6 are in
        // both lists and are not reassigned.
        const bool isOld = std::ranges::find(troop.Crew, worker.Id) != troop.Crew.end();
        const bool isNew = std::ranges::find(crew, worker.Id) != crew.end();
        if (isOld && !isNew) {
            leaving.push_back(&worker);
        } else if (isNew && !isOld) {
            joining.push_back(&worker);
        }
    }
    troop.Crew = crew;
    jobs::Assign(city, leaving);
    jobs::Assign(city, joining, hut ? hut->Id : 0, city.Set<XCfg::WorkerWorkType>().Explore());
}

Ptr<cspb::WorkerAssignedInfo> CrewAllotment(const City& city, const Troop& troop)
{
    const Ptr<cspb::WorkerAssignedInfo> info = New<cspb::WorkerAssignedInfo>();
    // The allotment names the team by its index, although Recrew assigns the workers to the hut's
    // id.
    info->unitID = troop.Index;
    info->workType = city.Set<XCfg::WorkerWorkType>().Explore();
    info->workerIDs = troop.Crew;
    return info;
}

} // namespace

std::vector<Ptr<cspb::WorkerAssignedInfo>> CrewAllotments(const City& city)
{
    std::vector<Ptr<cspb::WorkerAssignedInfo>> all;
    for (const Troop& troop : city.Sea.Troops) {
        if (!troop.Crew.empty()) {
            all.push_back(CrewAllotment(city, troop));
        }
    }
    return all;
}

void SendOnline(City& city)
{
    // Comes first, so that teams opened by a new hut level are already in the list below.
    FollowHut(city);
    cspb::OnlineExplorationNtf online;
    online.isOpenStation = city.Sea.IsOpenStation;
    for (const Troop& troop : city.Sea.Troops) {
        const Ptr<cspb::OnlineExplorationTroopInfo> entry = New<cspb::OnlineExplorationTroopInfo>();
        entry->info = Info(troop);
        entry->workerIDs = troop.Crew;
        entry->bagAwards = Bag(troop);
        online.troops.push_back(entry);
    }
    online.gotPaddleWheels = city.Sea.PaddleWheels;
    for (int ring = 1; ring <= OpenRings(city); ++ring) {
        online.unlockedAroundNums.push_back(ring);
    }
    online.finishedUnitCfgIDs = city.Sea.FinishedUnits;
    city.Send(online);
}

void OnAskMap(City& city, const cspb::AllExplorationReq&)
{
    // Charts the sea if this is the first request for it, so the map is not sent before its points
    // exist.
    FollowHut(city);
    cspb::AllExplorationNtf map;
    for (const SeaPoint& point : city.Sea.Points) {
        map.units.push_back(Unit(city, point));
    }
    for (int ring = 1; ring <= OpenRings(city); ++ring) {
        map.unlockedAroundNums.push_back(ring);
    }
    map.finishedPosCfgIDs = city.Sea.FinishedPositions;
    for (int depth = 1; depth <= OpenCount(city, city.Set<XCfg::ConstCommon>().ExplorationHangupUnlock()); ++depth) {
        map.unlockedHangupLevels.push_back(depth);
    }
    city.Send(map);
}

void OnSaveCrew(City& city, const cspb::SaveExplorationTroopReq& request)
{
    Troop* troop = request.info ? FindTroop(city, request.info->troopIndex) : nullptr;
    const std::set<int64_t> wanted =
        request.info ? std::set<int64_t>(request.info->workerIDs.begin(), request.info->workerIDs.end())
                     : std::set<int64_t>();
    const bool isHome =
        troop && (troop->State == States(city).FreeReady() || troop->State == States(city).FreeNotReady());
    // The test for being home comes first because it also ensures that `troop` is not null for the
    // lambda.
    const bool isEveryoneFree =
        isHome && std::ranges::all_of(wanted, [&](int64_t id) {
            const Worker* worker = FindById(city.Workers, id);
            // Members of this team already have a job and would not pass as free, yet keeping them
            // must be allowed.
            return worker && (jobs::IsFree(*worker) || std::ranges::find(troop->Crew, id) != troop->Crew.end());
        });
    if (!isHome || wanted.size() > kCrewSize || !isEveryoneFree) {
        city.Refuse(Refusal::NotPossible);
        return;
    }
    Recrew(city, *troop, request.info->workerIDs);
    SendCrew(city, *troop);
    cspb::WorkerAssignedNtf assigned;
    assigned.info.push_back(CrewAllotment(city, *troop));
    city.Send(assigned);
    // Set after Recrew, since it depends on the new crew: three members make the team ready, fewer
    // or none do not.
    troop->State = FreeState(city, *troop);
    SendTroop(city, *troop);
}

void OnProposeCrew(City& city, const cspb::GetUnitOneClickAssignedWorkersReq& request)
{
    Troop* troop = FindTroop(city, request.exploreQID);
    cspb::UnitWorkersOneClickAssignedNtf proposal;
    proposal.info = New<cspb::WorkerAssignedInfo>();
    proposal.info->unitID = request.exploreQID;
    proposal.info->workType = city.Set<XCfg::WorkerWorkType>().Explore();
    // The minimum keeps the unsigned subtraction from wrapping around. A crew of one leaves two
    // places to propose, and an unknown team gets an empty proposal.
    const size_t missing = troop ? kCrewSize - std::min(kCrewSize, troop->Crew.size()) : 0;
    for (const Worker& worker : city.Workers) {
        // Only proposes: nobody is assigned here, and the crew changes only through OnSaveCrew.
        if (proposal.info->workerIDs.size() < missing && jobs::IsFree(worker)) {
            proposal.info->workerIDs.push_back(worker.Id);
        }
    }
    city.Send(proposal);
}

void OnStart(City& city, const cspb::StartExploreReq& request)
{
    Troop* troop = FindTroop(city, request.troopIndex);
    SeaPoint* point = FindPoint(city, request.unitID);
    const Ptr<XCfg::ExplorationInitialPosition> position = point ? PositionOf(city, point->Position) : nullptr;
    // A team stationed at a point may sail on to the next without coming home, and its bag goes
    // with it.
    const bool isReady =
        troop && (troop->State == States(city).FreeReady() || troop->State == States(city).StationReady());
    const bool isOpen = position && position->AroundNum <= OpenRings(city);
    // A point serves one team at a time, and its ring must be open at the hut's level.
    if (!isReady || !point || point->Troop != 0 || !isOpen) {
        city.Refuse(Refusal::NotPossible);
        return;
    }
    const Cell target = PlaceOf(city, *point);
    const float fromRadius = IsAtCity(troop->Place) ? kCityRadius : 0;
    troop->State = States(city).Goto();
    troop->Point = point->Id;
    // Depths count from 1, so a request that names none gets the first.
    troop->HangupLevel = std::max(1, request.hangupLevel);
    troop->StartedAt = city.Now();
    // The leg runs from edge to edge: 50 units from the city to a point of radius 7 leave 50 - 8 -
    // 7 = 35, which take 14 seconds at 2.5 units per second.
    troop->ArrivesAt = city.Now() + LegTime(city, Distance(troop->Place, target) - fromRadius - RadiusOf(city, *point));
    point->Troop = troop->Index;
    SendPoint(city, *point);
    SendTroop(city, *troop);
}

void OnComeBack(City& city, const cspb::ExplorationTroopComebackReq& request)
{
    Troop* troop = FindTroop(city, request.troopIndex);
    const XCfg::ExplorationTroopState& states = States(city);
    // A team in a story cannot be called back; it has to wait until EndStory stations it.
    if (!troop || (troop->State != states.Goto() && troop->State != states.StationNotReady() &&
                   troop->State != states.StationReady() && troop->State != states.Hangup())) {
        city.Refuse(Refusal::NotPossible);
        return;
    }
    // Must be computed before the state changes, because PlaceNow interpolates only for a team on
    // its way out.
    const Cell place = PlaceNow(city, *troop);
    // Released only if the point still belongs to this team: a finished point may be gone, or may
    // already be taken by another.
    if (SeaPoint* point = FindPoint(city, troop->Point); point && point->Troop == troop->Index) {
        point->Troop = 0;
        SendPoint(city, *point);
    }
    troop->State = states.Return();
    // Keeps the unit id that the client gets from being 0 on the way home; only ComeHome clears
    // it.
    troop->Point = std::max<int64_t>(troop->Point, 1);
    troop->Place = place;
    troop->StartedAt = city.Now();
    troop->ArrivesAt = city.Now() + LegTime(city, Distance(place, kCity));
    SendTroop(city, *troop);
}

void OnSetAutoStation(City& city, const cspb::ExplorationStationChgReq& request)
{
    city.Sea.IsOpenStation = request.isOpen;
    cspb::ExplorationStationChgNtf changed;
    changed.isOpen = request.isOpen;
    city.Send(changed);
}

void OnAskResearch(City& city, const cspb::ExplorationResearchInfosReq&)
{
    cspb::ExplorationResearchInfosNtf research;
    city.Rows<XCfg::ExplorationResearch>().Foreach([&](const Ptr<XCfg::ExplorationResearch>& row) {
        const Ptr<cspb::ExplorationResearchInfo> info = New<cspb::ExplorationResearchInfo>();
        info->researchCfgID = row->Id;
        research.infos.push_back(info);
    });
    city.Send(research);
}

void Tick(City& city)
{
    const int known = city.Sea.HutLevel;
    // The first charting is left to SendOnline and OnAskMap; from then on, each new hut level is
    // followed here.
    if (known != 0) {
        FollowHut(city);
    }
    const XCfg::ExplorationTroopState& states = States(city);
    for (Troop& troop : city.Sea.Troops) {
        // An arrival time of 0 stands for no leg at all and is never due.
        const bool isDue = troop.ArrivesAt != 0 && troop.ArrivesAt <= city.Now();
        // A team takes one step per tick. A dive that begins in Arrive is timed from now, so it
        // ends in a later tick.
        if (troop.State == states.Goto() && isDue) {
            Arrive(city, troop);
        } else if (troop.State == states.Hangup() && isDue) {
            EndDive(city, troop);
        } else if (troop.State == states.Return() && isDue) {
            ComeHome(city, troop);
        } else if (troop.State == states.Storing()) {
            EndStory(city, troop);
        }
    }
}

} // namespace sandbox::exploration
