#pragma once

#include "base/containers/OrderedMap.h"
#include "core/log/D.h"
#include "map/geometry/DynamicGridObject.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace QEL::Map {

/// A cell of a dynamic grid: the objects filed in it.
template <class T>
class DynamicGridNode
{
public:
    void AddObject(T* obj)
    {
        obj->index = static_cast<int>(mObjects.size());
        mObjects.push_back(obj);
    }
    /// In constant time: the last object takes the removed one's place.
    void RemoveObject(T* obj)
    {
        const auto at = static_cast<size_t>(obj->index);
        if (obj->index < 0 || at >= mObjects.size() || mObjects[at] != obj) {
            return;
        }
        mObjects[at] = mObjects.back();
        mObjects[at]->index = obj->index;
        obj->index = -1;
        mObjects.pop_back();
    }
    bool OverlapCircle(Vector2 center, float radius) const
    {
        for (const T* obj : mObjects) {
            if (obj->OverlapCircle(center, radius)) {
                return true;
            }
        }
        return false;
    }
    /// 0 when no object holds the point.
    int GetHitObjectID(float x, float z) const
    {
        for (const T* obj : mObjects) {
            if (obj->Contains(x, z)) {
                return obj->GetEntityID();
            }
        }
        return 0;
    }
    const std::vector<T*>& objects() const { return mObjects; }

private:
    std::vector<T*> mObjects;
};

/// A uniform grid over a rectangle of the ground that files movable objects by the cell of their position, so that
/// queries look at the objects of a few cells only. It does not own its objects: whoever files one keeps it alive
/// until it is removed. One thread at a time.
template <class T>
class DynamicGrid
{
public:
    struct LineHit
    {
        Vector2 intersectionPoint;
        Vector2 normal;
        Vector2 edgeDirection;
    };

    DynamicGrid(float mapMinX, float mapMinZ, float mapMaxX, float mapMaxZ, float gridWidth, float gridHeight)
        : mMapMinX(mapMinX),
          mMapMinZ(mapMinZ),
          mMapMaxX(mapMaxX),
          mMapMaxZ(mapMaxZ),
          mGridWidth(gridWidth),
          mGridHeight(gridHeight),
          mHorizontalGridCount(Count(mapMaxX - mapMinX, gridWidth)),
          mVerticalGridCount(Count(mapMaxZ - mapMinZ, gridHeight))
    {
        if (static_cast<double>(mHorizontalGridCount) * mVerticalGridCount > kMostCells) {
            D::Error("a dynamic grid of {0} x {1} cells is refused", mHorizontalGridCount, mVerticalGridCount);
            mHorizontalGridCount = 0;
            mVerticalGridCount = 0;
        }
        mGrids.resize(static_cast<size_t>(mHorizontalGridCount) * static_cast<size_t>(mVerticalGridCount));
    }

    std::pair<int64_t, int64_t> GetGridCoordinate(float x, float z) const
    {
        return {Floor((x - mMapMinX) / mGridWidth), Floor((z - mMapMinZ) / mGridHeight)};
    }
    /// -1 outside the area; its upper sides are outside when the span is a whole number of cells.
    int GetGridIndex(float x, float z) const
    {
        const auto [gx, gy] = GetGridCoordinate(x, z);
        return IndexOf(gx, gy);
    }

    void AddObject(T* obj, Vector3 objPos)
    {
        AddObjectToGrid(obj, objPos);
        mAllObjects.emplace(obj->GetEntityID(), obj);
    }
    void AddObjectToGrid(T* obj, Vector3 objPos)
    {
        const int index = GetGridIndex(objPos.x, objPos.z);
        if (index < 0) {
            return;
        }
        auto& cell = mGrids[static_cast<size_t>(index)];
        if (!cell) {
            cell = std::make_unique<DynamicGridNode<T>>();
        }
        cell->AddObject(obj);
    }
    void RemoveObject(T* obj)
    {
        RemoveObjectFromGrid(obj);
        mAllObjects.erase(obj->GetEntityID());
    }
    void RemoveObjectFromGrid(T* obj)
    {
        const Vector3 position = obj->GetWorldPosition();
        const int index = GetGridIndex(position.x, position.z);
        if (index >= 0 && mGrids[static_cast<size_t>(index)]) {
            mGrids[static_cast<size_t>(index)]->RemoveObject(obj);
        }
    }

    void UpdateObjectPosition(int objectID, Vector3 newPos)
    {
        const auto found = mAllObjects.find(objectID);
        if (found == mAllObjects.end()) {
            D::Error("Update Object Position failed: invalid object id {0}", objectID);
            return;
        }
        T* obj = found->second;
        const Vector3 old = obj->GetWorldPosition();
        const int oldIndex = GetGridIndex(old.x, old.z);
        obj->SetWorldPosition(newPos);
        const Vector3 now = obj->GetWorldPosition();
        const int newIndex = GetGridIndex(now.x, now.z);
        if (newIndex == oldIndex) {
            return;
        }
        if (oldIndex >= 0 && mGrids[static_cast<size_t>(oldIndex)]) {
            mGrids[static_cast<size_t>(oldIndex)]->RemoveObject(obj);
        }
        AddObjectToGrid(obj, now);
    }

    /// Searches the cells that the circle can reach, and the ring around them that the other queries search too,
    /// so that an object filed in a neighbouring cell and reaching into the circle is found.
    bool OverlapCircle(Vector2 center, float radius) const
    {
        const auto [gx, gy] = GetGridCoordinate(center.x, center.y);
        const int64_t reachX = Reach(radius, mGridWidth);
        const int64_t reachZ = Reach(radius, mGridHeight);
        for (int64_t row = gy - reachZ; row <= gy + reachZ; ++row) {
            for (int64_t column = gx - reachX; column <= gx + reachX; ++column) {
                const DynamicGridNode<T>* cell = CellAt(column, row);
                if (cell != nullptr && cell->OverlapCircle(center, radius)) {
                    return true;
                }
            }
        }
        return false;
    }

    /// The id of an object that holds the point, from the 3 x 3 cells around it; 0 for none.
    int GetHitObjectID(float x, float z) const
    {
        const auto [gx, gy] = GetGridCoordinate(x, z);
        for (int64_t row = gy - 1; row <= gy + 1; ++row) {
            for (int64_t column = gx - 1; column <= gx + 1; ++column) {
                const DynamicGridNode<T>* cell = CellAt(column, row);
                if (cell == nullptr) {
                    continue;
                }
                if (const int id = cell->GetHitObjectID(x, z); id != 0) {
                    return id;
                }
            }
        }
        return 0;
    }

    /// The hit nearest along the segment, among the objects of its cells and the ring around them.
    std::optional<LineHit> FindClosestIntersectionWithLine(Vector2 lineStart, Vector2 lineEnd) const
    {
        const auto [x0, z0] = GetGridCoordinate(std::min(lineStart.x, lineEnd.x), std::min(lineStart.y, lineEnd.y));
        const auto [x1, z1] = GetGridCoordinate(std::max(lineStart.x, lineEnd.x), std::max(lineStart.y, lineEnd.y));
        float best = std::numeric_limits<float>::max();
        std::optional<LineHit> result;
        bool hitAny = false;
        for (int64_t row = std::max<int64_t>(z0 - 1, 0); row <= std::min<int64_t>(z1 + 1, mVerticalGridCount - 1);
             ++row) {
            for (int64_t column = std::max<int64_t>(x0 - 1, 0);
                 column <= std::min<int64_t>(x1 + 1, mHorizontalGridCount - 1); ++column) {
                const DynamicGridNode<T>* cell = CellAt(column, row);
                if (cell == nullptr) {
                    continue;
                }
                for (const T* obj : cell->objects()) {
                    const auto hit = obj->FindClosestIntersectionWithLine(lineStart, lineEnd);
                    if (!hit) {
                        continue;
                    }
                    hitAny = true;
                    if (hit->distance < best) {
                        best = hit->distance;
                        result = LineHit{hit->intersectionPoint, hit->normal, hit->edgeDirection};
                    }
                }
            }
        }
        if (hitAny && !result) {
            result = LineHit{};
        }
        return result;
    }

    int horizontalGridCount() const { return mHorizontalGridCount; }
    int verticalGridCount() const { return mVerticalGridCount; }
    const DynamicGridNode<T>* CellAt(int64_t column, int64_t row) const
    {
        const int index = IndexOf(column, row);
        return index < 0 ? nullptr : mGrids[static_cast<size_t>(index)].get();
    }

private:
    /// Cells beyond this are never allocated: the area and cell size do not suit each other.
    static constexpr double kMostCells = 1 << 22;

    static int Count(float span, float cell)
    {
        const double count = std::ceil(static_cast<double>(span) / cell);
        return count > 0 && count <= kMostCells ? static_cast<int>(count) : 0;
    }
    static int64_t Floor(double v)
    {
        return std::isnan(v) ? int64_t{-1} : static_cast<int64_t>(std::clamp(std::floor(v), -2.0, 1e9));
    }
    static int64_t Reach(float radius, float cell)
    {
        const double cells = std::ceil(static_cast<double>(radius) / cell);
        return static_cast<int64_t>(std::clamp(std::isnan(cells) ? 0.0 : cells, 0.0, 1e6)) + 1;
    }
    int IndexOf(int64_t gx, int64_t gy) const
    {
        if (gx < 0 || gy < 0 || gx >= mHorizontalGridCount || gy >= mVerticalGridCount) {
            return -1;
        }
        return static_cast<int>(gx + gy * mHorizontalGridCount);
    }

    float mMapMinX;
    float mMapMinZ;
    float mMapMaxX;
    float mMapMaxZ;
    float mGridWidth;
    float mGridHeight;
    int mHorizontalGridCount;
    int mVerticalGridCount;
    std::vector<std::unique_ptr<DynamicGridNode<T>>> mGrids;
    OrderedMap<int, T*> mAllObjects;
};

} // namespace QEL::Map
