/*
 * Answers questions about a building by looking its id up in the live city and then reading its
 * PlaceInfo or its config rows. Most geometry is done in static helpers that take a footprint, and
 * the methods that take an id find the entity and hand its PlaceInfo on. Positions relative to a
 * building are first turned inside the footprint's own coordinates and then moved by its start
 * cell. A Vector2, Vector2Int or RectInt carries world x in x and world z in y.
 */
#include "game/workers/common/BuildMgrExtend.h"
#include "game/kit/config/ConfigUtil.h"

#include "config/store/RowOrNone.h"
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "config/tables/workers.h"
#include "core/singleton/SingletonConfig.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/block/PlaceInfo.h"
#include "game/city/building/StormBuildingFactory.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/kit/utils/LRandom.h"
#include "game/management/BuildingInteractionConfig.h"
#include "game/management/LUnitAllotMgr.h"
#include "protocol/messages/city.h"

#include <cmath>

namespace Q7::ScriptGame::Worker {
namespace {

using base::RectInt;
using base::Vector2;
using base::Vector2Int;
using base::Vector3;
using City::CityBlockMgr;
using City::CityEntityMgr;
using City::LCityEntity;

constexpr float kDegToRad = 0.017453292F;

/// Turns (px, py) about (cx, cy); positive angles turn clockwise seen from above.
Vector2 Rotate(Vector2 pos, float angle, Vector2 centre)
{
    const float t = angle * kDegToRad;
    const float cos = std::cos(t);
    const float sin = std::sin(t);
    const float dx = pos.x - centre.x;
    const float dy = pos.y - centre.y;
    // A quarter turn sends the offset (dx, dy) to (dy, -dx). About the centre (1.5, 1.5), the
    // point (2, 3) has the offset (0.5, 1.5), which becomes (1.5, -0.5), so the result is (3, 1).
    // Swapping the signs of the two sine terms would turn the other way.
    return {centre.x + (cos * dx + sin * dy), centre.y + (cos * dy - sin * dx)};
}

float Degree(const City::PlaceInfo& place)
{
    return City::CityBlockHelper::GetDegree(place.Direction);
}

bool IsFreeCell(Vector2Int cell)
{
    const CityBlockMgr& grid = CityBlockMgr::I();
    // The bounds test must come first: its short circuit keeps cells outside the block area from
    // being looked up, so a ring that runs over the edge of the map simply loses those cells.
    return grid.IsInBlockArea(cell.x, cell.y) && City::IsBoardInfo(grid.GetCityBlockInfo(cell.x, cell.y));
}

Vector3 CellCentre(Vector2Int cell)
{
    // The cell's y is the world's z, and half a cell leads from the corner to the middle: (3, 7)
    // becomes (3.5, 0, 7.5).
    return {static_cast<float>(cell.x) + 0.5F, 0, static_cast<float>(cell.y) + 0.5F};
}

/// The entity when it is a building.
// The storm game's copies are buildings too, of a map of their own.
Ptr<LCityEntity> BuildingOf(const Ptr<LCityEntity>& entity)
{
    // A missing entity counts as type 0 and yields null on either branch below, so callers can
    // pass a lookup result straight in and test only the answer.
    const int32_t type = entity ? entity->UnitType() : 0;
    return type == XCfg::CityUnitType::I().Building() || (entity && type == City::StormBuildingFactory::UnitType)
               ? entity
               : nullptr;
}

/// The level in the building's record; 0 without one.
std::int32_t LevelOf(const LCityEntity& building)
{
    const Ptr<cspb::CityUnitInfo>& info = building.UnitInfo;
    // The record, its property and the building part are tested in turn, since a building can be
    // in the city without them; its level then reads as 0.
    const Ptr<cspb::CityBuildingProp> prop = info && info->property ? info->property->building : nullptr;
    return prop ? prop->level : 0;
}

const BuildingInteractionInfo* InteractionOf(std::int32_t levelCfgId)
{
    // Null stands both for a config that is not there and for a level without a record. The mount
    // point methods then leave the centre's height as it is.
    const Ptr<BuildingInteractionConfig> config = SingletonConfig<BuildingInteractionConfig>::I();
    return config ? config->GetByBuildingLevelCfgId(levelCfgId) : nullptr;
}

} // namespace

Ptr<LCityEntity> BuildMgrExtend::Entity(std::int64_t id)
{
    return CityEntityMgr::I().OneLCityEntity<LCityEntity>(id);
}

std::int32_t BuildMgrExtend::GetBuildTypeId(std::int64_t buildId) const
{
    const Ptr<LCityEntity> building = BuildingOf(Entity(buildId));
    return building ? building->CfgID() : -1;
}

std::int32_t BuildMgrExtend::GetBuildLevelCfgId(std::int64_t buildId) const
{
    const Ptr<XCfg::BuildingLevel> level = GetBuildLvInfo(buildId);
    return level ? level->Id : 0;
}

Ptr<XCfg::BuildingLevel> BuildMgrExtend::GetBuildLvInfo(std::int64_t buildId) const
{
    const Ptr<LCityEntity> building = BuildingOf(Entity(buildId));
    // The row is found by kind and level together, so the answer changes when the building's
    // record gets a new level.
    return building ? ConfigUtil::GetBuildingLevelRow(building->CfgID(), LevelOf(*building)) : nullptr;
}

std::string BuildMgrExtend::GetBuildName(std::int64_t buildId) const
{
    const Ptr<LCityEntity> building = BuildingOf(Entity(buildId));
    const Ptr<XCfg::Building> row = building ? Cfg::RowOrNone<XCfg::Building>(building->CfgID()) : nullptr;
    return row ? I18nUtils::ToLocalization(row->Name, row) : std::string();
}

std::int32_t BuildMgrExtend::GetBuildMatchedOccupation(std::int32_t buildTypeId) const
{
    const Ptr<XCfg::WorkerStatusControl> row = ConfigUtil::GetWorkerStatusControlRowOfBuilding(buildTypeId);
    return row ? row->Occupation : XCfg::WokrerOccupation::I().Unemployed();
}

std::int32_t BuildMgrExtend::GetBuildMatchedOccupationByBuildId(std::int64_t buildId) const
{
    // An id that is no building goes on as type -1, and the answer is Unemployed when no row
    // matches that type.
    return GetBuildMatchedOccupation(GetBuildTypeId(buildId));
}

Vector3 BuildMgrExtend::GetEntityPos(std::int64_t entityId) const
{
    // Takes the entity as it is, without the building test, so this also works for city entities
    // of other types.
    const Ptr<LCityEntity> entity = Entity(entityId);
    return entity ? entity->PlaceInfo.CenterPosition() : Vector3();
}

Vector3 BuildMgrExtend::GetBuildNameMountPoint(std::int64_t buildId) const
{
    return GetBuildNameMountPoint(buildId, GetBuildLevelCfgId(buildId));
}

Vector3 BuildMgrExtend::GetBuildNameMountPoint(std::int64_t buildId, std::int32_t levelCfgId) const
{
    Vector3 point = GetEntityPos(buildId);
    if (const BuildingInteractionInfo* info = InteractionOf(levelCfgId)) {
        // The name point's height replaces the centre's, whereas the bubble point's height below
        // is added to it. The record's x and z are not used in either case.
        point.y = info->NamePoint.y;
    }
    return point;
}

Vector3 BuildMgrExtend::GetBuildBubbleMountPoint(std::int64_t buildId) const
{
    Vector3 point = GetEntityPos(buildId);
    if (const BuildingInteractionInfo* info = InteractionOf(GetBuildLevelCfgId(buildId))) {
        point.y += info->BubblePoint.y;
    }
    return point;
}

Vector3 BuildMgrExtend::GetRationCenterPos() const
{
    return GetEntityPos(GetRationCenterId());
}

std::int64_t BuildMgrExtend::GetRationCenterId() const
{
    const Ptr<LCityEntity> hall = CityEntityMgr::I().OneLCityBuilding<LCityEntity>(XCfg::BuildingIDType::CityHall);
    // Callers pass this 0 on as an id, and the position methods answer it with the origin when no
    // entity has it.
    return hall ? hall->ID() : 0;
}

Vector3 BuildMgrExtend::GetRationCenterRandomEmptyPos() const
{
    return GetBuildEntityRandomEmptyPos(GetRationCenterId());
}

std::int64_t BuildMgrExtend::GetWarehouseId() const
{
    const Ptr<LCityEntity> warehouse =
        CityEntityMgr::I().OneLCityBuilding<LCityEntity>(XCfg::BuildingIDType::Warehouse);
    // A warehouse that is still being prepared or built counts as missing, so workers are sent to
    // the city hall until it stands. The result is 0 when there is no city hall either.
    if (warehouse && warehouse->State != City::CityEntityState::WorkerPreparing &&
        warehouse->State != City::CityEntityState::Build) {
        return warehouse->ID();
    }
    return GetRationCenterId();
}

Vector3 BuildMgrExtend::RandomBoardPos(const City::PlaceInfo& place)
{
    const std::vector<Vector2Int>& boards = place.GetBlockListByInfo(City::CityBlockInfo::Board);
    // Without this test an empty list would be indexed below.
    if (boards.empty()) {
        return place.CenterPosition();
    }
    // The count is the upper bound of the draw, which relies on GetRandom leaving that bound out:
    // with 3 boards the valid indexes are 0 to 2.
    return CellCentre(boards[static_cast<size_t>(LRandom::GetRandom(0, static_cast<int>(boards.size())))]);
}

Vector3 BuildMgrExtend::GetBuildEntityRandomEmptyPos(std::int64_t entityId) const
{
    const Ptr<LCityEntity> entity = Entity(entityId);
    return entity ? RandomBoardPos(entity->PlaceInfo) : Vector3();
}

Vector3 BuildMgrExtend::GetRandomEmptyPosByBuildNear(std::int64_t buildId, int radius) const
{
    const Ptr<LCityEntity> entity = Entity(buildId);
    if (!entity) {
        return {};
    }
    const City::PlaceInfo& place = entity->PlaceInfo;
    const Vector3 centre = place.CenterPosition();
    // The centre of a footprint with an odd side lies in the middle of a cell, so it is floored to
    // a whole cell: 10.5 gives 10. With a radius of 3 the window then starts at 7 and is 6 cells
    // wide, 7 to 12, reaching one cell less far on the high side.
    const Vector2Int middle(static_cast<int>(std::floor(centre.x)), static_cast<int>(std::floor(centre.z)));
    // The grid keeps the list until a cell changes: every worker that sets off to roam asks for this square, and
    // gathering its free cells anew each time cost more than the rest of the worker's choice.
    const std::vector<Vector2Int>& candidates =
        CityBlockMgr::I().BoardCellsIn({middle.x - radius, middle.y - radius, 2 * radius, 2 * radius});
    if (candidates.empty()) {
        return CellCentre(place.StartPos());
    }
    // The list belongs to the grid and is held by reference, so the cell is picked at once and
    // returned as a point of its own; the reference must not be kept beyond a change of the grid.
    return CellCentre(candidates[static_cast<size_t>(LRandom::GetRandom(0, static_cast<int>(candidates.size())))]);
}

// The extra quarter turn is part of where the door sits. At 0 degrees the cell (2, 3) is turned by
// 90 to (3, 1), so a building that starts at (10, 20) has its door in cell (13, 21), at the point
// (13.5, 0, 21.5). At 90 degrees the offset becomes (1, 0).
Vector3 BuildMgrExtend::DoorPos(const City::PlaceInfo& place)
{
    // The door is one cell of a 4 x 4 square, whatever the real footprint.
    const Vector2Int offset = LogicPosRotate(Vector2Int(2, 3), Degree(place) + 90, Vector2Int(4, 4));
    return CellCentre(place.StartPos() + offset);
}

Vector3 BuildMgrExtend::GetBuildDoorPos(std::int64_t buildId) const
{
    const Ptr<LCityEntity> entity = Entity(buildId);
    return entity ? DoorPos(entity->PlaceInfo) : Vector3();
}

Vector2Int BuildMgrExtend::RelativeLogicPos(const City::PlaceInfo& place, Vector2Int relativePos)
{
    const RectInt area = place.AreaRect();
    // The turn has to come before the start cell is added, because LogicPosRotate turns about the
    // middle of a rectangle that begins at (0, 0).
    return LogicPosRotate(relativePos, Degree(place), Vector2Int(area.width, area.height)) + place.StartPos();
}

Vector2Int BuildMgrExtend::GetBuildRelativeLogicPos(std::int64_t buildId, Vector2Int relativePos) const
{
    const Ptr<LCityEntity> entity = Entity(buildId);
    return entity ? RelativeLogicPos(entity->PlaceInfo, relativePos) : Vector2Int();
}

Vector3 BuildMgrExtend::RelativeWorldPos(const City::PlaceInfo& place, Vector3 relativePos)
{
    const float angle = Degree(place);
    Vector2 turned(relativePos.x, relativePos.z);
    // An unturned building needs no footprint size, so only the shift by the start cell is left to
    // do.
    if (angle != 0) {
        const RectInt area = place.AreaRect();
        turned = WorldPosRotate(turned, angle, Vector2Int(area.width, area.height));
    }
    return {turned.x + static_cast<float>(place.StartX), relativePos.y, turned.y + static_cast<float>(place.StartZ)};
}

Vector3 BuildMgrExtend::GetBuildRelativeWorldPos(std::int64_t buildId, Vector3 relativePos) const
{
    const Ptr<LCityEntity> entity = Entity(buildId);
    return entity ? RelativeWorldPos(entity->PlaceInfo, relativePos) : Vector3();
}

Vector2Int BuildMgrExtend::LogicPosRotate(Vector2Int pos, float angle, Vector2Int size)
{
    if (angle == 0) {
        return pos;
    }
    const Vector2 turned = LogicPosRotate(Vector2(static_cast<float>(pos.x), static_cast<float>(pos.y)), angle, size);
    // Sine and cosine leave small errors, and a plain cast would turn 2.9999998 into 2, one cell
    // off.
    return {static_cast<int>(std::nearbyint(turned.x)), static_cast<int>(std::nearbyint(turned.y))};
}

Vector2 BuildMgrExtend::LogicPosRotate(Vector2 pos, float angle, Vector2Int size)
{
    if (angle == 0) {
        return pos;
    }
    // Cells are counted by index, so the middle of 4 cells is 1.5 and not 2. In a 4 x 4 square a
    // quarter turn takes cell (0, 0) to (0, 3); with 2 as the centre it would land on (0, 4),
    // outside the square.
    const Vector2 centre(static_cast<float>(size.x - 1) / 2, static_cast<float>(size.y - 1) / 2);
    return Rotate(pos, angle, centre);
}

Vector2 BuildMgrExtend::WorldPosRotate(Vector2 pos, float angle, Vector2Int size)
{
    if (angle == 0) {
        return pos;
    }
    // Points are measured from the rectangle's edge, so the middle of a side of 4 is 2. This
    // agrees with the cell version: the point (0.5, 0.5) turns by 90 degrees to (0.5, 3.5), the
    // centre of cell (0, 3).
    const Vector2 centre(static_cast<float>(size.x) / 2, static_cast<float>(size.y) / 2);
    return Rotate(pos, angle, centre);
}

// Walks the four sides without the corner cells, so a 2 x 3 area has at most 2 * (2 + 3) = 10 ring
// cells. The order of the loops matters, since GetBuildNeighborBlockPos takes the first cell and
// the nearest search settles ties by it.
std::vector<Vector2Int> BuildMgrExtend::FreeRingCells(const RectInt& area)
{
    std::vector<Vector2Int> ring;
    const int sx = area.x;
    const int sz = area.y;
    const auto consider = [&ring](Vector2Int cell) {
        if (IsFreeCell(cell)) {
            ring.push_back(cell);
        }
    };
    for (int x = sx; x < sx + area.width; ++x) {
        consider({x, sz - 1});
    }
    for (int x = sx; x < sx + area.width; ++x) {
        consider({x, sz + area.height});
    }
    for (int z = sz; z < sz + area.height; ++z) {
        consider({sx - 1, z});
    }
    for (int z = sz; z < sz + area.height; ++z) {
        consider({sx + area.width, z});
    }
    return ring;
}

Vector2Int BuildMgrExtend::GetBuildNeighborBlockPos(std::int64_t buildId) const
{
    const Ptr<LCityEntity> entity = Entity(buildId);
    if (!entity) {
        return {};
    }
    const std::vector<Vector2Int> ring = FreeRingCells(entity->PlaceInfo.AreaRect());
    return ring.empty() ? entity->PlaceInfo.StartPos() : ring.front();
}

Vector2Int BuildMgrExtend::GetNearestBuildNeighborBlockPos(std::int64_t buildId, Vector2 point) const
{
    const Ptr<LCityEntity> entity = Entity(buildId);
    if (!entity) {
        return {};
    }
    const std::vector<Vector2Int> ring = FreeRingCells(entity->PlaceInfo.AreaRect());
    if (ring.empty()) {
        return entity->PlaceInfo.StartPos();
    }
    Vector2Int nearest = ring.front();
    // Squared distances cannot be negative, so -1 means that no cell has been measured yet.
    float best = -1;
    for (const Vector2Int cell : ring) {
        const float dx = static_cast<float>(cell.x) - point.x;
        const float dz = static_cast<float>(cell.y) - point.y;
        const float distance = dx * dx + dz * dz;
        // The strict comparison keeps the earlier cell of the scan order when two are equally
        // near. Squares are enough for comparing, so no root is taken.
        if (best < 0 || distance < best) {
            best = distance;
            nearest = cell;
        }
    }
    return nearest;
}

Vector3 BuildMgrExtend::GetBuildNeighborBlockWorldPos(std::int64_t buildId, bool nearest, Vector3 fromPos) const
{
    const Vector2Int cell = nearest ? GetNearestBuildNeighborBlockPos(buildId, Vector2(fromPos.x, fromPos.z))
                                    : GetBuildNeighborBlockPos(buildId);
    // An id without an entity gives cell (0, 0) and therefore the point (0.5, 0, 0.5) here, not
    // the origin.
    return CellCentre(cell);
}

bool BuildMgrExtend::BuildAreaContainsPos(std::int64_t buildId, Vector3 worldPos) const
{
    // Floor and not a plain cast, which would round towards zero: -0.5 belongs to cell -1, not to
    // cell 0.
    return BuildAreaContainsPos(
        buildId, Vector2Int(static_cast<int>(std::floor(worldPos.x)), static_cast<int>(std::floor(worldPos.z))));
}

bool BuildMgrExtend::BuildAreaContainsPos(std::int64_t buildId, Vector2Int cell) const
{
    const Ptr<LCityEntity> entity = Entity(buildId);
    if (!entity) {
        return false;
    }
    const RectInt area = entity->PlaceInfo.AreaRect();
    // The far edges are left out: an area that starts at 4 and is 3 wide holds the cells 4, 5 and
    // 6.
    return area.x <= cell.x && cell.x < area.x + area.width && area.y <= cell.y && cell.y < area.y + area.height;
}

bool BuildMgrExtend::HasFreeAllotPos(std::int64_t buildId) const
{
    const Ptr<XCfg::BuildingLevel> level = GetBuildLvInfo(buildId);
    // Without a level row the capacity is 0, so an unknown building or a missing config never
    // takes a worker.
    const std::int32_t capacity = level ? level->WorkerNum : 0;
    return static_cast<std::int64_t>(LUnitAllotMgr::I().GetAllotNum(buildId)) < capacity;
}

} // namespace Q7::ScriptGame::Worker
