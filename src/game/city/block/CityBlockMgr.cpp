/*
 * Keeps the value and the occupant of each grid cell, converts between world positions, cells and
 * cell ids, and decides where a footprint may stand. Values live in a vector indexed x * height +
 * z, while occupants are keyed by the cell id x + z * width, so the two numbers must not be mixed:
 * cell (5, 2) is element 602 but id 245. Writes raise a version counter, by which kept results
 * such as the list of `BoardCellsIn` are known to be out of date. Placement combines an emptiness
 * test over the area with a search for a docking cell along its sides.
 */
#include "game/city/block/CityBlockMgr.h"

#include "base/math/Scalar.h"
#include "core/log/D.h"
#include "game/city/block/BlockRectConf.h"
#include "game/city/block/CityBlockConfigMgr.h"
#include "game/city/block/PlaceInfo.h"

namespace Q7::ScriptGame::City {

using base::RectInt;
using base::Vector2;
using base::Vector2Int;
using base::Vector3;

namespace {

constexpr int GridSide = 120;

} // namespace

// The grid is already filled here, so cells can be read before `Init`. `Init` makes it anew and
// drops whatever was written in between.
CityBlockMgr::CityBlockMgr() : CityWidthCount(GridSide), CityHeightCount(GridSide)
{
    CreateCityBlocks(CityMapId);
}

void CityBlockMgr::Init()
{
    CityBlockConfigMgr::I().Register(true);
    CreateCityBlocks(CityMapId);
}

void CityBlockMgr::DeInit()
{
    CityBlockConfigMgr::I().UnRegister();
}

void CityBlockMgr::CreateCityBlocks(int64_t blockMapId)
{
    BlockMapId = blockMapId;
    m_BlocksData.assign(static_cast<size_t>(CityWidthCount) * static_cast<size_t>(CityHeightCount),
                        CityBlock(CityBlockInfo::Water));
    // `assign` does not go through `Cell`, so the version is raised by hand; otherwise
    // `BoardCellsIn` could return cells of the previous grid.
    ++m_CellsVersion;
    ++m_IdsVersion;
    BlockIdData.clear();
}

bool CityBlockMgr::ChangeBlockInfo(int x, int z, CityBlockInfo info)
{
    if (!IsInBlockArea(x, z)) {
        QEL::D::Error("LogicPos ({0}, {1}) is not in blocxk area.", x, z);
        return false;
    }
    // The non-const `Cell` raises `m_CellsVersion`, even when the new value equals the old one.
    Cell(x, z).SetBlockData(info);
    return true;
}

void CityBlockMgr::SetBlockInfo(const std::map<int, CityBlockInfo>& infos)
{
    for (const auto& [id, info] : infos) {
        int x = 0;
        int z = 0;
        if (ID2Pos(id, x, z)) {
            Cell(x, z).SetBlockData(info);
        }
    }
}

bool CityBlockMgr::SetBlockInfo(RectInt rect, CityBlockInfo info, int64_t blockMapId)
{
    // The whole rectangle is tested before the first write, so a refusal leaves the grid
    // untouched.
    if (blockMapId != BlockMapId || !IsInBlockArea(rect.x, rect.y, rect.width, rect.height)) {
        return false;
    }
    for (int x = rect.XMin(); x < rect.XMax(); ++x) {
        for (int z = rect.YMin(); z < rect.YMax(); ++z) {
            Cell(x, z).SetBlockData(info);
        }
    }
    return true;
}

// The common gate of the two footprint writes. `BRConfig` is tested here because `AreaRect`
// answers with a 1 by 1 rectangle for a footprint without configuration, which could pass the
// extent test.
std::optional<RectInt> CityBlockMgr::WritableExtent(const PlaceInfo& placeInfo, int64_t blockMapId) const
{
    if (blockMapId != BlockMapId || !placeInfo.BRConfig()) {
        return std::nullopt;
    }
    const RectInt extent = placeInfo.AreaRect();
    if (!IsInBlockArea(extent.x, extent.y, extent.width, extent.height)) {
        return std::nullopt;
    }
    return extent;
}

bool CityBlockMgr::SetBlockInfo(const PlaceInfo& placeInfo, int64_t blockMapId)
{
    // Only the test matters here: `Cell` does not check its indices, and the cells written below
    // are those of this extent.
    const std::optional<RectInt> extent = WritableExtent(placeInfo, blockMapId);
    if (!extent) {
        return false;
    }
    for (const PlaceCell& cell : placeInfo.AllBlockInfo()) {
        Cell(cell.X, cell.Z).SetBlockData(cell.Info);
    }
    return true;
}

bool CityBlockMgr::SetBlockIdData(const PlaceInfo& placeInfo, int64_t id, bool isRemove, int64_t blockMapId)
{
    const std::optional<RectInt> extent = WritableExtent(placeInfo, blockMapId);
    if (!extent) {
        return false;
    }
    // Raised only once the write is accepted, so a refused call does not invalidate occupants that
    // were looked up earlier.
    ++m_IdsVersion;
    for (int z = extent->YMin(); z < extent->YMax(); ++z) {
        for (int x = extent->XMin(); x < extent->XMax(); ++x) {
            const int cellId = x + z * CityWidthCount;
            // Removal erases whichever occupant is recorded on the cell; `id` plays no part in it.
            if (isRemove) {
                BlockIdData.erase(cellId);
            } else {
                BlockIdData[cellId] = id;
            }
        }
    }
    return true;
}

// Inverse of `Pos2ID`: id 245 gives x = 245 % 120 = 5 and z = 245 / 120 = 2. A negative id makes x
// or z negative and so fails the test. `x` and `z` are written even when the result is false.
bool CityBlockMgr::ID2Pos(int id, int& x, int& z) const
{
    x = id % CityWidthCount;
    z = id / CityWidthCount;
    return IsInBlockArea(x, z);
}

// Without `check` the result is true for whatever is passed, and a cell outside the grid can share
// the id of one inside: (120, 0) gives 120, the id of (0, 1).
bool CityBlockMgr::Pos2ID(int x, int z, int& id, bool check) const
{
    id = x + z * CityWidthCount;
    return !check || IsInBlockArea(x, z);
}

// Rounds down and not toward zero, so x = -0.5 becomes cell -1, outside the grid, and not cell 0.
// Positions are not divided by the cell size, so this holds for cells of size 1.
bool CityBlockMgr::Position2BlockPos(Vector3 position, int& x, int& z) const
{
    x = base::FloorToInt(position.x);
    z = base::FloorToInt(position.z);
    return IsInBlockArea(x, z);
}

Vector2Int CityBlockMgr::Position2BlockPos(Vector3 position) const
{
    return {base::FloorToInt(position.x), base::FloorToInt(position.z)};
}

// Gives the low corner of the cell or its middle: cell (3, 7) becomes (3, 0, 7), or (3.5, 0, 7.5)
// with `toCenter`.
Vector3 CityBlockMgr::BlockPos2Position(float x, float z, bool toCenter) const
{
    const float offset = toCenter ? CityBlockSize * 0.5f : 0.0f;
    return {x + offset, 0, z + offset};
}

Vector3 CityBlockMgr::BlockPos2Position(Vector2Int cell, bool toCenter) const
{
    return BlockPos2Position(static_cast<float>(cell.x), static_cast<float>(cell.y), toCenter);
}

Vector3 CityBlockMgr::BlockPos2Position(Vector2 point, bool toCenter) const
{
    return BlockPos2Position(point.x, point.y, toCenter);
}

Vector3 CityBlockMgr::GetBlockCenterPosition(int x, int z) const
{
    return BlockPos2Position(static_cast<float>(x), static_cast<float>(z), true);
}

// The low corner of the area, not snapped to a cell: a width of 3 around x = 5.5 starts at 4, a
// width of 2 at 4.5.
Vector3 CityBlockMgr::GetBlockPositionFromAreaCenter(Vector3 center, int w, int h) const
{
    return {center.x - static_cast<float>(w) / 2, 0, center.z - static_cast<float>(h) / 2};
}

// The start is rounded down to a cell and the overhang is cut off. For center (1, 0, 5) with w = 4
// and h = 2 the start is (-1, 4); x is cut to 0 to 3, which gives the rectangle (0, 4) of size 3
// by 2.
RectInt CityBlockMgr::Position2BlockAreaClamp(Vector3 center, int w, int h) const
{
    const int a = base::FloorToInt(center.x - static_cast<float>(w) / 2);
    const int b = base::FloorToInt(center.z - static_cast<float>(h) / 2);
    if (a + w < 0 || a >= CityWidthCount || b + h < 0 || b >= CityHeightCount) {
        return {};
    }
    const int xMin = std::max(a, 0);
    const int zMin = std::max(b, 0);
    return {xMin, zMin, std::min(CityWidthCount, a + w) - xMin, std::min(CityHeightCount, b + h) - zMin};
}

bool CityBlockMgr::PositionArea2ID(Vector3 center, int w, int h, std::vector<int>& result) const
{
    result.clear();
    const int a = base::FloorToInt(center.x - static_cast<float>(w) / 2);
    const int b = base::FloorToInt(center.z - static_cast<float>(h) / 2);
    // An area whose low corner lies outside the grid yields no ids; one that crosses only the high
    // edge yields the cells that fit. With w = 3 and h = 1 around (119.5, 0, 0.5) the cells 118
    // and 119 are listed and the result is false.
    if (IsInBlockArea(a, b) && w > 0) {
        for (int i = 0; i < w; ++i) {
            for (int j = 0; j < h; ++j) {
                if (IsInBlockArea(a + i, b + j)) {
                    result.push_back(a + i + (b + j) * CityWidthCount);
                }
            }
        }
    }
    // Multiplied in 64 bits, so a large area cannot overflow the comparison.
    return static_cast<int64_t>(result.size()) == static_cast<int64_t>(w) * h;
}

bool CityBlockMgr::IsInBlockArea(int x, int z) const
{
    return x >= 0 && z >= 0 && x < CityWidthCount && z < CityHeightCount;
}

// The end is exclusive, hence `<=`: a start of 118 with width 2 reaches exactly 120 and fits, with
// width 3 it does not.
bool CityBlockMgr::IsInBlockArea(int startX, int startZ, int width, int height) const
{
    return startX >= 0 && startZ >= 0 && startX + width <= CityWidthCount && startZ + height <= CityHeightCount;
}

CityBlockInfo CityBlockMgr::GetCityBlockInfo(int x, int z) const
{
    return Cell(x, z).TypeData;
}

// The reference points at the one kept list, so a later call for another area, or after a write,
// changes what the caller holds. Copy it to keep it longer.
const std::vector<base::Vector2Int>& CityBlockMgr::BoardCellsIn(base::RectInt area) const
{
    KeptBoardCells& kept = m_KeptBoardCells;
    // `IsKept` covers the first call, when the default area and version could match a request
    // though nothing has been collected.
    if (kept.IsKept && kept.CellsVersion == m_CellsVersion && kept.Area == area) {
        return kept.Cells;
    }
    kept.Area = area;
    kept.CellsVersion = m_CellsVersion;
    kept.IsKept = true;
    kept.Cells.clear();
    // Clamped to the grid because `Cell` does not test its indices; an area wholly outside gives
    // an empty list.
    for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, CityWidthCount); ++x) {
        for (int z = std::max(area.y, 0); z < std::min(area.y + area.height, CityHeightCount); ++z) {
            if (IsBoardInfo(Cell(x, z).TypeData)) {
                kept.Cells.emplace_back(x, z);
            }
        }
    }
    return kept.Cells;
}

bool CityBlockMgr::IsMovable(int x, int z) const
{
    return IsMovableInfo(GetCityBlockInfo(x, z));
}

bool CityBlockMgr::IsBlockEmpty(int x, int z) const
{
    return IsEmptyInfo(GetCityBlockInfo(x, z));
}

bool CityBlockMgr::IsBlockBoard(int x, int z) const
{
    return IsBoardInfo(GetCityBlockInfo(x, z));
}

std::optional<CityBlock> CityBlockMgr::GetCityBlock(Vector3 position) const
{
    int x = 0;
    int z = 0;
    if (!Position2BlockPos(position, x, z)) {
        return std::nullopt;
    }
    return Cell(x, z);
}

bool CityBlockMgr::IsBlockBoard(Vector3 worldPos) const
{
    int x = 0;
    int z = 0;
    // The position test comes first, since the cell overload reads without a bounds check.
    return Position2BlockPos(worldPos, x, z) && IsBlockBoard(x, z);
}

// Goes through the whole area even after the first conflict, so that the list is complete.
// Conflicts are appended; entries already in the list stay.
bool CityBlockMgr::IsBlockEmpty(RectInt coverArea, std::vector<Vector2Int>* conflictPos) const
{
    bool empty = true;
    for (int z = coverArea.YMin(); z < coverArea.YMax(); ++z) {
        for (int x = coverArea.XMin(); x < coverArea.XMax(); ++x) {
            if (IsInBlockArea(x, z) && IsBlockEmpty(x, z)) {
                continue;
            }
            empty = false;
            if (conflictPos != nullptr) {
                conflictPos->emplace_back(x, z);
            }
        }
    }
    return empty;
}

// Looks at the row or column just outside each of the four sides, and skips a side that would lie
// beyond the grid. Corner neighbours do not count: for an area of 2 by 2 at (5, 5) the cell (4, 5)
// docks it, (4, 4) does not. A cell of value `None` does not dock either, although `IsBoardInfo`
// accepts it.
bool CityBlockMgr::IsDocked(RectInt coverArea) const
{
    const auto docks = [this](int x, int z) { return IsDockingInfo(GetCityBlockInfo(x, z)); };
    if (coverArea.YMin() - 1 >= 0) {
        for (int x = coverArea.XMin(); x < coverArea.XMax(); ++x) {
            if (docks(x, coverArea.YMin() - 1)) {
                return true;
            }
        }
    }
    if (coverArea.YMax() < CityHeightCount) {
        for (int x = coverArea.XMin(); x < coverArea.XMax(); ++x) {
            if (docks(x, coverArea.YMax())) {
                return true;
            }
        }
    }
    if (coverArea.XMin() - 1 >= 0) {
        for (int z = coverArea.YMin(); z < coverArea.YMax(); ++z) {
            if (docks(coverArea.XMin() - 1, z)) {
                return true;
            }
        }
    }
    if (coverArea.XMax() < CityWidthCount) {
        for (int z = coverArea.YMin(); z < coverArea.YMax(); ++z) {
            if (docks(coverArea.XMax(), z)) {
                return true;
            }
        }
    }
    return false;
}

bool CityBlockMgr::IsBuildable(RectInt coverArea, std::vector<Vector2Int>* conflictPos) const
{
    // The order matters: `IsBlockEmpty` is true only if the area's cells lie inside the grid,
    // which `IsDocked` needs for its unchecked reads.
    return IsBlockEmpty(coverArea, conflictPos) && IsDocked(coverArea);
}

bool CityBlockMgr::IsBuildable(const PlaceInfo& place, std::vector<Vector2Int>* conflictPos) const
{
    return IsBuildable(place.AreaRect(), conflictPos);
}

std::optional<PlaceInfo> CityBlockMgr::CheckBuildable(const PlaceInfo& place, int dockRange) const
{
    PlaceInfo candidate = place;
    // The position stays the same; the call makes the candidate drop any cell lists it kept.
    candidate.SetPos(place.StartX, place.StartZ);
    if (IsBuildable(candidate, nullptr)) {
        return candidate;
    }
    const int sx = place.StartX;
    const int sz = place.StartZ;
    // Moves the one shared candidate, so on success it already stands at the place to return.
    const auto buildableAt = [&](int x, int z) {
        candidate.SetPos(x, z);
        return IsBuildable(candidate, nullptr);
    };
    // Offsets stay below `dockRange`: 3 tries up to 2 cells away on each axis, and 1 or less tries
    // only the start.
    for (int i = 1; i < dockRange; ++i) {
        const Vector2Int axis[] = {{sx - i, sz}, {sx + i, sz}, {sx, sz - i}, {sx, sz + i}};
        for (const Vector2Int cell : axis) {
            if (buildableAt(cell.x, cell.y)) {
                return candidate;
            }
        }
        // `k` runs over the full range for each `i`, so the first hit need not be the nearest:
        // with a range of 3, offset (1, 2) is tried before (2, 0). Some offsets come up more than
        // once, which costs time but does not change the result.
        for (int k = 1; k < dockRange; ++k) {
            const Vector2Int ring[] = {{sx + i, sz - k}, {sx + i, sz + k}, {sx - i, sz - k}, {sx - i, sz + k},
                                       {sx - k, sz + i}, {sx + k, sz + i}, {sx - k, sz - i}, {sx + k, sz - i}};
            for (const Vector2Int cell : ring) {
                if (buildableAt(cell.x, cell.y)) {
                    return candidate;
                }
            }
        }
    }
    return std::nullopt;
}

// `id` is 0 when nothing is found, so the return value is what tells. Without `check` the caller
// must know the cell to be inside the grid, because an outside one can share the id of another
// cell.
bool CityBlockMgr::GetBlockIdData(int x, int z, int64_t& id, bool check) const
{
    id = 0;
    if (check && !IsInBlockArea(x, z)) {
        return false;
    }
    const auto found = BlockIdData.find(x + z * CityWidthCount);
    if (found == BlockIdData.end()) {
        return false;
    }
    id = found->second;
    return true;
}

void CityBlockMgr::GetAroundIdData(RectInt rect, std::set<int64_t>& result) const
{
    const auto add = [&](int x, int z) {
        int64_t id = 0;
        if (IsInBlockArea(x, z) && GetBlockIdData(x, z, id, true)) {
            result.insert(id);
        }
    };
    // Rows and columns both include the corners, so each corner is visited twice and the set
    // absorbs the repeat. For a 2 by 2 rectangle at (5, 5) the rows are z = 4 and 7 and the
    // columns x = 4 and 7, each running from 4 to 7.
    for (const int z : {rect.YMin() - 1, rect.YMax()}) {
        for (int x = rect.XMin() - 1; x <= rect.XMax(); ++x) {
            add(x, z);
        }
    }
    for (const int x : {rect.XMin() - 1, rect.XMax()}) {
        for (int z = rect.YMin() - 1; z <= rect.YMax(); ++z) {
            add(x, z);
        }
    }
}

} // namespace Q7::ScriptGame::City
