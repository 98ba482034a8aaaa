/*
 * Keeps a grid of ground tiles, plus optional baked grids of larger blocks, and turns viewport
 * moves and level changes into on and off switches for single cells. A viewport becomes an
 * inclusive rectangle of cells, and the cells that lie in just one of the old and new rectangles
 * are switched. The terrain path sets an object's flag and then runs the callback, while the plain
 * path goes through the object layer's own switch. Both compare with the last viewport and then
 * replace it, so that value must match what was last switched on. Baked levels follow the default
 * ones, so a level minus the default count indexes the baked grids and their block edges.
 */
#include "map/terrain/TerrainLayerData.h"

#include "base/math/Scalar.h"
#include "map/core/Map.h"
#include "map/geometry/GeometricAlgorithm.h"

#include <algorithm>
#include <cmath>

namespace QEL::Map {
namespace {

// The last viewport of a layer that has shown nothing yet. As long as its cells fall outside the
// grid, the first real viewport switches on its whole rectangle.
const Rect kFarAway(-10000, -10000, 0, 0);

int32_t FloorToInt(float value)
{
    // The clamp comes before the cast because converting a float outside the int32_t range is
    // undefined. The floor makes -0.5 cell -1, where a bare cast would give 0.
    return static_cast<int32_t>(std::clamp(std::floor(value), -2.0e9f, 2.0e9f));
}

int32_t CeilToInt(float value)
{
    return static_cast<int32_t>(std::clamp(std::ceil(value), -2.0e9f, 2.0e9f));
}

/// Calls the function for each cell of the rectangle inside a grid of that size that the other rectangle does not
/// contain, rows outer. Cells outside the grid hold nothing.
template <class Function>
void ForCellsOnlyIn(const Rect2D& rect, const Rect2D& other, Vector2Int size, Function function)
{
    // The bounds are cut to the grid first, so a huge rectangle costs no more than the grid
    // itself, and a grid without rows or columns runs no step. Moving from columns 0 to 4 to
    // columns 2 to 6 visits 0 and 1 as cells left, then 5 and 6 with the arguments swapped.
    for (int64_t y = std::max(rect.minY, 0); y <= std::min(rect.maxY, size.y - 1); ++y) {
        for (int64_t x = std::max(rect.minX, 0); x <= std::min(rect.maxX, size.x - 1); ++x) {
            if (!other.Contains(static_cast<int32_t>(x), static_cast<int32_t>(y))) {
                function(static_cast<int32_t>(x), static_cast<int32_t>(y));
            }
        }
    }
}

} // namespace

// ---- TerrainHeights

TerrainHeights::TerrainHeights(std::optional<std::vector<float>> samples) : mHeights(std::move(samples))
{
    if (!empty()) {
        // The samples form a square, so 25 of them give 5 per side and a resolution of 4. A count
        // that is no square is rounded down: 24 samples give 4 per side and a resolution of 3.
        mResolution = static_cast<int32_t>(std::floor(std::sqrt(static_cast<double>(mHeights->size())))) - 1;
    }
}

float TerrainHeights::Sample(int32_t i, int32_t j) const
{
    // Needs samples and indices from 0 to the resolution, as nothing is checked here. At
    // resolution 4 a row holds 5 samples, so (1, 2) is sample 11.
    return (*mHeights)[static_cast<size_t>(i + j * (mResolution + 1))];
}

float TerrainHeights::GetHeightAtPos(float localPosX, float localPosZ, float gridSize) const
{
    if (empty()) {
        return 0;
    }
    // One to three samples give resolution 0 and no square to interpolate in. Going on would also
    // give the clamp in the cell lookup an upper bound of -1, below its lower one.
    if (mResolution == 0) {
        return mHeights->front();
    }
    // A point on the far edge, or past it on a tile higher than wide, takes the height of the nearest point of the
    // samples, so nothing is read beyond them.
    const float g = gridSize;
    const float extent = g * static_cast<float>(mResolution);
    const auto inside = [&](float position) {
        // A position that is not finite counts as 0. The clamp needs an extent of at least 0, so
        // the grid size must not be negative.
        return std::isfinite(position) ? std::clamp(position, 0.0f, extent) : 0;
    };
    const float x = inside(localPosX);
    const float z = inside(localPosZ);
    const auto cell = [&](float position) {
        const float step = position / g;
        // With resolution 4 and squares of 2, position 8 gives step 4, which is cut to square 3
        // with an offset of 2, so sample i + 1 still exists. A grid size of 0 makes the step not
        // finite and picks square 0.
        return std::isfinite(step) ? std::clamp(static_cast<int32_t>(step), 0, mResolution - 1) : 0;
    };
    const int32_t i = cell(x);
    const int32_t j = cell(z);
    const float fx = x - static_cast<float>(i) * g;
    const float fz = z - static_cast<float>(j) * g;
    // The corners go in the same order as the samples that their weights multiply; changing one
    // without the other tilts the ground. For g = 2 and the point (1.5, 0.5) the weights are 0.25,
    // 0.25 and 0.5.
    if (fx > fz) {
        const Vector3 w = GeometricAlgorithm::CalculateBaryCentricCoord(0, 0, g, g, g, 0, fx, fz);
        return w.x * Sample(i, j) + w.y * Sample(i + 1, j + 1) + w.z * Sample(i + 1, j);
    }
    // Points on the diagonal come here. Both triangles share that edge, so the height does not
    // jump across it.
    const Vector3 w = GeometricAlgorithm::CalculateBaryCentricCoord(0, 0, 0, g, g, g, fx, fz);
    return w.x * Sample(i, j) + w.y * Sample(i, j + 1) + w.z * Sample(i + 1, j + 1);
}

// ---- TerrainLODGrid

ModelData* TerrainLODGrid::At(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= cols || y >= rows) {
        return nullptr;
    }
    // The blocks must number rows × cols, since the check above covers the coordinates alone. An
    // empty cell gives null, just as a cell outside does.
    return blocks[static_cast<size_t>(y) * static_cast<size_t>(cols) + static_cast<size_t>(x)].Get();
}

// ---- TerrainLayerData

TerrainLayerData::TerrainLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> config, const Ref<Map>& map,
                                   std::vector<int32_t> bindingIDs)
    : MapObjectLayerData(header, std::move(config), map, std::move(bindingIDs), nullptr),
      mLastViewport(map && map->isEditorMode() ? map->viewport : kFarAway)
{
    mTiles.resize(static_cast<size_t>(std::max(mRows, 0)) * static_cast<size_t>(std::max(mCols, 0)));
    mUseFrameAction = false;
    // Until SetBakedLODs is called, every level counts as a default one and shows the tiles.
    mDefaultLODCount = lodCount();
}

ModelData* TerrainLayerData::GetTileObject(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= mCols || y >= mRows) {
        return nullptr;
    }
    return mTiles[static_cast<size_t>(y) * static_cast<size_t>(mCols) + static_cast<size_t>(x)].Get();
}

Rect2D TerrainLayerData::GetViewRect(const Rect& viewport) const
{
    const Rect local = ToLayerSpace(viewport);
    // The rectangle's y axis is the world's z axis, so its y bounds go in as z.
    const Vector2Int min = FromWorldPositionToCoordinate({local.XMin(), 0, local.YMin()});
    const Vector2Int max = FromWorldPositionToCoordinate({local.XMax(), 0, local.YMax()});
    return {min.x, min.y, max.x, max.y};
}

bool TerrainLayerData::IsInViewRange(int32_t x, int32_t y, const Rect& viewport) const
{
    return GetViewRect(viewport).Contains(x, y);
}

bool TerrainLayerData::UpdateViewport(const Rect& newViewport, float newZoom)
{
    bool lodChanged = false;
    // The zoom goes first, so the cells switched below are given the level that SetZoom leaves
    // behind. The result tells of a level change alone, not of a move of the view.
    if (!base::Approximately(newZoom, mLastZoom)) {
        mLastZoom = newZoom;
        lodChanged = SetZoom(newZoom);
    }
    if (newViewport != mLastViewport) {
        UpdateViewRect(GetViewRect(mLastViewport), GetViewRect(newViewport));
    }
    mLastViewport = newViewport;
    return lodChanged;
}

bool TerrainLayerData::UpdateViewRect(const Rect2D& oldRect, const Rect2D& newRect)
{
    if (oldRect == newRect) {
        return false;
    }
    // Cells in both rectangles are not touched. The qualified call picks the object layer's switch
    // instead of the overload with coordinates, which is the one that runs mOnSetActive.
    ForCellsOnlyIn(oldRect, newRect, {mCols, mRows}, [&](int32_t x, int32_t y) {
        if (ModelData* tile = GetTileObject(x, y)) {
            MapObjectLayerData::SetObjectActive(tile, false, mCurrentLOD);
        }
    });
    ForCellsOnlyIn(newRect, oldRect, {mCols, mRows}, [&](int32_t x, int32_t y) {
        if (ModelData* tile = GetTileObject(x, y)) {
            MapObjectLayerData::SetObjectActive(tile, true, mCurrentLOD);
        }
    });
    return true;
}

void TerrainLayerData::SetObjectVisibility(int32_t x, int32_t y, bool visible, int32_t lod)
{
    if (ModelData* tile = GetTileObject(x, y)) {
        MapObjectLayerData::SetObjectActive(tile, visible, lod);
    }
}

void TerrainLayerData::SetBakedLODs(std::vector<TerrainLODGrid> grids, std::vector<Vector2> blockEdges)
{
    mOtherLODTiles = std::move(grids);
    mBlockEdges = std::move(blockEdges);
    // With 4 levels and 2 block edges, levels 0 and 1 stay default and levels 2 and 3 are baked.
    // There must be no more edges than levels, or the count turns negative.
    mDefaultLODCount = lodCount() - static_cast<int32_t>(mBlockEdges.size());
}

bool TerrainLayerData::UpdateLOD(float newZoom)
{
    // The last zoom is shared with UpdateViewport, so a zoom that one of them has handled is no
    // change for the other.
    if (base::Approximately(newZoom, mLastZoom)) {
        return false;
    }
    mLastZoom = newZoom;
    return SetZoom(newZoom);
}

bool TerrainLayerData::IsBakedLOD(int32_t lod) const
{
    // Callers index both the grids and the block edges after this test, so there must be an edge
    // for each grid. A level past the default ones that has no grid falls back to the tiles.
    return !mBlockEdges.empty() && lod >= mDefaultLODCount &&
           static_cast<size_t>(lod - mDefaultLODCount) < mOtherLODTiles.size();
}

bool TerrainLayerData::IsOneTileLOD(int32_t lod) const
{
    // With 2 default levels and 2 edges, level 3 gives 3 - 2 + 1 = 2 and matches, while level 2
    // gives 1 and does not. Without edges no level matches.
    return lod >= mDefaultLODCount && static_cast<int64_t>(mBlockEdges.size()) == lod - mDefaultLODCount + 1;
}

ModelData* TerrainLayerData::GetLODTile(int32_t lod, int32_t x, int32_t y) const
{
    return IsBakedLOD(lod) ? mOtherLODTiles[static_cast<size_t>(lod - mDefaultLODCount)].At(x, y) : GetTileObject(x, y);
}

Vector2Int TerrainLayerData::GetLODDimension(int32_t lod) const
{
    if (!IsBakedLOD(lod)) {
        return {mCols, mRows};
    }
    const TerrainLODGrid& grid = mOtherLODTiles[static_cast<size_t>(lod - mDefaultLODCount)];
    return {grid.cols, grid.rows};
}

Vector2Int TerrainLayerData::WorldPosToCoordFloor(Vector3 pos, Vector2 blockEdge) const
{
    // The edge's y component is the block's size along z. Both components divide, so neither may
    // be 0.
    return {FloorToInt((pos.x - mLayerOrigin.x) / blockEdge.x), FloorToInt((pos.z - mLayerOrigin.z) / blockEdge.y)};
}

Vector2Int TerrainLayerData::WorldPosToCoordCeil(Vector3 pos, Vector2 blockEdge) const
{
    return {CeilToInt((pos.x - mLayerOrigin.x) / blockEdge.x), CeilToInt((pos.z - mLayerOrigin.z) / blockEdge.y)};
}

Rect2D TerrainLayerData::GetLODTileViewRect(const Rect& viewport, Vector2 blockEdge) const
{
    const Rect local = ToLayerSpace(viewport);
    const Vector2Int min = WorldPosToCoordFloor({local.XMin(), 0, local.YMin()}, blockEdge);
    // With blocks of 30 and a view from 10 to 50 in the layer, the minimum is block 0 and the
    // maximum rounds 1.67 up to 2, although 50 still lies in block 1.
    const Vector2Int max = WorldPosToCoordCeil({local.XMax(), 0, local.YMax()}, blockEdge);
    return {min.x, min.y, max.x, max.y};
}

Rect2D TerrainLayerData::GetTerrainViewRect(int32_t lod, const Rect& viewport) const
{
    return IsBakedLOD(lod) ? GetLODTileViewRect(viewport, mBlockEdges[static_cast<size_t>(lod - mDefaultLODCount)])
                           : GetViewRect(viewport);
}

void TerrainLayerData::SetObjectActive(ModelData* objectData, int32_t x, int32_t y, bool active, int32_t lod)
{
    if (!objectData) {
        return;
    }
    // The flag must be set before the callback runs, because
    // TerrainLayerView::OnObjectActiveStateChange reads it to choose between showing and hiding.
    objectData->SetObjActive(active);
    if (mOnSetActive) {
        mOnSetActive(objectData, x, y, lod);
    }
}

void TerrainLayerData::UpdateTerrainViewport(const Rect& newViewport, bool setLastViewport)
{
    if (newViewport != mLastViewport) {
        if (IsBakedLOD(mCurrentLOD)) {
            const Vector2 edge = mBlockEdges[static_cast<size_t>(mCurrentLOD - mDefaultLODCount)];
            UpdateLODTileViewRect(GetLODTileViewRect(mLastViewport, edge), GetLODTileViewRect(newViewport, edge),
                                  mCurrentLOD);
        } else {
            // In the editor, a last viewport without width is replaced by the new one. Both
            // rectangles below are then equal, so this call switches nothing.
            if (setLastViewport && mMap && mMap->isEditorMode() && mLastViewport.width == 0) {
                mLastViewport = newViewport;
            }
            UpdateViewRect(GetViewRect(mLastViewport), GetViewRect(newViewport), mCurrentLOD);
        }
    }
    mLastViewport = newViewport;
}

bool TerrainLayerData::UpdateViewRect(const Rect2D& oldRect, const Rect2D& newRect, int32_t currentLOD)
{
    if (oldRect == newRect) {
        return false;
    }
    ForCellsOnlyIn(oldRect, newRect, {mCols, mRows},
                   [&](int32_t x, int32_t y) { SetObjectActive(GetTileObject(x, y), x, y, false, currentLOD); });
    ForCellsOnlyIn(newRect, oldRect, {mCols, mRows},
                   [&](int32_t x, int32_t y) { SetObjectActive(GetTileObject(x, y), x, y, true, currentLOD); });
    return true;
}

bool TerrainLayerData::UpdateLODTileViewRect(const Rect2D& oldRect, const Rect2D& newRect, int32_t currentLOD)
{
    if (oldRect == newRect || !IsBakedLOD(currentLOD)) {
        return false;
    }
    const TerrainLODGrid& grid = mOtherLODTiles[static_cast<size_t>(currentLOD - mDefaultLODCount)];
    ForCellsOnlyIn(oldRect, newRect, {grid.cols, grid.rows},
                   [&](int32_t x, int32_t y) { SetObjectActive(grid.At(x, y), x, y, false, currentLOD); });
    ForCellsOnlyIn(newRect, oldRect, {grid.cols, grid.rows},
                   [&](int32_t x, int32_t y) { SetObjectActive(grid.At(x, y), x, y, true, currentLOD); });
    return true;
}

void TerrainLayerData::OnLODChanged(int32_t oldLOD, int32_t newLOD, const Rect& newViewport)
{
    const int32_t levels = lodCount();
    if (oldLOD < levels && newLOD < levels) {
        const auto switchLevel = [&](int32_t lod, const Rect2D& rect, bool active) {
            const Vector2Int size = GetLODDimension(lod);
            for (int64_t y = std::max(rect.minY, 0); y <= std::min(rect.maxY, size.y - 1); ++y) {
                for (int64_t x = std::max(rect.minX, 0); x <= std::min(rect.maxX, size.x - 1); ++x) {
                    const auto cx = static_cast<int32_t>(x);
                    const auto cy = static_cast<int32_t>(y);
                    SetObjectActive(GetLODTile(lod, cx, cy), cx, cy, active, lod);
                }
            }
        };
        // The old level is switched off over the last viewport, which its objects were switched on
        // for. Off must come before on: two default levels share the same tiles, and the reverse
        // order would leave them off.
        switchLevel(oldLOD, GetTerrainViewRect(oldLOD, mLastViewport), false);
        switchLevel(newLOD, GetTerrainViewRect(newLOD, newViewport), true);
    }
    mLastViewport = newViewport;
}

std::optional<Vector2Int> TerrainLayerData::CellOf(const MapObjectData& data) const
{
    if (!IsOwnTile(data)) {
        return std::nullopt;
    }
    const Vector2Int cell = FromWorldPositionToCoordinate(data.GetPosition());
    if (cell.x < 0 || cell.y < 0 || cell.x >= mCols || cell.y >= mRows) {
        return std::nullopt;
    }
    return cell;
}

void TerrainLayerData::StoreTile(MapObjectData& data, bool ownFlagOnly)
{
    const std::optional<Vector2Int> cell = CellOf(data);
    if (!cell) {
        return;
    }
    // The cast rests on IsOwnTile, which CellOf has asked, so an override may accept nothing but
    // ModelData.
    auto& tile = static_cast<ModelData&>(data);
    mTiles[static_cast<size_t>(cell->y) * static_cast<size_t>(mCols) + static_cast<size_t>(cell->x)] =
        Ptr<ModelData>(&tile);
    // A tile filed during loading stays off, and so does one without a map to take the viewport
    // from.
    const bool active = !isLoading && mMap && GetViewRect(mMap->viewport).Contains(cell->x, cell->y);
    if (ownFlagOnly) {
        tile.SetObjActive(active);
    } else {
        SetObjectActiveImpl(&tile, active);
    }
}

void TerrainLayerData::ClearAllTiles()
{
    for (Ptr<ModelData>& tile : mTiles) {
        if (tile && mMap) {
            mMap->DestroyObject(Ptr<BaseObject>(tile));
        }
        // The entries are emptied but the grid keeps its size, so lookups by cell still work and
        // find none.
        tile = nullptr;
    }
}

void TerrainLayerData::OnDestroy()
{
    MapObjectLayerData::OnDestroy();
    ClearAllTiles();
    for (TerrainLODGrid& grid : mOtherLODTiles) {
        for (const Ptr<ModelData>& block : grid.blocks) {
            if (block && mMap) {
                mMap->DestroyObject(Ptr<BaseObject>(block));
            }
        }
    }
    // Without grids IsBakedLOD is false for every level, so later lookups fall back to the tile
    // grid, which has just been emptied.
    mOtherLODTiles.clear();
}

} // namespace QEL::Map
