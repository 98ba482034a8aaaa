/*
 * Files circles and rectangles in a grid and works out which of them start or stop touching a
 * moving viewport. Register puts one shared record in mObjects, in the cell of its centre and in
 * mRegisteredSinceUpdate, which the next update that runs empties. UpdateViewport then takes
 * either Update, which tests the objects of edge cells one by one, or UpdateByDifference, which
 * decides by whole cells. Both change state through SetVisible, which stores it and either calls
 * back or lists the id. Init must come first, since without its grid registrations are refused.
 */
#include "map/layers/CullManager.h"

#include "core/log/D.h"
#include "map/core/Map.h"
#include "map/geometry/GeometricAlgorithm.h"

#include <atomic>
#include <cmath>
#include <utility>

namespace QEL::Map {
namespace {

// Shared by all managers, so ids are unique across them. Register increments before reading, so
// the first id is 1 and 0 is left to mean failure.
std::atomic<int64_t> gNextCullObjectID = 0;

/// More cells than this come only from a damaged map file.
constexpr double kMaxCells = 1 << 22;

/// A cell coordinate, kept far outside every grid for positions that are not finite or lie very far out.
int32_t ToCell(double position)
{
    constexpr double kFar = 1 << 30;
    // The negated test also catches NaN, for which every ordering comparison is false. Converting
    // it, or a double beyond the range of int32_t, would be undefined behaviour.
    if (!(position > -kFar)) {
        return -(1 << 30);
    }
    // Floor keeps positions just before the origin out of the grid: -0.5 becomes -1, where a plain
    // cast would give 0, a real column or row.
    return static_cast<int32_t>(std::floor(std::min(position, kFar)));
}

bool RectTouches(const Rect& view, float halfWidth, float halfHeight, float centerX, float centerZ)
{
    return GeometricAlgorithm::RectOverlap(view.XMin(), view.YMin(), view.XMax(), view.YMax(), centerX - halfWidth,
                                           centerZ - halfHeight, centerX + halfWidth, centerZ + halfHeight);
}

bool ObjectTouches(const CullManager::CullObject& object, const Rect& view)
{
    if (object.isCircle) {
        return GeometricAlgorithm::IsRectCircleIntersected(view.XMin(), view.YMin(), view.XMax(), view.YMax(),
                                                           object.centerX, object.centerZ, object.halfWidth);
    }
    return RectTouches(view, object.halfWidth, object.halfHeight, object.centerX, object.centerZ);
}

} // namespace

std::shared_ptr<CullManager::CullObjectPool> CullManager::CreateObjectPool(size_t capacity)
{
    return std::make_shared<CullObjectPool>(capacity, [] { return New<CullObject>(); });
}

void CullManager::Init(const Ref<Map>& map, Vector3 mapOrigin, float gridSize, float mapWidth, float mapHeight,
                       float updateDeltaDistanceThreshold, bool useRectDifference,
                       std::shared_ptr<CullObjectPool> objectPool)
{
    mMap = map;
    mMapOrigin = mapOrigin;
    mCullObjectPool = std::move(objectPool);
    mGridSize = gridSize;
    mUpdateDeltaDistanceThresholdSqr = updateDeltaDistanceThreshold * updateDeltaDistanceThreshold;
    // Rounded up so that a partly covered last cell exists: a width of 1050 with cells of 100
    // gives 11 columns. In double, a zero cell size shows up as an infinite or NaN count, which
    // the finite check rejects.
    const double columns = std::ceil(static_cast<double>(mapWidth) / gridSize);
    const double rows = std::ceil(static_cast<double>(mapHeight) / gridSize);
    const bool sized = gridSize > 0 && mapWidth > 0 && mapHeight > 0 && std::isfinite(columns) && std::isfinite(rows);
    if (sized && columns * rows > kMaxCells) {
        D::Error("a map of {0} by {1} is too large to cull in cells of {2}", mapWidth, mapHeight, gridSize);
    }
    // An unusable size leaves both counts at 0. InGrid then rejects every cell, so registrations
    // return 0 and nothing indexes the empty mGrids. A grid of 2048 by 2048 cells, 4194304 in all,
    // is still accepted.
    const bool usable = sized && columns * rows <= kMaxCells;
    mHorizontalGridCount = usable ? static_cast<int32_t>(columns) : 0;
    mVerticalGridCount = usable ? static_cast<int32_t>(rows) : 0;
    mGrids.assign(static_cast<size_t>(mHorizontalGridCount) * static_cast<size_t>(mVerticalGridCount), {});
    if (useRectDifference) {
        mRectDiffCalculator = std::make_unique<RectDifference>();
    }
}

// An index inside mGrids does not prove that the position is on the map: with 10 columns, column
// -1 of row 1 gives 9, the last cell of row 0. Register therefore tests the coordinates with
// InGrid.
int32_t CullManager::GetGridIndex(float x, float z) const
{
    int32_t column = 0;
    int32_t row = 0;
    GetGridCoord(x, z, column, row);
    return column + mHorizontalGridCount * row;
}

void CullManager::GetGridCoord(float x, float z, int32_t& column, int32_t& row) const
{
    column = ToCell((static_cast<double>(x) - mMapOrigin.x) / mGridSize);
    row = ToCell((static_cast<double>(z) - mMapOrigin.z) / mGridSize);
}

bool CullManager::InGrid(int32_t column, int32_t row) const
{
    return column >= 0 && column < mHorizontalGridCount && row >= 0 && row < mVerticalGridCount;
}

// Adds one cell on every side, because an object is filed under its centre but can reach into the
// view from a neighbouring cell. Update relies on no object extending further than one cell from
// its centre.
Rect CullManager::CalculateExpandedViewport(const Rect& viewport) const
{
    return {viewport.x - mGridSize, viewport.y - mGridSize, viewport.width + 2 * mGridSize,
            viewport.height + 2 * mGridSize};
}

int64_t CullManager::RegisterCircle(float radius, float centerX, float centerZ, VisibilityChangeCallback callback,
                                    Ptr<Object> customParam, bool& isVisible)
{
    return Register(radius, radius, centerX, centerZ, true, std::move(callback), std::move(customParam), isVisible);
}

int64_t CullManager::RegisterRectangle(float halfWidth, float halfHeight, float centerX, float centerZ,
                                       VisibilityChangeCallback callback, Ptr<Object> customParam, bool& isVisible)
{
    return Register(halfWidth, halfHeight, centerX, centerZ, false, std::move(callback), std::move(customParam),
                    isVisible);
}

int64_t CullManager::RegisterRectangleWithState(float halfWidth, float halfHeight, float centerX, float centerZ,
                                                VisibilityChangeCallback callback, Ptr<Object> customParam,
                                                bool visible)
{
    bool isVisible = false;
    return Register(halfWidth, halfHeight, centerX, centerZ, false, std::move(callback), std::move(customParam),
                    isVisible, visible);
}

int64_t CullManager::Register(float halfWidth, float halfHeight, float centerX, float centerZ, bool isCircle,
                              VisibilityChangeCallback callback, Ptr<Object> customParam, bool& isVisible,
                              std::optional<bool> state)
{
    int32_t column = 0;
    int32_t row = 0;
    GetGridCoord(centerX, centerZ, column, row);
    if (!InGrid(column, row)) {
        D::Error("invalid coordinate {0}_{1}", centerX, centerZ);
        isVisible = false;
        return 0;
    }
    // A given state wins over the viewport test, even where the two disagree; the next update that
    // runs then corrects it and reports the change.
    if (state) {
        isVisible = *state;
    } else {
        isVisible = isCircle ? IsCircleVisible(halfWidth, centerX, centerZ)
                             : IsRectVisible(halfWidth, halfHeight, centerX, centerZ);
    }
    // A pooled record may still hold values from an earlier use, so every field is set again here.
    Ptr<CullObject> object = mCullObjectPool ? mCullObjectPool->Require() : New<CullObject>();
    object->halfWidth = halfWidth;
    object->halfHeight = halfHeight;
    object->centerX = centerX;
    object->centerZ = centerZ;
    object->customParam = std::move(customParam);
    object->visibilityChangeCallback = std::move(callback);
    object->isCircle = isCircle;
    object->visible = isVisible;
    object->id = ++gNextCullObjectID;
    object->registered = true;
    mObjects.emplace(object->id, object);
    mGrids[static_cast<size_t>(column + mHorizontalGridCount * row)].objects.push_back(object);
    // Its state comes from the map's view of now, which the next update may not visit.
    mRegisteredSinceUpdate.push_back(object);
    return object->id;
}

bool CullManager::UnregisterCullObject(int64_t id)
{
    const auto found = mObjects.find(id);
    if (id == 0 || found == mObjects.end()) {
        return false;
    }
    Ptr<CullObject> object = found->second;
    mObjects.erase(found);
    const int32_t index = GetGridIndex(object->centerX, object->centerZ);
    if (index >= 0 && static_cast<size_t>(index) < mGrids.size()) {
        std::erase(mGrids[static_cast<size_t>(index)].objects, object);
    }
    object->visible = false;
    object->registered = false;
    object->customParam = nullptr;
    object->visibilityChangeCallback = nullptr;
    if (mCullObjectPool) {
        mCullObjectPool->Release(std::move(object));
    }
    return true;
}

bool CullManager::IsCircleVisible(float radius, float centerX, float centerZ) const
{
    if (!mMap) {
        return false;
    }
    const Rect& view = mMap->originalViewport;
    return GeometricAlgorithm::IsRectCircleIntersected(view.XMin(), view.YMin(), view.XMax(), view.YMax(), centerX,
                                                       centerZ, radius);
}

bool CullManager::IsRectVisible(float halfWidth, float halfHeight, float centerX, float centerZ) const
{
    return mMap && RectTouches(mMap->originalViewport, halfWidth, halfHeight, centerX, centerZ);
}

void CullManager::UpdateViewport(const Rect& newViewport)
{
    if (mObjects.empty()) {
        return;
    }
    if (mRectDiffCalculator) {
        UpdateByDifference(newViewport);
        return;
    }
    Update(newViewport, {});
}

void CullManager::UpdateViewportInOtherThread(const Rect& newViewport, std::vector<int64_t>& becomeVisibleObjectIDs,
                                              std::vector<int64_t>& becomeInvisibleObjectIDs)
{
    if (mObjects.empty()) {
        return;
    }
    // This is the per-object comparison even when Init set up the difference calculator. The lists
    // are appended to, not cleared. Records take their new state at once, so a later update does
    // not report these ids again if NotifyVisibilityChange is never called for them.
    Update(newViewport, {&becomeVisibleObjectIDs, &becomeInvisibleObjectIDs});
}

void CullManager::NotifyVisibilityChange(const std::vector<int64_t>* objectIDs, bool visible)
{
    if (!objectIDs) {
        return;
    }
    for (const int64_t id : *objectIDs) {
        const auto found = mObjects.find(id);
        if (found == mObjects.end()) {
            continue;
        }
        const Ptr<CullObject> object = found->second;
        if (object->visibilityChangeCallback) {
            object->visibilityChangeCallback(id, object->customParam, visible);
        }
    }
}

void CullManager::OnDestroy()
{
    // No callback runs here. With the counts at 0, a late registration is refused by InGrid
    // instead of indexing the emptied mGrids.
    mRegisteredSinceUpdate.clear();
    mGrids.clear();
    mObjects.clear();
    mHorizontalGridCount = 0;
    mVerticalGridCount = 0;
}

bool CullManager::NeedUpdateViewport(const Rect& viewport) const
{
    // A move of the centre or a change of size is enough. With a threshold of 5, stored as 25, a
    // move of (3, 4) gives 25 and updates, while (3, 3) gives 18 and does not. mLastUpdateViewport
    // changes only when an update runs, so small moves in one direction add up.
    const Vector2 move = viewport.Center() - mLastUpdateViewport.Center();
    const Vector2 resize = viewport.Size() - mLastUpdateViewport.Size();
    return move.SqrMagnitude() >= mUpdateDeltaDistanceThresholdSqr ||
           resize.SqrMagnitude() >= mUpdateDeltaDistanceThresholdSqr;
}

RectI CullManager::CellRange(const Rect& rect) const
{
    RectI range;
    GetGridCoord(rect.XMin(), rect.YMin(), range.xMin, range.yMin);
    GetGridCoord(rect.XMax(), rect.YMax(), range.xMax, range.yMax);
    return range;
}

void CullManager::Update(const Rect& newViewport, const Changes& changes)
{
    const Rect expanded = CalculateExpandedViewport(newViewport);
    if (!NeedUpdateViewport(expanded)) {
        return;
    }
    // With cells of 10 and a view from x 25 to 65, v covers columns 2 to 6 and e, from 15 to 75,
    // covers 1 to 7. Columns 3 to 5 lie wholly in the view; 1, 2, 6 and 7 need a test per object.
    const RectI e = CellRange(expanded);
    const RectI v = CellRange(newViewport);
    const RectI l = CellRange(mLastUpdateViewport);
    const auto inRange = [](const RectI& r, int32_t x, int32_t y) {
        return x >= r.xMin && x <= r.xMax && y >= r.yMin && y <= r.yMax;
    };
    for (int32_t y = std::max(l.yMin, 0); y <= std::min(l.yMax, mVerticalGridCount - 1); ++y) {
        for (int32_t x = std::max(l.xMin, 0); x <= std::min(l.xMax, mHorizontalGridCount - 1); ++x) {
            if (!inRange(e, x, y)) {
                CullGrid& grid = mGrids[static_cast<size_t>(x + y * mHorizontalGridCount)];
                grid.isFullyVisible = false;
                SetObjectVisibility(grid, false, changes);
            }
        }
    }
    for (int32_t y = std::max(e.yMin, 0); y <= std::min(e.yMax, mVerticalGridCount - 1); ++y) {
        for (int32_t x = std::max(e.xMin, 0); x <= std::min(e.xMax, mHorizontalGridCount - 1); ++x) {
            CullGrid& grid = mGrids[static_cast<size_t>(x + y * mHorizontalGridCount)];
            // The strict comparisons leave out the first and last cells of the view, which it may
            // cover only in part. A cell already marked is skipped, so its objects are not walked
            // again while it stays inside.
            if (v.xMin < x && x < v.xMax && v.yMin < y && y < v.yMax) {
                if (!grid.isFullyVisible) {
                    grid.isFullyVisible = true;
                    SetObjectVisibility(grid, true, changes);
                }
            } else {
                // The mark must be cleared here: the test below may switch single objects off, and
                // a mark left standing would keep the cell from being switched on whole once it is
                // inside again.
                grid.isFullyVisible = false;
                CheckVisibility(grid, newViewport, changes);
            }
        }
    }
    // An object registered since the last update may lie in a cell that this one left alone: one outside the last
    // view and the margin, or one that was already switched on whole.
    for (const Ptr<CullObject>& object : std::exchange(mRegisteredSinceUpdate, {})) {
        // mRegisteredSinceUpdate was emptied before the walk, so an object that a callback
        // registers waits for the next update and does not disturb this iteration.
        if (!object->registered) {
            continue;
        }
        // Objects in edge cells match neither case below, as CheckVisibility has just tested them.
        int32_t x = 0;
        int32_t y = 0;
        GetGridCoord(object->centerX, object->centerZ, x, y);
        if (!inRange(e, x, y) && object->visible) {
            SetVisible(*object, false, changes);
        } else if (v.xMin < x && x < v.xMax && v.yMin < y && y < v.yMax && !object->visible) {
            SetVisible(*object, true, changes);
        }
    }
    // The expanded view is kept, because the next call compares expanded with expanded.
    mLastUpdateViewport = expanded;
}

void CullManager::UpdateByDifference(const Rect& newViewport)
{
    // This path judges an object by the cell of its centre alone and ignores its size, the
    // one-cell margin and the distance threshold.
    const RectI oldRect = CellRange(mLastUpdateViewport);
    const RectI newRect = CellRange(newViewport);
    mRectDiffCalculator->Calculate(oldRect, newRect, mVisibleRects, mInvisibleRects);
    const auto apply = [&](const std::vector<RectInt>& pieces, bool visible) {
        for (const RectInt& piece : pieces) {
            // Both ends are inclusive, like those of CellRange: a piece with x 4 and width 2
            // covers columns 4, 5 and 6.
            for (int32_t y = piece.y; y <= piece.y + piece.height; ++y) {
                for (int32_t x = piece.x; x <= piece.x + piece.width; ++x) {
                    if (InGrid(x, y)) {
                        SetObjectVisibility(mGrids[static_cast<size_t>(x + y * mHorizontalGridCount)], visible, {});
                    }
                }
            }
        }
    };
    apply(mVisibleRects, true);
    apply(mInvisibleRects, false);
    for (const Ptr<CullObject>& object : std::exchange(mRegisteredSinceUpdate, {})) {
        int32_t x = 0;
        int32_t y = 0;
        GetGridCoord(object->centerX, object->centerZ, x, y);
        // An initial state comes from the owner or from a test of the object's extent, so it is
        // brought in line with the cell rule here.
        const bool visible = x >= newRect.xMin && x <= newRect.xMax && y >= newRect.yMin && y <= newRect.yMax;
        if (object->registered && object->visible != visible) {
            SetVisible(*object, visible, {});
        }
    }
    mLastUpdateViewport = newViewport;
}

void CullManager::SetVisible(CullObject& object, bool visible, const Changes& changes)
{
    object.visible = visible;
    // Both list pointers are set together or not at all, so testing one is enough. In list mode no
    // callback runs, which keeps the owners' code off the worker thread.
    if (changes.becomeVisible) {
        (visible ? changes.becomeVisible : changes.becomeInvisible)->push_back(object.id);
    } else if (object.visibilityChangeCallback) {
        object.visibilityChangeCallback(object.id, object.customParam, visible);
    }
}

void CullManager::SetObjectVisibility(CullGrid& grid, bool visible, const Changes& changes)
{
    // A callback may unregister objects of this cell.
    const std::vector<Ptr<CullObject>> objects = grid.objects;
    for (const Ptr<CullObject>& object : objects) {
        if (object->visible != visible && object->registered) {
            SetVisible(*object, visible, changes);
        }
    }
}

void CullManager::CheckVisibility(CullGrid& grid, const Rect& viewport, const Changes& changes)
{
    const std::vector<Ptr<CullObject>> objects = grid.objects;
    for (const Ptr<CullObject>& object : objects) {
        const bool visible = ObjectTouches(*object, viewport);
        if (object->visible != visible && object->registered) {
            SetVisible(*object, visible, changes);
        }
    }
}

} // namespace QEL::Map
