/*
 * Keeps the state of the fog and decides what of it is shown. A tile's number in mTileTypes is 0
 * when open, 1 to 15 for the quarters still closed, or the id of a closed rectangle in mRectFogs.
 * PopTiles opens the four quarters around a corner, cuts the rectangles it hits and merges the
 * pieces again, while clearing the same quarters in a mask. UpdateViewport follows zoom and view:
 * level 0 shows tiles and rectangles within the last viewport, other levels hide them and send the
 * mask. The view hears of changes through mCallbacks.
 */
#include "map/layers/SplitFogLayerData.h"

#include "base/math/Scalar.h"
#include "base/text/Format.h"
#include "map/core/Map.h"

#include <algorithm>
#include <cmath>

namespace QEL::Map {

// ---- FogRect

void FogRect::Subtract(const FogRect& f, std::vector<Ptr<FogRect>>& results) const
{
    // The strips below and above take the full width, the pieces left and right just f's height,
    // so the results do not overlap. Taking (4, 4, 6, 6) out of (0, 0, 10, 10) leaves (0, 0, 10,
    // 4), (0, 6, 10, 10), (0, 4, 4, 6) and (6, 4, 10, 6). f has to lie inside this rectangle; the
    // pieces carry id 0 until SplitRecordedRects numbers them.
    if (f.minY > minY) {
        results.push_back(New<FogRect>(minX, minY, maxX, f.minY, 0));
    }
    if (maxY > f.maxY) {
        results.push_back(New<FogRect>(minX, f.maxY, maxX, maxY, 0));
    }
    if (f.minX > minX) {
        results.push_back(New<FogRect>(minX, f.minY, f.minX, f.maxY, 0));
    }
    if (maxX > f.maxX) {
        results.push_back(New<FogRect>(f.maxX, f.minY, maxX, f.maxY, 0));
    }
}

bool FogRect::Intersect(float otherMinX, float otherMinY, float otherMaxX, float otherMaxY) const
{
    // Borders that merely touch count as an intersection.
    return !(maxX < otherMinX || maxY < otherMinY || minX > otherMaxX || minY > otherMaxY);
}

void FogRect::Add(const FogRect& f)
{
    minX = std::min(minX, f.minX);
    minY = std::min(minY, f.minY);
    maxX = std::max(maxX, f.maxX);
    maxY = std::max(maxY, f.maxY);
}

std::string FogRect::ToString() const
{
    return Format("{0}, {1}, {2}, {3}", minX, minY, maxX, maxY);
}

// ---- SplitFogLayerData

SplitFogLayerData::SplitFogLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> lodConfig,
                                     const Ref<Map>& map, std::vector<int32_t> bindingIDs,
                                     const std::vector<int32_t>& tileTypes, std::vector<std::string> tilePrefabPaths,
                                     float fogHeight, std::string fogLOD1PrefabPath, std::string selectionMaterialPath,
                                     std::string fogMaskTexPropertyName)
    : MapLayerData(header, std::move(lodConfig), map, std::move(bindingIDs)),
      mFogHeight(fogHeight),
      mTilePrefabPaths(std::move(tilePrefabPaths)),
      mSelectionMaterialPath(std::move(selectionMaterialPath)),
      mFogMaskTexPropertyName(std::move(fogMaskTexPropertyName)),
      mFogLOD1PrefabPath(std::move(fogLOD1PrefabPath))
{
    const auto tiles = static_cast<size_t>(mRows) * static_cast<size_t>(mCols);
    const bool editor = map && map->isEditorMode();
    if (editor) {
        mTileTypes.assign(tiles, 0);
        // A list shorter than the grid leaves the remaining tiles open, at 0.
        std::copy_n(tileTypes.begin(), std::min(tiles, tileTypes.size()), mTileTypes.begin());
        mLastViewport = map->originalViewport;
    } else {
        // The whole map starts as one closed rectangle, which opening splits.
        mTileTypes.assign(tiles, kFirstRectID);
        const Ptr<FogRect> whole =
            New<FogRect>(mLayerOrigin.x, mLayerOrigin.z, mLayerOrigin.x + static_cast<float>(mCols) * mTileWidth,
                         mLayerOrigin.z + static_cast<float>(mRows) * mTileHeight, kFirstRectID);
        mRectFogs.emplace(kFirstRectID, whole);
        // Pieces take their ids from this counter, which only rises, so the id of a removed
        // rectangle does not come back.
        mNextMeshID = kFirstRectID + 1;
        // Nothing lies inside it until the first viewport arrives.
        mLastViewport = Rect(-10000, -10000, 0, 0);
    }
    // PushTile and PopTile do nothing while this list is empty, so it gets 16 blank entries.
    if (mTilePrefabPaths.empty()) {
        mTilePrefabPaths.resize(16);
    }
    // Four pixels for a tile, one for each quarter, white while closed: a grid of 3 x 2 tiles has
    // a mask 6 wide and 4 high.
    mMaskPixels.assign(tiles * 4, Color32(255, 255, 255, 255));
    mVisibleRects.reserve(9);
    mInvisibleRects.reserve(9);
}

// The -1 outside the grid lets callers skip such tiles with the same test as open ones, and
// matches no rectangle's id.
int32_t SplitFogLayerData::GetTileType(int32_t x, int32_t y) const
{
    return IsInGrid(x, y) ? mTileTypes[static_cast<size_t>(x + y * mCols)] : -1;
}

std::string SplitFogLayerData::GetAssetPath(int32_t tileType) const
{
    return IsGridTile(tileType) && static_cast<size_t>(tileType) < mTilePrefabPaths.size()
               ? mTilePrefabPaths[static_cast<size_t>(tileType)]
               : std::string();
}

// Finds the mask pixel of the quarter that touches the picked corner; i is the tile's place in the
// order of PickTiles. Around the corner shared by tiles (3, 2) and (4, 3) the four pixels are (7,
// 5), (8, 5), (7, 6) and (8, 6), one block of two by two.
void SplitFogLayerData::GetPixelCoord(int32_t x, int32_t y, int32_t i, int32_t& px, int32_t& py) const
{
    switch (i) {
    case 0:
        px = 2 * x + 1;
        py = 2 * y + 1;
        break;
    case 1:
        px = 2 * x;
        py = 2 * y + 1;
        break;
    case 2:
        px = 2 * x + 1;
        py = 2 * y;
        break;
    case 3:
        px = 2 * x;
        py = 2 * y;
        break;
    default:
        px = 0;
        py = 0;
        break;
    }
}

void SplitFogLayerData::ClearPixel(int32_t px, int32_t py)
{
    if (px < 0 || py < 0 || px >= 2 * mCols || py >= 2 * mRows) {
        return;
    }
    // Pixels lie row by row, 2 * mCols to a row: with 3 columns, pixel (1, 2) has index 1 + 2 * 6
    // = 13. The flag puts off sending until UpdateMask, so many openings cost one update.
    mMaskPixels[static_cast<size_t>(px + py * 2 * mCols)] = Color32(0, 0, 0, 0);
    mMaskDirty = true;
}

void SplitFogLayerData::UpdateMask()
{
    if (!mMaskDirty) {
        return;
    }
    mMaskDirty = false;
    if (mCallbacks.updateMask) {
        mCallbacks.updateMask(mMaskPixels);
    }
}

// The result is in tiles and not cut to the grid, which callers do themselves. Its maximum is the
// last tile in view, not one past it.
Rect2D SplitFogLayerData::GetViewRect(const Rect& viewport) const
{
    const Vector2Int min = FromWorldPositionToCoordinate({viewport.XMin(), 0, viewport.YMin()});
    const Vector2Int max = FromWorldPositionToCoordinate({viewport.XMax(), 0, viewport.YMax()});
    return {min.x, min.y, max.x, max.y};
}

Ptr<FogRect> SplitFogLayerData::GetRectFog(int32_t id) const
{
    const auto found = mRectFogs.find(id);
    return found == mRectFogs.end() ? nullptr : found->second;
}

// ---- Adding and opening fog

void SplitFogLayerData::PushTile(int32_t x, int32_t y, int32_t tileType, bool setAbsoluteValue)
{
    // Tiles outside the grid and types without fog are ignored.
    if (!IsInGrid(x, y) || mTilePrefabPaths.empty() || tileType <= 0) {
        return;
    }
    int32_t& value = mTileTypes[static_cast<size_t>(x + y * mCols)];
    const int32_t oldValue = value;
    // An open tile takes the new type as it is. 15 is closed already and a greater number is a
    // rectangle's id, whose bits mean nothing, so neither is combined with the new one.
    if (value == 0 || setAbsoluteValue) {
        value = tileType;
    } else if (value <= 14) {
        value |= tileType;
    }
    // Reported even when the value stayed the same; the editor's loading relies on that to make
    // the view's tiles.
    if (mCallbacks.tileDataChange) {
        mCallbacks.tileDataChange(x, y, oldValue, true);
    }
}

void SplitFogLayerData::DoPopTile(int32_t& value, int32_t bit) const
{
    // A rectangle's id stands for a fully closed tile, so it first becomes 15; taking bit 8 away
    // then leaves 7.
    if (value > 15) {
        value = 15;
    }
    value &= ~bit;
}

void SplitFogLayerData::PopTile(int32_t x, int32_t y, int32_t bit)
{
    if (!IsInGrid(x, y) || mTilePrefabPaths.empty()) {
        return;
    }
    int32_t& value = mTileTypes[static_cast<size_t>(x + y * mCols)];
    if (value == 0) {
        return;
    }
    const int32_t oldValue = value;
    DoPopTile(value, bit);
    if (mCallbacks.tileDataChange) {
        // The last argument tells the view whether the tile lies in the last viewport; the number
        // alone changes for tiles out of sight too.
        mCallbacks.tileDataChange(x, y, oldValue, GetViewRect(mLastViewport).Contains(x, y));
    }
}

// Picks the tiles around the tile corner nearest to the position, in the order bottom left, bottom
// right, top left, top right. With tiles of 10 and the origin at zero, x 32 and z 47 lie in tile
// (3, 4), to the left and in the upper half, so tiles (2, 4), (3, 4), (2, 5) and (3, 5) are
// picked. Some may lie outside the grid. The next call overwrites the array that the returned
// reference shows.
const std::array<Vector2Int, 4>& SplitFogLayerData::PickTiles(Vector3 worldPos)
{
    const Vector2Int tile = FromWorldPositionToCoordinate(worldPos);
    const Vector3 corner = FromCoordinateToWorldPosition(tile.x, tile.y);
    const bool left = (worldPos.x - corner.x) / mTileWidth <= 0.5f;
    const bool bottom = (worldPos.z - corner.z) / mTileHeight <= 0.5f;
    const int32_t x0 = left ? tile.x - 1 : tile.x;
    const int32_t y0 = bottom ? tile.y - 1 : tile.y;
    mPickedTiles = {Vector2Int(x0, y0), Vector2Int(x0 + 1, y0), Vector2Int(x0, y0 + 1), Vector2Int(x0 + 1, y0 + 1)};
    return mPickedTiles;
}

void SplitFogLayerData::PopTiles(Vector3 worldPos)
{
    PickTiles(worldPos);
    for (int32_t i = 0; i < 4; ++i) {
        const Vector2Int tile = mPickedTiles[static_cast<size_t>(i)];
        const int32_t type = GetTileType(tile.x, tile.y);
        // Skips open tiles and, by their -1, those outside the grid.
        if (type <= 0) {
            continue;
        }
        // Has to come before PopTile, which overwrites the rectangle's id with the bits of a
        // single tile.
        if (type >= kFirstRectID) {
            RecordSplitRect(type, tile.x, tile.y);
        }
        PopTile(tile.x, tile.y, mTileIndex[static_cast<size_t>(i)]);
        int32_t px = 0;
        int32_t py = 0;
        GetPixelCoord(tile.x, tile.y, i, px, py);
        ClearPixel(px, py);
    }
    // Cutting waits until the four tiles are through, so a rectangle hit by several of them is cut
    // once.
    SplitRecordedRects();
}

void SplitFogLayerData::InitSplit(const std::vector<int32_t>& tiles)
{
    for (int32_t y = 0; y < mRows; ++y) {
        for (int32_t x = 0; x < mCols; ++x) {
            // The test below compares as unsigned, so a negative tile becomes a huge number and is
            // passed over like 8 and above.
            const auto index = static_cast<size_t>(x + y * mCols);
            // 0 to 7 leave the bottom-left quarter open, so the four quarters around that corner open.
            if (index < tiles.size() && static_cast<uint32_t>(tiles[index]) <= 7) {
                // The position is the tile's own bottom-left corner, at fraction 0 on both axes,
                // so PickTiles takes this tile as the top right one of the four.
                PopTiles(mLayerOrigin +
                         Vector3(static_cast<float>(x) * mTileWidth, 0, static_cast<float>(y) * mTileHeight));
            }
        }
    }
}

// ---- Splitting and merging the closed rectangles

void SplitFogLayerData::RecordSplitRect(int32_t id, int32_t x, int32_t y)
{
    // The box made here carries the id of the rectangle to be cut, not one of its own.
    const float minX = mLayerOrigin.x + static_cast<float>(x) * mTileWidth;
    const float minY = mLayerOrigin.z + static_cast<float>(y) * mTileHeight;
    const Ptr<FogRect> tile = New<FogRect>(minX, minY, mLayerOrigin.x + static_cast<float>(x + 1) * mTileWidth,
                                           mLayerOrigin.z + static_cast<float>(y + 1) * mTileHeight, id);
    for (const Ptr<FogRect>& recorded : mRecordedRects) {
        if (recorded->id == id) {
            // The box of the picked tiles takes in no foreign tile: a rectangle's tiles fill it,
            // so two tiles at opposite corners imply the other two.
            recorded->Add(*tile);
            return;
        }
    }
    mRecordedRects.push_back(tile);
}

void SplitFogLayerData::SplitRecordedRects()
{
    for (const Ptr<FogRect>& recorded : mRecordedRects) {
        const Ptr<FogRect> fog = GetRectFog(recorded->id);
        if (!fog) {
            continue;
        }
        fog->Subtract(*recorded, mSubtractResults);
        for (const Ptr<FogRect>& piece : mSubtractResults) {
            piece->id = mNextMeshID++;
            mCreatedRects.push_back(piece);
        }
        // Subtract appends to the list, so the pieces of this rectangle must be gone before the
        // next one is cut.
        mSubtractResults.clear();
        OnRemoveRect(fog);
    }
    // Merging starts when the cutting is done and the old rectangles are out of mRectFogs. A piece
    // whose turn is yet to come is not registered, so its neighbours do not find it; it joins them
    // in its own turn.
    for (const Ptr<FogRect>& created : mCreatedRects) {
        if (!created->isMerged) {
            MergeRect(created);
        }
    }
    mCreatedRects.clear();
    mRecordedRects.clear();
}

RectI SplitFogLayerData::TileRange(const FogRect& r) const
{
    // Rectangles lie on tile borders, so rounding only takes away the error of the floats.
    const auto minX = static_cast<int32_t>(std::lround((r.minX - mLayerOrigin.x) / mTileWidth));
    const auto minY = static_cast<int32_t>(std::lround((r.minY - mLayerOrigin.z) / mTileHeight));
    const auto columns = static_cast<int32_t>(std::lround(r.width() / mTileWidth));
    const auto rows = static_cast<int32_t>(std::lround(r.height() / mTileHeight));
    RectI range;
    // Both ends are inclusive, hence the - 1: with tiles of 10 and the origin at zero, a rectangle
    // from x 20 to 50 starts at column 2, has 3 columns and ends at column 4.
    range.Set(minX, minY, minX + columns - 1, minY + rows - 1);
    return range;
}

// Writes the id into the tiles that r covers, cut to the grid. Lookups go from a tile through this
// id to the rectangle, so it has to run whenever a rectangle is created or grows.
void SplitFogLayerData::AssignRectTileTypes(const FogRect& r)
{
    const RectI range = TileRange(r);
    for (int32_t y = std::max(range.yMin, 0); y <= std::min(range.yMax, mRows - 1); ++y) {
        for (int32_t x = std::max(range.xMin, 0); x <= std::min(range.xMax, mCols - 1); ++x) {
            mTileTypes[static_cast<size_t>(x + y * mCols)] = r.id;
        }
    }
}

void SplitFogLayerData::MergeRect(const Ptr<FogRect>& r)
{
    // Rectangles of one width that stand on each other at the same x become one, downward first.
    while (true) {
        // Taken anew in each pass, since r has grown: from row 5, after taking in rows 3 and 4,
        // the search goes on below row 3.
        const RectI range = TileRange(*r);
        if (range.yMin <= 0) {
            break;
        }
        // One tile is enough to find the neighbour, as a rectangle that fits must span the same
        // columns.
        const Ptr<FogRect> below = GetRectFog(GetTileType(range.xMin, range.yMin - 1));
        if (!below || below->id < kFirstRectID || !Approximately(below->width(), r->width()) ||
            !Approximately(below->maxY, r->minY) || !Approximately(below->minX, r->minX)) {
            break;
        }
        r->Add(*below);
        // The absorbed tiles get r's id before their old rectangle is dropped, so they do not keep
        // an id that leads nowhere.
        AssignRectTileTypes(*r);
        below->isMerged = true;
        OnRemoveRect(below);
    }
    while (true) {
        const RectI range = TileRange(*r);
        if (range.yMax + 1 >= mRows) {
            break;
        }
        const Ptr<FogRect> above = GetRectFog(GetTileType(range.xMax, range.yMax + 1));
        if (!above || above->id < kFirstRectID || !Approximately(above->width(), r->width()) ||
            !Approximately(above->minY, r->maxY) || !Approximately(above->minX, r->minX)) {
            break;
        }
        r->Add(*above);
        AssignRectTileTypes(*r);
        above->isMerged = true;
        OnRemoveRect(above);
    }
    // r is registered at its final size, so the view is told of one merged rectangle and not of
    // its stages.
    OnCreateRect(r);
}

bool SplitFogLayerData::IntersectsLastViewport(const FogRect& r) const
{
    return r.Intersect(mLastViewport.XMin(), mLastViewport.YMin(), mLastViewport.XMax(), mLastViewport.YMax());
}

void SplitFogLayerData::OnCreateRect(const Ptr<FogRect>& r)
{
    AssignRectTileTypes(*r);
    mRectFogs[r->id] = r;
    // At other levels, or out of view, the rectangle is just recorded; SetObjectVisibility brings
    // it in when it comes into sight.
    if (mCurrentLOD == 0 && IntersectsLastViewport(*r)) {
        r->isIntersectedWithViewport = true;
        mVisibleRectFogs.push_back(r);
        if (mCallbacks.createRect) {
            mCallbacks.createRect(*r);
        }
    }
}

void SplitFogLayerData::OnRemoveRect(const Ptr<FogRect>& r)
{
    if (mCallbacks.removeRect) {
        mCallbacks.removeRect(*r);
    }
    // r must be a pointer that the caller holds, not the entry of this map: the erase destroys
    // that entry, and r is still read below.
    mRectFogs.erase(r->id);
    const auto visible = std::find_if(mVisibleRectFogs.begin(), mVisibleRectFogs.end(),
                                      [&](const Ptr<FogRect>& entry) { return entry->id == r->id; });
    if (visible != mVisibleRectFogs.end()) {
        mVisibleRectFogs.erase(visible);
    }
}

// ---- The view and the detail level

bool SplitFogLayerData::UpdateViewport(const Rect& viewport, float zoom)
{
    bool lodChanged = false;
    if (!Approximately(zoom, mLastZoom)) {
        mLastZoom = zoom;
        lodChanged = SetZoom(zoom);
    }
    // A new level is shown even while the view stands still: otherwise the fog kept the old level's tiles until the
    // view moved.
    if (lodChanged) {
        UpdateLOD();
    }
    // Comes after UpdateLOD, which works on the old viewport; this step then applies the
    // difference to the new one.
    if (!(viewport == mLastViewport)) {
        UpdateLOD0Content(viewport);
    }
    return lodChanged;
}

void SplitFogLayerData::UpdateLOD()
{
    mIsSwitchingLOD = true;
    const Rect2D view = GetViewRect(mLastViewport);
    const auto forEachCell = [&](bool visible) {
        // The view may reach past the grid, so the loops are cut to its tiles.
        for (int32_t y = std::max(view.minY, 0); y <= std::min(view.maxY, mRows - 1); ++y) {
            for (int32_t x = std::max(view.minX, 0); x <= std::min(view.maxX, mCols - 1); ++x) {
                SetObjectVisibility(x, y, visible);
            }
        }
    };
    if (mCurrentLOD == 0) {
        forEachCell(true);
    } else {
        // Quarters opened at level 0 have only marked the mask as changed; it is sent here, on the
        // way to a level that is not 0.
        UpdateMask();
        // Runs backwards because RemoveVisibleFog erases the entry, which would shift those after
        // it. The same holds for the loop in UpdateLOD0Content.
        for (size_t i = mVisibleRectFogs.size(); i > 0; --i) {
            RemoveVisibleFog(i - 1);
        }
        forEachCell(false);
    }
    if (mCallbacks.lodChange) {
        mCallbacks.lodChange();
    }
    mIsSwitchingLOD = false;
}

void SplitFogLayerData::UpdateLOD0Content(const Rect& viewport)
{
    // Returning here also leaves mLastViewport alone, so it keeps naming the area whose tiles were
    // last shown. When level 0 comes back, UpdateLOD shows that area again and the difference to
    // the current view is worked out from it.
    if (mCurrentLOD != 0) {
        return;
    }
    for (size_t i = mVisibleRectFogs.size(); i > 0; --i) {
        if (!mVisibleRectFogs[i - 1]->Intersect(viewport.XMin(), viewport.YMin(), viewport.XMax(), viewport.YMax())) {
            RemoveVisibleFog(i - 1);
        }
    }
    const Rect2D oldRect = GetViewRect(mLastViewport);
    const Rect2D newRect = GetViewRect(viewport);
    mOldRect.Set(oldRect.minX, oldRect.minY, oldRect.maxX, oldRect.maxY);
    mNewRect.Set(newRect.minX, newRect.minY, newRect.maxX, newRect.maxY);
    // Compares the two views so that just the tiles that came in or went out are touched, not the
    // whole view.
    mRectDiffCalculator.Calculate(mOldRect, mNewRect, mVisibleRects, mInvisibleRects);
    const auto forEachCell = [&](const std::vector<RectInt>& pieces, bool visible) {
        for (const RectInt& piece : pieces) {
            // The sum of start and size is itself the last row or column: a piece with x 2 and
            // width 3 covers columns 2 to 5.
            for (int32_t y = std::max(piece.y, 0); y <= std::min(piece.y + piece.height, mRows - 1); ++y) {
                for (int32_t x = std::max(piece.x, 0); x <= std::min(piece.x + piece.width, mCols - 1); ++x) {
                    SetObjectVisibility(x, y, visible);
                }
            }
        }
    };
    forEachCell(mVisibleRects, true);
    forEachCell(mInvisibleRects, false);
    // Saved at the end, because the difference above needs the old viewport.
    mLastViewport = viewport;
}

void SplitFogLayerData::SetObjectVisibility(int32_t x, int32_t y, bool visible)
{
    const int32_t type = GetTileType(x, y);
    if (type < 1) {
        return;
    }
    if (IsGridTile(type)) {
        if (mCallbacks.tileVisibilityChange) {
            mCallbacks.tileVisibilityChange(x, y, visible);
        }
        return;
    }
    // Rectangles leave the view only by the viewport test.
    if (visible) {
        const Ptr<FogRect> rect = GetRectFog(type);
        // The tiles of a rectangle share its id, so many of them lead here; the flag lets the
        // first add it and the rest pass.
        if (rect && !rect->isIntersectedWithViewport) {
            AddVisibleFog(rect);
        }
    }
}

void SplitFogLayerData::AddVisibleFog(const Ptr<FogRect>& rect)
{
    if (mCurrentLOD != 0) {
        return;
    }
    rect->isIntersectedWithViewport = true;
    mVisibleRectFogs.push_back(rect);
    if (mCallbacks.fogVisibilityChange) {
        mCallbacks.fogVisibilityChange(*rect, true);
    }
}

void SplitFogLayerData::RemoveVisibleFog(size_t i)
{
    // A copy of the pointer, as the entry is erased below. The rectangle itself stays in mRectFogs
    // and can be shown again.
    const Ptr<FogRect> rect = mVisibleRectFogs.at(i);
    if (mCallbacks.fogVisibilityChange) {
        mCallbacks.fogVisibilityChange(*rect, false);
    }
    rect->isIntersectedWithViewport = false;
    mVisibleRectFogs.erase(mVisibleRectFogs.begin() + static_cast<std::ptrdiff_t>(i));
}

} // namespace QEL::Map
