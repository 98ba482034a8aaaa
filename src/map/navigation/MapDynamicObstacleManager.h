#pragma once

#include "base/containers/OrderedMap.h"
#include "base/math/Matrix4x4.h"
#include "base/math/Quaternion.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "base/object/Ref.h"
#include "map/core/ObstacleServices.h"
#include "map/geometry/DynamicGridObject.h"
#include "map/navigation/DynamicGrid.h"
#include "map/navigation/ObstacleHit.h"
#include "map/utils/ObjectPool.h"

#include <memory>
#include <optional>

namespace QEL::Map {

class MapDynamicObstacleDebugger;

/// The obstacles of one map data binding that come, go and move while the map is shown: circles and turned
/// rectangles, filed in a grid so that circle, point and segment queries look at a few cells only. Main thread;
/// queries from another thread while obstacles change are not protected.
class MapDynamicObstacleManager : public IMapDynamicObstacleManager
{
public:
    class DynamicObstacle : public DynamicGridObject
    {
    public:
        int GetEntityID() const override { return mID; }
        void InitBase(int id) { mID = id; }

    private:
        int mID = 0;
    };

    class DynamicObstacleCircle : public DynamicObstacle
    {
    public:
        void Init(int id, Vector3 center, float radius);
        Vector2 GetSize() const override { return {2 * mRadius, 2 * mRadius}; }
        Vector3 GetWorldPosition() const override { return mCenter; }
        void SetWorldPosition(Vector3 pos) override { mCenter = pos; }
        bool OverlapCircle(Vector2 center, float radius) const override;
        bool Contains(float x, float z) const override;
        /// A segment that starts inside meets the circle where it leaves it.
        std::optional<LineHit> FindClosestIntersectionWithLine(Vector2 lineStart, Vector2 lineEnd) const override;

        Vector3 center() const { return mCenter; }
        float radius() const { return mRadius; }

    private:
        Vector3 mCenter;
        float mRadius = 0;
    };

    class DynamicObstacleRectangle : public DynamicObstacle
    {
    public:
        /// `center` and `size` in the rectangle's own frame, which `transform` takes into the world.
        void Init(int id, Vector3 center, Vector3 size, const Matrix4x4& transform);
        Vector2 GetSize() const override { return {mLocalMax.x - mLocalMin.x, mLocalMax.z - mLocalMin.z}; }
        Vector3 GetWorldPosition() const override { return worldCenter(); }
        /// Moves the rectangle rigidly.
        void SetWorldPosition(Vector3 pos) override;
        bool OverlapCircle(Vector2 center, float radius) const override;
        bool Contains(float x, float z) const override;
        /// A segment that starts inside, or has no length, finds nothing.
        std::optional<LineHit> FindClosestIntersectionWithLine(Vector2 lineStart, Vector2 lineEnd) const override;

        Vector3 localCenter() const { return (mLocalMin + mLocalMax) * 0.5f; }
        Vector3 worldCenter() const { return mTransform.MultiplyPoint3x4(localCenter()); }
        Vector3 size() const { return mLocalMax - mLocalMin; }
        Quaternion rotation() const { return mTransform.Rotation(); }

    private:
        Vector3 mLocalMin;
        Vector3 mLocalMax;
        Matrix4x4 mTransform;
        Matrix4x4 mInverseTransform;
    };

    /// An empty manager; the grid comes with the first obstacle.
    MapDynamicObstacleManager(float mapWidth, float mapHeight, Vector2 gridSize);
    ~MapDynamicObstacleManager() override;

    void Init();
    /// Ids run from 1 and are never reused. Positions are on the ground (x, z).
    int32_t RegisterCircle(Vector2 center, float radius) override;
    /// `center` and `size` in the rectangle's own frame, which `worldTransform` takes into the world.
    int32_t RegisterRectangle(Vector2 center, Vector2 size, const Matrix4x4& worldTransform) override;
    void UnregisterObject(int32_t id) override;
    void UpdateObjectPosition(int32_t id, Vector2 newPos) override;

    bool OverlapCircle(float centerX, float centerZ, float radius) override;
    bool OverlapPoint(float posX, float posZ) override;
    /// The nearest crossing of the segment with an obstacle; the outputs are zero when there is none.
    bool FindClosestIntersectionWithLine(Vector2 start, Vector2 end, Vector2& intersection, Vector2& normal,
                                         Vector2& edgeDirection) override;
    std::optional<ObstacleHit> FindClosestIntersectionWithLine(Vector2 start, Vector2 end) const;

    /// Shows a flat marker for every obstacle, or removes them.
    void EnableDebugger(bool enable) override;
    /// Leaves the obstacles and markers as they are.
    void OnDestroy() override {}

    const DynamicGrid<DynamicObstacle>* grid() const { return mDynamicGrid.get(); }
    const MapDynamicObstacleDebugger* debugger() const { return mDebugger.get(); }

private:
    void AddObject(DynamicObstacle* obstacle);

    std::unique_ptr<DynamicGrid<DynamicObstacle>> mDynamicGrid;
    OrderedMap<int, DynamicObstacle*> mObstacles;
    /// The pools own every obstacle object, handed out or not.
    std::vector<std::unique_ptr<DynamicObstacle>> mAllocated;
    ObjectPool<DynamicObstacleCircle*> mCirclePool;
    ObjectPool<DynamicObstacleRectangle*> mRectanglePool;
    int mNextValidID = 0;
    float mMapWidth;
    float mMapHeight;
    Vector2 mGridSize;
    std::unique_ptr<MapDynamicObstacleDebugger> mDebugger;
};

/// Flat marker objects of the dynamic obstacles, by obstacle id. Main thread.
class MapDynamicObstacleDebugger
{
public:
    ~MapDynamicObstacleDebugger();

    void AddCircle(int id, Vector3 center, float radius);
    void AddRectangle(int id, Vector3 worldCenter, Vector3 size, Quaternion rotation);
    void Remove(int id);
    void Move(int id, Vector3 position);
    /// Destroys every marker.
    void Destroy();

    const OrderedMap<int, Ref<Node>>& debugObjects() const { return mDebugObjects; }

private:
    OrderedMap<int, Ref<Node>> mDebugObjects;
};

} // namespace QEL::Map
