/*
 * Answers a player's view of the world map from a fixed list of units. A view request picks the
 * units in its rectangle, turns each into an entity record and sends them all in one notification
 * after the acknowledgement. For each player the service keeps the list of requests and whether
 * the player is watching, which decides if a view counts as new.
 */
#include "sandbox/worldmap/WorldMapService.h"

#include "base/log/Log.h"
#include "base/text/Format.h"
#include "protocol/messages/common.h"
#include "protocol/messages/wmap.h"
#include "sandbox/Sandbox.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/game/Session.h"
#include "sandbox/time/ServerClock.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace sandbox {
namespace {

using cspb::MapUnitType;

constexpr int32_t kUnit = 1000;
constexpr int64_t kFirstOtherPlayer = 7000001;
/// A march takes this long from start to end, in milliseconds.
constexpr int32_t kMarchMs = 120000;

// Cuts off what is below a thousandth: 1598.5 becomes 1598500. In 32 bits this holds up to about
// 2.1 million world units.
constexpr int32_t U(float worldUnits)
{
    return static_cast<int32_t>(worldUnits * kUnit);
}

// The values go in by position, here and in the two helpers below, so they depend on the order of
// the fields in `Unit`. A city or a site leaves `ToX` at zero, which `InView` takes to mean that
// it goes nowhere.
WorldMapService::Unit City(int64_t id, float x, float z, int32_t level)
{
    return {id, static_cast<int32_t>(MapUnitType::MapUnitPlayerCity), U(x), U(z), level};
}

WorldMapService::Unit Site(int64_t id, float x, float z, int32_t level)
{
    return {id, static_cast<int32_t>(MapUnitType::MapUnitNpcGatherable), U(x), U(z), level};
}

WorldMapService::Unit March(int64_t id, float x, float z, float toX, float toZ, int32_t marchedPercent)
{
    return {id, static_cast<int32_t>(MapUnitType::MapUnitPlayerTroop), U(x), U(z), 1, U(toX), U(toZ), marchedPercent};
}

Ptr<cspb::Coord> Coord(int32_t x, int32_t z)
{
    const Ptr<cspb::Coord> coord = New<cspb::Coord>();
    coord->X = x;
    coord->Z = z;
    return coord;
}

// The type decides which one member of `property` is filled; a site has no owner, and its level
// travels as `cfgID`. `now` matters to marches alone.
Ptr<cspb::EntityInfo> Record(const WorldMapService::Unit& unit, int64_t now)
{
    const Ptr<cspb::EntityInfo> info = New<cspb::EntityInfo>();
    info->ID = unit.Id;
    info->type = static_cast<MapUnitType>(unit.Type);
    info->position = New<cspb::PositionInfo>();
    info->position->position = Coord(unit.X, unit.Z);
    info->property = New<cspb::PropertyUnion>();
    if (info->type == MapUnitType::MapUnitPlayerCity) {
        info->owner = New<cspb::OwnerInfo>();
        info->owner->ID = WorldMapService::OwnerOf(unit);
        info->owner->type = cspb::OwnerType::OwnerTypePlayerOwner;
        info->owner->name = Format("Captain {0}", unit.Id);
        info->property->playerCity = New<cspb::PlayerCityInfo>();
        info->property->playerCity->playerID = info->owner->ID;
        info->property->playerCity->level = unit.Level;
    } else if (info->type == MapUnitType::MapUnitNpcGatherable) {
        info->property->npcGather = New<cspb::NpcGatherInfo>();
        info->property->npcGather->cfgID = unit.Level;
    } else if (info->type == MapUnitType::MapUnitPlayerTroop) {
        info->owner = New<cspb::OwnerInfo>();
        info->owner->ID = WorldMapService::OwnerOf(unit);
        info->owner->type = cspb::OwnerType::OwnerTypePlayerOwner;
        info->property->playerTroop = New<cspb::PlayerTroopInfo>();
        const Ptr<cspb::MoveInfo> move = New<cspb::MoveInfo>();
        move->startCoord = Coord(unit.X, unit.Z);
        move->duration = kMarchMs;
        // Reckoned back from now, so a march is equally far along at every view and never arrives.
        // At 85 percent it started 102000 ms ago and ends in 18000 ms. The position sent above
        // stays the starting point; progress shows only in these times.
        move->startTime = now - static_cast<int64_t>(kMarchMs) * unit.MarchedPercent / 100;
        move->endTime = move->startTime + kMarchMs;
        const Ptr<cspb::Path> leg = New<cspb::Path>();
        leg->endCoord = Coord(unit.ToX, unit.ToZ);
        leg->speed = 1;
        move->path.push_back(leg);
        info->position->move = move;
    }
    return info;
}

// `span` is the full width and its edges count: around 900000 with a span of 200000, all from
// 800000 to 1000000 is inside. Doubling the distance avoids halving an odd span, and the wider
// type keeps the subtraction from overflowing. A negative span holds nothing.
bool Inside(int32_t v, int32_t centre, int32_t span)
{
    return std::llabs(static_cast<long long>(v) - centre) * 2 <= span;
}

} // namespace

// Each march repeats the coordinates of the city it leaves and the site it heads for: 201 goes
// from city 10 to site 101, 202 from city 3 to site 104, 203 from city 6 to site 102. If one of
// those moves, its march must be changed too.
const std::vector<WorldMapService::Unit>& WorldMapService::Units()
{
    // The cities stand where the sample world (seed 7) has its territories' buildings, in three sizes; the sites and
    // marches lie on the water around the home raft in the middle, at (900, 900).
    static const std::vector<Unit> units = {
        City(1, 1598.5f, 339.2f, 2),
        City(2, 392.6f, 234.2f, 2),
        City(3, 1261.6f, 1028.5f, 2),
        City(4, 633.1f, 1399.5f, 1),
        City(5, 1640.2f, 1658.7f, 2),
        City(6, 574.4f, 1100.5f, 3),
        City(7, 198.9f, 559.9f, 3),
        City(8, 774.2f, 1497.9f, 3),
        City(9, 553.6f, 371.2f, 1),
        City(10, 972.4f, 1132.4f, 3),
        City(11, 184.3f, 1242.4f, 3),
        City(12, 319.2f, 1361.0f, 3),
        City(13, 1338.2f, 551.8f, 2),
        City(14, 133.4f, 337.9f, 1),
        City(15, 1147.6f, 310.7f, 2),
        Site(101, 1050, 860, 1),
        Site(102, 760, 980, 2),
        Site(103, 880, 1250, 1),
        Site(104, 1180, 1180, 3),
        Site(105, 700, 760, 2),
        March(201, 972.4f, 1132.4f, 1050, 860, 10),
        March(202, 1261.6f, 1028.5f, 1180, 1180, 85),
        March(203, 574.4f, 1100.5f, 760, 980, 40),
    };
    return units;
}

// City 1 belongs to player 7000002 and march 203 to 7000204. Each unit has an owner of its own, as
// long as unit ids are unique.
int64_t WorldMapService::OwnerOf(const Unit& unit)
{
    return kFirstOtherPlayer + unit.Id;
}

std::pair<int64_t, int64_t> WorldMapService::OtherPlayers()
{
    // Starts with the bounds reversed so that the first owned unit replaces both. The result is
    // 7000002 to 7000204, and that range also covers ids between the two that own nothing.
    std::pair<int64_t, int64_t> players = {std::numeric_limits<int64_t>::max(), 0};
    for (const Unit& unit : Units()) {
        if (unit.Type != static_cast<int32_t>(MapUnitType::MapUnitNpcGatherable)) {
            players = {std::min(players.first, OwnerOf(unit)), std::max(players.second, OwnerOf(unit))};
        }
    }
    return players;
}

std::vector<WorldMapService::Unit> WorldMapService::InView(int32_t centreX, int32_t centreZ, int32_t spanX,
                                                           int32_t spanZ)
{
    std::vector<Unit> seen;
    for (const Unit& unit : Units()) {
        const bool start = Inside(unit.X, centreX, spanX) && Inside(unit.Z, centreZ, spanZ);
        // A march counts by its target as well: a view of 100 by 100 world units around (1050,
        // 860) shows site 101 and also march 201, which starts outside it. A march needs a target
        // X other than zero to be seen this way.
        const bool end = unit.ToX != 0 && Inside(unit.ToX, centreX, spanX) && Inside(unit.ToZ, centreZ, spanZ);
        if (start || end) {
            seen.push_back(unit);
        }
    }
    return seen;
}

WorldMapService::WorldMapService(Sandbox& sandbox) : m_Clock(&sandbox.Time())
{
    sandbox.Game().On<cspb::WildMapViewReq>(this, &WorldMapService::OnView);
    sandbox.Game().On<cspb::WildMapViewQuitReq>(this, &WorldMapService::OnQuit);
}

std::vector<std::string> WorldMapService::Requests(int64_t playerId) const
{
    const auto found = m_Requests.find(playerId);
    // Looks up without inserting, so asking about a player who never sent a request gives an empty
    // list and leaves no entry.
    return found == m_Requests.end() ? std::vector<std::string>() : found->second;
}

void WorldMapService::OnView(Session& session, const cspb::WildMapViewReq& request)
{
    m_Requests[session.PlayerId].push_back("view");
    session.Send(cspb::WildMapViewAck());
    // A request without a centre is taken as one around the origin.
    const int32_t x = request.centerPos ? request.centerPos->X : 0;
    const int32_t z = request.centerPos ? request.centerPos->Z : 0;
    cspb::EntitiesNtf ntf;
    // Must be read before the next line sets it. The lookup adds a false entry for an unknown
    // player, so the requests view, view, quit, view give true, false and true for the three
    // views.
    ntf.isNewView = !m_Watching[session.PlayerId];
    m_Watching[session.PlayerId] = true;
    for (const Unit& unit : InView(x, z, request.xSpan, request.zSpan)) {
        ntf.entities.push_back(Record(unit, m_Clock->UnixMilliseconds()));
    }
    LogInfo(Format("world map: player {0} views ({1}, {2}) spanning {3} x {4}, lod {5}: {6} units", session.PlayerId,
                   x / kUnit, z / kUnit, request.xSpan / kUnit, request.zSpan / kUnit, request.lod,
                   ntf.entities.size()));
    session.Send(ntf);
}

void WorldMapService::OnQuit(Session& session, const cspb::WildMapViewQuitReq& /*request*/)
{
    m_Requests[session.PlayerId].push_back("quit");
    // The entry stays and turns false, which `OnView` treats the same as a player it has not met.
    m_Watching[session.PlayerId] = false;
    session.Send(cspb::WildMapViewQuitAck());
}

} // namespace sandbox
