#pragma once

#include "base/math/RectInt.h"
#include "base/math/Vector2.h"
#include "base/math/Vector2Int.h"
#include "base/math/Vector3.h"
#include "core/singleton/Singleton.h"
#include "game/Fwd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace XCfg {
struct BuildingLevel;
} // namespace XCfg

namespace Q7::ScriptGame::City {
class LCityEntity;
class PlaceInfo;
} // namespace Q7::ScriptGame::City

namespace Q7::ScriptGame::Worker {

/// Turns a building's id into the places where workers meet it: its door, its name and bubble points, cells given
/// relative to its footprint and turned with it, free spots on and around it, and the fixed buildings (the ration
/// centre, the warehouse). It keeps nothing: each answer reads the live city. An id without an entity gives the
/// origin, or the cell (0, 0). Main thread only.
///
///     const Vector3 door = BuildMgrExtend::I().GetBuildDoorPos(buildingId);
class BuildMgrExtend final : public Singleton<BuildMgrExtend>
{
public:
    /// -1 when the id is no building.
    std::int32_t GetBuildTypeId(std::int64_t buildId) const;
    /// 0 when the id is no building.
    std::int32_t GetBuildLevelCfgId(std::int64_t buildId) const;
    Ptr<XCfg::BuildingLevel> GetBuildLvInfo(std::int64_t buildId) const;
    std::string GetBuildName(std::int64_t buildId) const;
    /// The occupation of the kind's first `WorkerStatusControl` row; unemployed without one.
    std::int32_t GetBuildMatchedOccupation(std::int32_t buildTypeId) const;
    std::int32_t GetBuildMatchedOccupationByBuildId(std::int64_t buildId) const;

    /// The centre of the footprint, at height 0.
    base::Vector3 GetEntityPos(std::int64_t entityId) const;
    /// The centre, at the height of the interaction record's name point.
    base::Vector3 GetBuildNameMountPoint(std::int64_t buildId) const;
    /// The same for a level row that the caller already knows.
    base::Vector3 GetBuildNameMountPoint(std::int64_t buildId, std::int32_t levelCfgId) const;
    /// The centre, raised by the height of the interaction record's bubble point.
    base::Vector3 GetBuildBubbleMountPoint(std::int64_t buildId) const;

    base::Vector3 GetRationCenterPos() const;
    /// 0 without a city hall.
    std::int64_t GetRationCenterId() const;
    base::Vector3 GetRationCenterRandomEmptyPos() const;
    /// The warehouse once it stands; the city hall while it is being prepared or built, or missing.
    std::int64_t GetWarehouseId() const;

    /// The centre of a random board cell of the footprint; the footprint's centre without one.
    base::Vector3 GetBuildEntityRandomEmptyPos(std::int64_t entityId) const;
    /// The centre of a random free cell of the 2r x 2r window round the building; its start cell without one.
    base::Vector3 GetRandomEmptyPosByBuildNear(std::int64_t buildId, int radius) const;
    base::Vector3 GetBuildDoorPos(std::int64_t buildId) const;
    /// A cell given relative to the footprint, turned with the building.
    base::Vector2Int GetBuildRelativeLogicPos(std::int64_t buildId, base::Vector2Int relativePos) const;
    /// A point given relative to the footprint, turned with the building; its height is kept.
    base::Vector3 GetBuildRelativeWorldPos(std::int64_t buildId, base::Vector3 relativePos) const;

    /// Turns a cell about the middle of the cells of a `size` rectangle, clockwise from above, and rounds it, halves
    /// to even. An angle of exactly 0 returns the cell as it is.
    static base::Vector2Int LogicPosRotate(base::Vector2Int pos, float angle, base::Vector2Int size);
    /// The same without rounding.
    static base::Vector2 LogicPosRotate(base::Vector2 pos, float angle, base::Vector2Int size);
    /// Turns a point about the geometric centre of a `size` rectangle.
    static base::Vector2 WorldPosRotate(base::Vector2 pos, float angle, base::Vector2Int size);

    /// The first free cell of the ring round the footprint; the start cell without one.
    base::Vector2Int GetBuildNeighborBlockPos(std::int64_t buildId) const;
    /// The free ring cell nearest the point (x, z); the start cell without one.
    base::Vector2Int GetNearestBuildNeighborBlockPos(std::int64_t buildId, base::Vector2 point) const;
    /// The centre of the first ring cell, or of the one nearest `fromPos`.
    base::Vector3 GetBuildNeighborBlockWorldPos(std::int64_t buildId, bool nearest = false,
                                                base::Vector3 fromPos = {}) const;

    bool BuildAreaContainsPos(std::int64_t buildId, base::Vector3 worldPos) const;
    bool BuildAreaContainsPos(std::int64_t buildId, base::Vector2Int cell) const;
    /// Whether the building's level takes another allotted worker.
    bool HasFreeAllotPos(std::int64_t buildId) const;

    // The geometry of one footprint, for callers that hold it already.

    static base::Vector3 DoorPos(const City::PlaceInfo& place);
    static base::Vector2Int RelativeLogicPos(const City::PlaceInfo& place, base::Vector2Int relativePos);
    static base::Vector3 RelativeWorldPos(const City::PlaceInfo& place, base::Vector3 relativePos);
    /// Ring cells in scan order: the row below, the row above, the column left, the column right.
    static std::vector<base::Vector2Int> FreeRingCells(const base::RectInt& area);
    /// The centre of a random board cell of the footprint, or its centre.
    static base::Vector3 RandomBoardPos(const City::PlaceInfo& place);

private:
    static Ptr<City::LCityEntity> Entity(std::int64_t id);
};

} // namespace Q7::ScriptGame::Worker
