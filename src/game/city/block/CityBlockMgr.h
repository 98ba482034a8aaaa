#pragma once

#include "base/math/RectInt.h"
#include "base/math/Vector2Int.h"
#include "base/math/Vector3.h"
#include "core/module/SingletonModule.h"
#include "game/Fwd.h"
#include "game/city/block/CityBlockTypes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace Q7::ScriptGame::City {

class PlaceInfo;

/// The city's grid of cells, 120 by 120 on the sea: what stands on each cell and which unit occupies it. The storm
/// game takes the same grid over under its own map id; a write names its map id and is refused for another.
///
/// Main thread only: a path search works on a snapshot that it takes before it leaves the main thread.
class CityBlockMgr final : public QEL::SingletonModule<CityBlockMgr>
{
public:
    static constexpr float CityBlockSize = 1.0f;
    static constexpr int64_t CityMapId = 0;
    static constexpr int64_t StormGameMapId = 9999;

    CityBlockMgr();

    /// Starts the footprint configuration and makes the city's grid.
    void Init() override;
    /// The grid stays until it is made again.
    void DeInit() override;
    /// Every cell water again, and no occupant.
    void CreateCityBlocks(int64_t blockMapId = CityMapId);

    bool ChangeBlockInfo(int x, int z, CityBlockInfo info);
    bool ChangeBlockInfo(const PlaceInfo&) { return true; }
    /// Cell id to value; ids outside the grid are skipped; no map-id test.
    void SetBlockInfo(const std::map<int, CityBlockInfo>& infos);
    bool SetBlockInfo(base::RectInt rect, CityBlockInfo info, int64_t blockMapId);
    /// Writes the footprint's own values. False, with nothing written, for another map, a footprint reaching out of
    /// the grid or one without configuration.
    bool SetBlockInfo(const PlaceInfo& placeInfo, int64_t blockMapId);
    /// Records (or with `isRemove` forgets) the occupant of the footprint's cells, under the same tests.
    bool SetBlockIdData(const PlaceInfo& placeInfo, int64_t id, bool isRemove, int64_t blockMapId);

    bool ID2Pos(int id, int& x, int& z) const;
    bool Pos2ID(int x, int z, int& id, bool check) const;
    bool Position2BlockPos(base::Vector3 position, int& x, int& z) const;
    base::Vector2Int Position2BlockPos(base::Vector3 position) const;
    base::Vector3 BlockPos2Position(float x, float z, bool toCenter) const;
    base::Vector3 BlockPos2Position(base::Vector2Int cell, bool toCenter) const;
    base::Vector3 BlockPos2Position(base::Vector2 point, bool toCenter) const;
    base::Vector3 GetBlockCenterPosition(int x, int z) const;
    base::Vector3 GetBlockPositionFromAreaCenter(base::Vector3 center, int w, int h) const;
    /// The part of the area inside the grid, as a rectangle; the zero rectangle when none is.
    base::RectInt Position2BlockAreaClamp(base::Vector3 center, int w, int h) const;
    /// The ids of the area's cells, x outer; true when the whole area lies inside the grid.
    bool PositionArea2ID(base::Vector3 center, int w, int h, std::vector<int>& result) const;

    bool IsInBlockArea(int x, int z) const;
    bool IsInBlockArea(int startX, int startZ, int width, int height) const;
    /// These read a cell that the caller knows to be inside the grid.
    CityBlockInfo GetCityBlockInfo(int x, int z) const;
    bool IsMovable(int x, int z) const;
    bool IsBlockEmpty(int x, int z) const;
    bool IsBlockBoard(int x, int z) const;

    /// The cell at [x, z], inside the grid.
    CityBlock BlocksData(int x, int z) const { return Cell(x, z); }
    std::optional<CityBlock> GetCityBlock(base::Vector3 position) const;
    bool IsBlockBoard(base::Vector3 worldPos) const;
    /// Every cell outside the grid or not empty is a conflict, listed when a list is given.
    bool IsBlockEmpty(base::RectInt coverArea, std::vector<base::Vector2Int>* conflictPos) const;
    /// A board cell touches one side of the area; the area lies inside the grid.
    bool IsDocked(base::RectInt coverArea) const;
    bool IsBuildable(base::RectInt coverArea, std::vector<base::Vector2Int>* conflictPos) const;
    bool IsBuildable(const PlaceInfo& place, std::vector<base::Vector2Int>* conflictPos) const;
    /// The footprint, or the first buildable one found by moving it around its start cell.
    std::optional<PlaceInfo> CheckBuildable(const PlaceInfo& place, int dockRange) const;
    bool GetBlockIdData(int x, int z, int64_t& id, bool check) const;
    /// The occupants of the ring of cells just outside the rectangle.
    void GetAroundIdData(base::RectInt rect, std::set<int64_t>& result) const;

    /// Changes with every write of a cell's value, so that what is derived from the cells can be kept until then.
    std::uint64_t CellsVersion() const { return m_CellsVersion; }
    /// Changes with every write of the cells' occupants, so that an occupant looked up can be kept until then.
    std::uint64_t IdsVersion() const { return m_IdsVersion; }

    /// The cells of the area that lie in the grid and are plain deck or empty (`IsBoardInfo`), x outer and z inner.
    /// The list of the last area asked is kept until a cell is written: every worker that sets off to roam asks for
    /// the same square around the city hall.
    const std::vector<base::Vector2Int>& BoardCellsIn(base::RectInt area) const;

    const int32_t CityWidthCount;
    const int32_t CityHeightCount;
    /// Cell id to occupant; written through `SetBlockIdData` alone.
    std::unordered_map<int, int64_t> BlockIdData;
    int64_t BlockMapId = CityMapId;

private:
    /// The covered extent of a footprint that may be written, or none.
    std::optional<base::RectInt> WritableExtent(const PlaceInfo& placeInfo, int64_t blockMapId) const;
    /// For a write.
    CityBlock& Cell(int x, int z)
    {
        ++m_CellsVersion;
        return m_BlocksData[Index(x, z)];
    }
    const CityBlock& Cell(int x, int z) const { return m_BlocksData[Index(x, z)]; }
    size_t Index(int x, int z) const
    {
        return static_cast<size_t>(x) * static_cast<size_t>(CityHeightCount) + static_cast<size_t>(z);
    }

    /// [x, z] at x * height + z.
    std::vector<CityBlock> m_BlocksData;
    std::uint64_t m_CellsVersion = 0;
    std::uint64_t m_IdsVersion = 0;

    struct KeptBoardCells
    {
        base::RectInt Area;
        std::uint64_t CellsVersion = 0;
        bool IsKept = false;
        std::vector<base::Vector2Int> Cells;
    };
    mutable KeptBoardCells m_KeptBoardCells;
};

} // namespace Q7::ScriptGame::City
