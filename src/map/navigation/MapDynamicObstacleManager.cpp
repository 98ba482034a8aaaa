/*
 * Keeps circles and rectangles that can be added, moved and removed at run time, and answers
 * overlap and segment queries against them through a grid. Registering takes an obstacle from a
 * pool, gives it a fresh id and enters it in the grid, the id map and, if enabled, the debugger;
 * unregistering reverses this and returns it to the pool. The raw pointers in those places refer
 * to objects that mAllocated owns. The grid is created by the first registration, and queries
 * before that find nothing.
 */
#include "map/navigation/MapDynamicObstacleManager.h"

#include "base/text/Format.h"
#include "map/utils/Utils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace QEL::Map {
namespace {

// Vectors up to this length count as having no direction. Normalized returns a zero vector for
// them, and callers have to cope with that.
constexpr float kShortest = 1e-5f;
/// Below this a direction component counts as none.
constexpr float kParallel = 8 * std::numeric_limits<float>::denorm_min();

Vector2 Normalized(Vector2 v)
{
    const float length = v.Magnitude();
    return length > kShortest ? v / length : Vector2();
}

/// Degrees between two vectors; 0 when either has no length.
double Angle(Vector2 a, Vector2 b)
{
    const double lengths = static_cast<double>(a.Magnitude()) * b.Magnitude();
    if (lengths < 1e-15) {
        return 0;
    }
    // Rounding can push the quotient slightly beyond 1, where acos would return NaN and the
    // comparison in Tangent would lose its meaning.
    const double cosine = std::clamp(static_cast<double>(Vector2::Dot(a, b)) / lengths, -1.0, 1.0);
    return std::acos(cosine) * 180 / std::numbers::pi;
}

/// Of the two tangents of the surface, the one that points the way the segment was heading.
Vector2 Tangent(Vector2 normal, Vector2 travel)
{
    // For normal (0, 1) and travel (1, -1), t1 is (1, 0) at 45 degrees and t2 is (-1, 0) at 135,
    // so t1 is returned. A head-on hit is a tie and gives t2.
    const Vector2 t1(normal.y, -normal.x);
    const Vector2 t2(-normal.y, normal.x);
    return Angle(t1, travel) < Angle(t2, travel) ? t1 : t2;
}

} // namespace

void MapDynamicObstacleManager::DynamicObstacleCircle::Init(int id, Vector3 center, float radius)
{
    // A pooled circle may have served before, so its id, centre and radius are all set anew.
    InitBase(id);
    mCenter = {center.x, 0, center.z};
    mRadius = radius;
}

bool MapDynamicObstacleManager::DynamicObstacleCircle::OverlapCircle(Vector2 center, float radius) const
{
    const float dx = center.x - mCenter.x;
    const float dz = center.y - mCenter.z;
    // Comparing squares avoids the root, and touching counts as overlap: radii 2 and 1 at distance
    // 3 give 9 <= 9.
    return dx * dx + dz * dz <= (mRadius + radius) * (mRadius + radius);
}

bool MapDynamicObstacleManager::DynamicObstacleCircle::Contains(float x, float z) const
{
    const float dx = x - mCenter.x;
    const float dz = z - mCenter.z;
    return dx * dx + dz * dz <= mRadius * mRadius;
}

// Puts the line's points, start + d * t, into the circle's equation and solves the quadratic for
// t, which is a distance because d has length 1. From (0, 0) to (10, 0) against centre (5, 0) and
// radius 2: a = 1, b = -10, k = 21, q = 16, so t = 3, the point is (3, 0) and the normal (-1, 0).
std::optional<DynamicGridObject::LineHit>
MapDynamicObstacleManager::DynamicObstacleCircle::FindClosestIntersectionWithLine(Vector2 lineStart,
                                                                                  Vector2 lineEnd) const
{
    const Vector2 c(mCenter.x, mCenter.z);
    const float length = (lineEnd - lineStart).Magnitude();
    const Vector2 d = length > kShortest ? (lineEnd - lineStart) / length : Vector2();
    const float a = Vector2::Dot(d, d);
    const float b = 2 * Vector2::Dot(d, lineStart - c);
    const float k = (lineStart - c).SqrMagnitude() - mRadius * mRadius;
    const float q = b * b - 4 * a * k;
    // A negative q means that the line misses the circle. a is 0 when the segment is too short to
    // have a direction, and the division below would then yield NaN.
    if (q < 0 || a == 0) {
        return std::nullopt;
    }
    float t = (-b - std::sqrt(q)) / (2 * a);
    // The near root is negative when the segment starts inside the circle, so the far one, where
    // it leaves, is tried. From the centre (5, 0) to (10, 0) with radius 2, t goes from -2 to 2
    // and the hit is (7, 0).
    if (t < 0 || t > length) {
        t = (-b + std::sqrt(q)) / (2 * a);
    }
    // Written as a negated range check so that a NaN is rejected too.
    if (!(t >= 0 && t <= length)) {
        return std::nullopt;
    }
    LineHit hit;
    hit.distance = t;
    hit.intersectionPoint = lineStart + d * t;
    hit.normal = Normalized(hit.intersectionPoint - c);
    hit.edgeDirection = Tangent(hit.normal, d);
    return hit;
}

// The box stays in the rectangle's own space, and `center` is a point of that space. Queries bring
// world points there through the inverse transform, so a turned rectangle is still tested as an
// axis-aligned box. Centre (0, 0) with size (4, 2) spans -2 to 2 on x and -1 to 1 on z.
void MapDynamicObstacleManager::DynamicObstacleRectangle::Init(int id, Vector3 center, Vector3 size,
                                                               const Matrix4x4& transform)
{
    InitBase(id);
    mTransform = transform;
    mInverseTransform = transform.Inverse();
    mLocalMin = {center.x - size.x / 2, 0, center.z - size.z / 2};
    mLocalMax = {center.x + size.x / 2, 0, center.z + size.z / 2};
}

void MapDynamicObstacleManager::DynamicObstacleRectangle::SetWorldPosition(Vector3 pos)
{
    // Only the translation column changes, so rotation and scale survive a move. The inverse has
    // to follow at once, because the containment, overlap and segment tests all read it.
    mTransform(0, 3) = pos.x;
    mTransform(1, 3) = pos.y;
    mTransform(2, 3) = pos.z;
    mTransform(3, 3) = 1;
    mInverseTransform = mTransform.Inverse();
}

bool MapDynamicObstacleManager::DynamicObstacleRectangle::Contains(float x, float z) const
{
    const Vector2 p = Utils::MultiplyPoint2XZ(mInverseTransform, {x, z});
    return p.x >= mLocalMin.x && p.x <= mLocalMax.x && p.y >= mLocalMin.z && p.y <= mLocalMax.z;
}

bool MapDynamicObstacleManager::DynamicObstacleRectangle::OverlapCircle(Vector2 center, float radius) const
{
    const Vector2 p = Utils::MultiplyPoint2XZ(mInverseTransform, center);
    // The gap is the distance outside the box along one axis, and 0 between its sides. For a box
    // from -2 to 2 and -1 to 1, the point (5, 5) has gaps 3 and 4, so a circle there touches from
    // radius 5 on.
    const auto gap = [](float v, float min, float max) { return v < min ? min - v : (v > max ? v - max : 0.0f); };
    const float dx = gap(p.x, mLocalMin.x, mLocalMax.x);
    const float dz = gap(p.y, mLocalMin.z, mLocalMax.z);
    return dx * dx + dz * dz <= radius * radius;
}

// Clips the segment against the pair of sides on each axis: it is inside the box from the latest
// entry to the earliest exit. For a box from -2 to 2 and -1 to 1 and a segment from (-5, 0) to (5,
// 0), x gives entry 3 and exit 7 and the other axis is skipped, so the hit is (-2, 0) with face
// (-1, 0).
std::optional<DynamicGridObject::LineHit>
MapDynamicObstacleManager::DynamicObstacleRectangle::FindClosestIntersectionWithLine(Vector2 lineStart,
                                                                                     Vector2 lineEnd) const
{
    const Vector2 s = Utils::MultiplyPoint2XZ(mInverseTransform, lineStart);
    const Vector2 e = Utils::MultiplyPoint2XZ(mInverseTransform, lineEnd);
    const Vector2 min(mLocalMin.x, mLocalMin.z);
    const Vector2 max(mLocalMax.x, mLocalMax.z);
    // Besides being a quick way out, this covers segments that run parallel to a side and beside
    // the box: the loop skips their constant axis and would not notice that they lie outside it.
    if ((s.x < min.x && e.x < min.x) || (s.x > max.x && e.x > max.x) || (s.y < min.y && e.y < min.y) ||
        (s.y > max.y && e.y > max.y)) {
        return std::nullopt;
    }
    const Vector2 d = Normalized(e - s);
    const float length = (s - e).Magnitude();
    float tEnter = -std::numeric_limits<float>::max();
    float tExit = std::numeric_limits<float>::max();
    Vector2 face;
    for (int axis = 0; axis < 2; ++axis) {
        const float c = d[axis];
        // Dividing by such a component would give infinity or NaN. Skipping is sound because the
        // test above has already excluded segments beyond these sides.
        if (std::abs(c) < kParallel) {
            continue;
        }
        const float tMin = (min[axis] - s[axis]) / c;
        const float tMax = (max[axis] - s[axis]) / c;
        Vector2 minFace;
        minFace[axis] = -1;
        // Heading up the axis, the segment enters by the min side and leaves by the max side;
        // heading down, the roles swap. `face` keeps the outward normal of the side entered last,
        // which is the one actually hit.
        if (c > 0) {
            if (tMin > tEnter) {
                tEnter = tMin;
                face = minFace;
            }
            tExit = std::min(tExit, tMax);
        } else {
            tExit = std::min(tExit, tMin);
            if (tMax > tEnter) {
                tEnter = tMax;
                face = -minFace;
            }
        }
    }
    // No hit when the box begins beyond the segment's end, when one axis is left before the other
    // is entered, or when the entry lies behind the start. A segment that starts inside therefore
    // reports nothing, unlike with a circle. A segment without direction also ends here, as tEnter
    // keeps its initial value.
    if (tEnter > length || tEnter > tExit || tEnter < 0) {
        return std::nullopt;
    }
    LineHit hit;
    hit.intersectionPoint = Utils::MultiplyPoint2XZ(mTransform, s + d * tEnter);
    // Normalised again, as the transform may contain a scale.
    hit.normal = Normalized(Utils::MultiplyVector2XZ(mTransform, face));
    hit.edgeDirection = Tangent(hit.normal, Normalized(lineEnd - lineStart));
    hit.distance = tEnter;
    return hit;
}

MapDynamicObstacleManager::MapDynamicObstacleManager(float mapWidth, float mapHeight, Vector2 gridSize)
    : mCirclePool(20,
                  [this] {
                      // The pool receives a plain pointer while mAllocated keeps ownership. Growth
                      // of that vector moves the owning pointers and not the obstacles, so
                      // pointers handed out earlier stay valid. The lambdas capture `this`, which
                      // ties the pools to this manager's address.
                      mAllocated.push_back(std::make_unique<DynamicObstacleCircle>());
                      return static_cast<DynamicObstacleCircle*>(mAllocated.back().get());
                  }),
      mRectanglePool(20,
                     [this] {
                         mAllocated.push_back(std::make_unique<DynamicObstacleRectangle>());
                         return static_cast<DynamicObstacleRectangle*>(mAllocated.back().get());
                     }),
      mMapWidth(mapWidth),
      mMapHeight(mapHeight),
      mGridSize(gridSize)
{}

MapDynamicObstacleManager::~MapDynamicObstacleManager() = default;

void MapDynamicObstacleManager::Init()
{
    if (!mDynamicGrid) {
        mDynamicGrid =
            std::make_unique<DynamicGrid<DynamicObstacle>>(0, 0, mMapWidth, mMapHeight, mGridSize.x, mGridSize.y);
    }
}

// The obstacle must be initialised first, since its position goes to the grid and its id becomes
// the key in the map.
void MapDynamicObstacleManager::AddObject(DynamicObstacle* obstacle)
{
    mDynamicGrid->AddObject(obstacle, obstacle->GetWorldPosition());
    mObstacles.emplace(obstacle->GetEntityID(), obstacle);
    if (!mDebugger) {
        return;
    }
    if (const auto* circle = dynamic_cast<const DynamicObstacleCircle*>(obstacle)) {
        mDebugger->AddCircle(circle->GetEntityID(), circle->center(), circle->radius());
    } else if (const auto* rectangle = dynamic_cast<const DynamicObstacleRectangle*>(obstacle)) {
        mDebugger->AddRectangle(rectangle->GetEntityID(), rectangle->worldCenter(), rectangle->size(),
                                rectangle->rotation());
    }
}

int32_t MapDynamicObstacleManager::RegisterCircle(Vector2 center, float radius)
{
    Init();
    DynamicObstacleCircle* circle = mCirclePool.Require();
    // The id is new even when the circle comes from the pool, so an id kept after unregistering
    // does not reach the circle's next user.
    circle->Init(++mNextValidID, Utils::ToVector3(center), radius);
    AddObject(circle);
    return circle->GetEntityID();
}

int32_t MapDynamicObstacleManager::RegisterRectangle(Vector2 center, Vector2 size, const Matrix4x4& worldTransform)
{
    Init();
    DynamicObstacleRectangle* rectangle = mRectanglePool.Require();
    rectangle->Init(++mNextValidID, Utils::ToVector3(center), Utils::ToVector3(size), worldTransform);
    AddObject(rectangle);
    return rectangle->GetEntityID();
}

void MapDynamicObstacleManager::UnregisterObject(int32_t id)
{
    const auto found = mObstacles.find(id);
    // Unknown ids are ignored, so unregistering twice does not put the same obstacle into the pool
    // twice.
    if (found == mObstacles.end()) {
        return;
    }
    // Copied out because erasing the entry invalidates `found`.
    DynamicObstacle* obstacle = found->second;
    if (mDebugger) {
        mDebugger->Remove(id);
    }
    mObstacles.erase(id);
    // The obstacle has to leave the grid before it is released, or the pool could hand it out
    // again while the grid still holds it under its old place.
    mDynamicGrid->RemoveObject(obstacle);
    if (auto* circle = dynamic_cast<DynamicObstacleCircle*>(obstacle)) {
        mCirclePool.Release(circle);
    } else if (auto* rectangle = dynamic_cast<DynamicObstacleRectangle*>(obstacle)) {
        mRectanglePool.Release(rectangle);
    }
}

void MapDynamicObstacleManager::UpdateObjectPosition(int32_t id, Vector2 newPos)
{
    if (mDynamicGrid) {
        mDynamicGrid->UpdateObjectPosition(id, Utils::ToVector3(newPos));
    }
    if (mDebugger) {
        mDebugger->Move(id, Utils::ToVector3(newPos));
    }
}

bool MapDynamicObstacleManager::OverlapCircle(float centerX, float centerZ, float radius)
{
    return !mObstacles.empty() && mDynamicGrid && mDynamicGrid->OverlapCircle({centerX, centerZ}, radius);
}

bool MapDynamicObstacleManager::OverlapPoint(float posX, float posZ)
{
    // The grid answers 0 for no object, so 0 must not be used as an obstacle's id.
    return !mObstacles.empty() && mDynamicGrid && mDynamicGrid->GetHitObjectID(posX, posZ) != 0;
}

bool MapDynamicObstacleManager::FindClosestIntersectionWithLine(Vector2 start, Vector2 end, Vector2& intersection,
                                                                Vector2& normal, Vector2& edgeDirection)
{
    const std::optional<ObstacleHit> hit = FindClosestIntersectionWithLine(start, end);
    // On a miss the outputs are overwritten with a default hit, so callers must go by the return
    // value and not expect their old values to survive.
    const ObstacleHit found = hit.value_or(ObstacleHit{});
    intersection = found.intersection;
    normal = found.normal;
    edgeDirection = found.edgeDirection;
    return hit.has_value();
}

std::optional<ObstacleHit> MapDynamicObstacleManager::FindClosestIntersectionWithLine(Vector2 start, Vector2 end) const
{
    if (!mDynamicGrid) {
        return std::nullopt;
    }
    const auto hit = mDynamicGrid->FindClosestIntersectionWithLine(start, end);
    if (!hit) {
        return std::nullopt;
    }
    return ObstacleHit{hit->intersectionPoint, hit->normal, hit->edgeDirection};
}

void MapDynamicObstacleManager::EnableDebugger(bool enable)
{
    if (!enable) {
        if (mDebugger) {
            mDebugger->Destroy();
            mDebugger.reset();
        }
        return;
    }
    // Enabling twice keeps the markers that already exist.
    if (mDebugger) {
        return;
    }
    mDebugger = std::make_unique<MapDynamicObstacleDebugger>();
    // Obstacles registered before the debugger was enabled get their markers here; later ones get
    // theirs in AddObject.
    for (const auto& [id, obstacle] : mObstacles) {
        if (const auto* circle = dynamic_cast<const DynamicObstacleCircle*>(obstacle)) {
            mDebugger->AddCircle(id, circle->center(), circle->radius());
        } else if (const auto* rectangle = dynamic_cast<const DynamicObstacleRectangle*>(obstacle)) {
            mDebugger->AddRectangle(id, rectangle->worldCenter(), rectangle->size(), rectangle->rotation());
        }
    }
}

} // namespace QEL::Map
