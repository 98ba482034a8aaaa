/*
 * Turns a start and a goal into a list of corner points. The triangles under both ends are looked
 * up, a graph search over shared edges finds which edges to cross, and a funnel pass pulls the
 * route tight through them. Two guards protect this: a context serves one request at a time, and
 * the search lock is shared by worker searches but exclusive for searches that write their end
 * points into the mesh itself. A found route lives in a buffer of the context, so the next request
 * with that context overwrites it.
 */
#include "map/navigation/NaviMgr.h"

#include "core/log/D.h"
#include "map/geometry/GeometricAlgorithm.h"
#include "map/navigation/GeoUtils.h"
#include "map/navigation/VisibleAStar.h"
#include "map/utils/Utils.h"

#include <algorithm>
#include <limits>

namespace QEL::Map::Nav {
namespace {

/// The busy marks of every context are taken and given back under this one lock.
std::mutex s_CriticalSection;

/// A larger lookup grid than this belongs to an area no map has.
constexpr int64_t kMostSearchCells = 1 << 20;
/// How far inside the outline the nearest-edge point lies, toward the walkable side.
constexpr float kOutlineOffset = 0.5f;

/// Marks a context busy for one request, unless it already is.
class BusyMark
{
public:
    explicit BusyMark(ThreadContext& context) : m_Context(context)
    {
        // The test and the increment happen under one lock; otherwise two requests could both read
        // 0 and both take the context.
        const std::scoped_lock lock(*m_Context.criticalSection);
        if (m_Context.threadLock.load() == 0) {
            m_Context.threadLock.fetch_add(1);
            m_Taken = true;
        }
    }
    ~BusyMark()
    {
        // A refused request must not decrement, or it would release the mark of the request still
        // running.
        if (m_Taken) {
            const std::scoped_lock lock(*m_Context.criticalSection);
            m_Context.threadLock.fetch_sub(1);
        }
    }
    // A copy would give the same mark back twice.
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

    bool Taken() const { return m_Taken; }

private:
    ThreadContext& m_Context;
    bool m_Taken = false;
};

} // namespace

// Returns null when the area is negative or needs too many lookup cells, and checks this before
// the mesh is allocated. A null `meshCfg` gives a mesh without triangles.
std::unique_ptr<NaviMgr> NaviMgr::Create(int32_t minX, int32_t minZ, int32_t width, int32_t height, MeshCfg* meshCfg,
                                         int32_t searchGridSize, bool isRuntime)
{
    if (width < 0 || height < 0 || SearchGrid::CellCount(width, height, searchGridSize) > kMostSearchCells) {
        D::Error("the navigation mesh's area of {0} x {1} cannot be covered", width, height);
        return nullptr;
    }
    auto mesh = std::make_unique<NavMesh>(minX, minZ, width, height, searchGridSize);
    if (meshCfg != nullptr) {
        if (isRuntime) {
            mesh->InitInRuntime(*meshCfg);
        } else {
            mesh->InitInEditor(*meshCfg);
        }
    }
    return std::unique_ptr<NaviMgr>(new NaviMgr(std::move(mesh)));
}

NaviMgr::NaviMgr(std::unique_ptr<NavMesh> mesh) : mMesh(std::move(mesh))
{
    // The graph comes first, because the context created next sizes its search by the number of
    // edge ids in it.
    mGraph.CreateMatrix(*mMesh);
    mMainThreadContext = CreateThreadContext(false);
}

NaviMgr::~NaviMgr() = default;

std::unique_ptr<ThreadContext> NaviMgr::CreateThreadContext(bool multithreading) const
{
    auto context = std::make_unique<ThreadContext>();
    const auto n = static_cast<size_t>(mGraph.GetAdjacentEdgeIDsLength());
    context->algorithm = std::make_unique<VisibleAStar>(n);
    // A worker gets its own copy of the edges' `WtCoord`, indexed by edge id like the table it
    // comes from, and its own record of graph changes. With these it can search without writing to
    // the mesh. The shared lock keeps out a main-context search, which rewrites the virtual edges
    // meanwhile.
    if (multithreading) {
        const std::shared_lock lock(mSearchLock);
        context->wtCoords.reserve(n);
        for (const Geo::Edge& edge : mMesh->adjacentEdges()) {
            context->wtCoords.push_back(edge.WtCoord);
        }
        context->matrixModifier = std::make_unique<MatrixModifier>();
    }
    // The contexts made here all point to the same lock, which is held just long enough to change
    // a mark.
    context->criticalSection = &s_CriticalSection;
    return context;
}

// An empty result means no route, a busy or unsuitable context, or a destroyed mesh. The reference
// must be read before the same context is used again.
const std::vector<Geo::Coord>& NaviMgr::Route(Geo::Coord srcCoord, Geo::Coord dstCoord, ThreadContext* context,
                                              bool multithreading, bool enableWalkToNearestEdge)
{
    return RouteInternal(srcCoord, dstCoord, context, multithreading, enableWalkToNearestEdge, true);
}

const std::vector<Geo::Coord>& NaviMgr::RouteInternal(Geo::Coord srcCoord, Geo::Coord dstCoord, ThreadContext* context,
                                                      bool multithreading, bool enableWalkToNearestEdge,
                                                      bool tryOnceMore)
{
    // Only a single-threaded request may fall back on the manager's own context; a multithreaded
    // one has to bring a worker context.
    if (context == nullptr) {
        if (multithreading) {
            D::Error("多线程寻路必须提供ThreadContext对象!");
            return mEmptyCoordinates;
        }
        context = mMainThreadContext.get();
        if (context == nullptr) {
            return mEmptyCoordinates;
        }
    }
    if (multithreading && !context->IsWorker()) {
        D::Error("多线程寻路必须提供ThreadContext对象!");
        return mEmptyCoordinates;
    }
    int32_t srcPolygon = Const::StubIndex;
    int32_t dstPolygon = Const::StubIndex;
    const std::vector<Geo::Coord>* result = &mEmptyCoordinates;
    {
        // The mark and the search lock end with this block. The retry below uses the same context,
        // so with the mark still held it would find the context busy and return nothing.
        const BusyMark busy(*context);
        if (!busy.Taken()) {
            return mEmptyCoordinates;
        }
        if (multithreading) {
            // Worker searches put their changes in their context, so they can run side by side.
            const std::shared_lock lock(mSearchLock);
            result = &Search(srcCoord, dstCoord, *context, true, enableWalkToNearestEdge, srcPolygon, dstPolygon);
        } else {
            // This search changes the mesh's edge table and graph, so no other search may run
            // meanwhile.
            const std::unique_lock lock(mSearchLock);
            result = &Search(srcCoord, dstCoord, *context, false, enableWalkToNearestEdge, srcPolygon, dstPolygon);
        }
    }
    // Both ends lie on walkable triangles, yet nothing connects them. The goal is moved to the
    // nearest outline point and tried again, once, since the retry passes false for `tryOnceMore`.
    if (enableWalkToNearestEdge && tryOnceMore && result->empty() && srcPolygon != Const::StubIndex &&
        dstPolygon != Const::StubIndex) {
        return RouteInternal(srcCoord, FindNearestPoint(srcCoord, dstCoord), context, multithreading, true, false);
    }
    return *result;
}

// The caller must hold the search lock. `dstCoord` is updated in place when the goal is moved, and
// both polygon indices are reported back so that the caller can tell an end off the mesh from a
// missing connection.
const std::vector<Geo::Coord>& NaviMgr::Search(Geo::Coord srcCoord, Geo::Coord& dstCoord, ThreadContext& context,
                                               bool multithreading, bool enableWalkToNearestEdge, int32_t& srcPolygon,
                                               int32_t& dstPolygon)
{
    if (mDestroyed) {
        return mEmptyCoordinates;
    }
    const auto settings = mMesh->triangleSettings();
    srcPolygon = GetPolygonIndex(srcCoord, settings);
    dstPolygon = GetPolygonIndex(dstCoord, settings);
    if (dstPolygon == Const::StubIndex && enableWalkToNearestEdge) {
        // Only the goal is moved, never the start. The triangle is looked up again because the new
        // point may still lie on none.
        dstCoord = FindNearestPoint(srcCoord, dstCoord);
        dstPolygon = GetPolygonIndex(dstCoord, settings);
    }
    if (srcPolygon == Const::StubIndex || dstPolygon == Const::StubIndex) {
        return mEmptyCoordinates;
    }
    std::vector<Geo::Coord>& path = context.tempCoordinates;
    // A triangle is convex, so the straight line between two points in it stays inside.
    if (srcPolygon == dstPolygon) {
        path.assign({srcCoord, dstCoord});
        return path;
    }
    const std::vector<int32_t>* prev =
        FindPathInternal(srcCoord, dstCoord, srcPolygon, dstPolygon, settings, context, multithreading);
    if (prev == nullptr) {
        return mEmptyCoordinates;
    }
    path.clear();
    path.push_back(srcCoord);
    const std::vector<const Geo::Edge*>& portals = GetPathEdges(*prev, dstCoord, context, multithreading);
    FindWay(portals, path, 0, srcCoord, dstCoord, context.inflectVertexCache);
    // The funnel's corners are held in this cache, so it may be emptied only after `FindWay` has
    // finished with them.
    context.inflectVertexCache.Clear();
    return path;
}

// Places both ends in the graph as virtual edges, searches, and takes the graph changes out again
// before returning, whether or not a path was found. The next search therefore starts from the
// plain graph. The worker branch does the same in the context alone.
const std::vector<int32_t>* NaviMgr::FindPathInternal(Geo::Coord srcCoord, Geo::Coord dstCoord, int32_t srcPolygonIndex,
                                                      int32_t dstPolygonIndex,
                                                      std::span<const TriangleTypeSlot> typeSetting,
                                                      ThreadContext& context, bool multithreading)
{
    if (srcPolygonIndex == dstPolygonIndex) {
        return nullptr;
    }
    if (multithreading) {
        NavMesh::GenVirtualEdgesWithMultithreading(Const::StartEdgeID, srcCoord, context);
        NavMesh::GenVirtualEdgesWithMultithreading(Const::EndEdgeID, dstCoord, context);
        mGraph.AdjustEdgeMartixForMultithreading(*mMesh, srcPolygonIndex, Const::StartEdgeID, context);
        mGraph.AdjustEdgeMartixForMultithreading(*mMesh, dstPolygonIndex, Const::EndEdgeID, context);
        const std::vector<int32_t>* prev = context.algorithm->FindPathWithMultithreading(
            *mMesh, mGraph, Const::StartEdgeID, Const::EndEdgeID, typeSetting, context);
        Matrix::RevertEdgeMatrixWithMultithreading(context);
        return prev;
    }
    mMesh->GenVirtualEdges(Const::StartEdgeID, srcCoord, context.startEdge);
    mMesh->GenVirtualEdges(Const::EndEdgeID, dstCoord, context.endEdge);
    mGraph.AdjustEdgeMartix(*mMesh, srcPolygonIndex, Const::StartEdgeID, context);
    mGraph.AdjustEdgeMartix(*mMesh, dstPolygonIndex, Const::EndEdgeID, context);
    const std::vector<int32_t>* prev =
        context.algorithm->FindPath(*mMesh, mGraph, Const::StartEdgeID, Const::EndEdgeID, typeSetting, context);
    mGraph.RevertEdgeMatrix(*mMesh, srcPolygonIndex, context);
    mGraph.RevertEdgeMatrix(*mMesh, dstPolygonIndex, context);
    return prev;
}

int32_t NaviMgr::GetPolygonIndex(Geo::Coord pt, std::span<const TriangleTypeSlot> typeSetting) const
{
    return mMesh->GetPolygonIndexByCoord(pt, typeSetting);
}

// Only `end` matters. A hit at (1.25, 3.5) becomes the fixed-point (1250, 3500), the vector's y
// standing for Z. With no outline edge close by, `end` comes back unchanged.
Geo::Coord NaviMgr::FindNearestPoint(Geo::Coord start, Geo::Coord end)
{
    (void)start;
    if (const std::optional<OutlineHit> hit = FindNearestOutlineEdge(end.ToVector2())) {
        return {Geo::GeoUtils::SaturatingInt32(hit->intersection.x * 1000.0f),
                Geo::GeoUtils::SaturatingInt32(hit->intersection.y * 1000.0f)};
    }
    return end;
}

std::optional<NaviMgr::OutlineHit> NaviMgr::FindNearestOutlineEdge(Vector2 pos)
{
    const NavMesh::OutlineEdges& outline = mMesh->outlineEdges();
    if (outline.mEdgeVertices.empty()) {
        return std::nullopt;
    }
    // The buffer is borrowed from the mesh's pool, so each way out from here on must pass the
    // release below.
    std::vector<int32_t>* edges = mMesh->RequireTempBuffer();
    // Only cells within a square one cell wide around the point are looked at; an outline edge
    // listed in none of them is not found.
    mMesh->GetEdgesToCheck(pos, mMesh->gridSize(), *edges);
    float best = std::numeric_limits<float>::max();
    std::optional<OutlineHit> hit;
    for (const int32_t e : *edges) {
        const Vector2 s = outline.mEdgeVertices[static_cast<size_t>(outline.mEdges[static_cast<size_t>(e)].x)];
        const Vector2 t = outline.mEdgeVertices[static_cast<size_t>(outline.mEdges[static_cast<size_t>(e)].y)];
        const auto distance = GeometricAlgorithm::GetPointToSegmentDistance(pos, s, t, kOutlineOffset);
        // The strict comparison lets the first of several equally near edges win.
        if (distance && distance->minDistance < best) {
            best = distance->minDistance;
            hit = OutlineHit{distance->nearestPoint, s, t};
        }
    }
    mMesh->ReleaseTempBuffer(edges);
    return hit;
}

void NaviMgr::SetRegionState(int32_t regionID, bool enable)
{
    // Exclusive, so a flag does not change through here in the middle of a search.
    const std::unique_lock lock(mSearchLock);
    mMesh->SetRegionState(regionID, enable);
}

// The id is an index into the type settings. An id outside them, or one with an empty slot, counts
// as walkable.
bool NaviMgr::GetRegionState(int32_t regionID) const
{
    const auto settings = mMesh->triangleSettings();
    if (regionID < 0 || static_cast<size_t>(regionID) >= settings.size() || !settings[static_cast<size_t>(regionID)]) {
        return true;
    }
    return settings[static_cast<size_t>(regionID)]->walkable.load();
}

// The first region in list order that contains the point wins, and 0 means none. Regions without a
// quad tree are passed over.
int32_t NaviMgr::GetIntersectedRegionID(float centerX, float centerZ) const
{
    const std::shared_lock lock(mSearchLock);
    for (const auto& region : mMesh->navMeshRegions()) {
        if (region && region->quadTree && region->quadTree->IsTriangleIntersectedWithPoint(centerX, centerZ)) {
            return region->regionID;
        }
    }
    return 0;
}

std::optional<std::vector<int32_t>> NaviMgr::GetIntersectedRegionIDs(float centerX, float centerZ, float radius) const
{
    const std::shared_lock lock(mSearchLock);
    std::optional<std::vector<int32_t>> ids;
    for (const auto& region : mMesh->navMeshRegions()) {
        if (region && region->quadTree && region->quadTree->IsTriangleIntersectedWithCircle(centerX, centerZ, radius)) {
            // The list is created at the first hit, so a returned list holds at least one id and
            // no hit gives an empty optional.
            if (!ids) {
                ids.emplace();
            }
            ids->push_back(region->regionID);
        }
    }
    return ids;
}

void NaviMgr::OnDestroy()
{
    // Waits for running searches to end. The flag is set under the same lock, so a later search
    // sees it and returns before touching the mesh's tables.
    const std::unique_lock lock(mSearchLock);
    mMesh->OnDestroy();
    mDestroyed = true;
}

// Walks the predecessors back from the end edge and reverses them. If the end came from 7, 7 from
// 4 and 4 from the start edge, the walk collects 7, 4 and the result is 4, 7 and then the goal.
// The pointers lead into the mesh and the context, so the list is valid only during the current
// search.
std::vector<const Geo::Edge*>& NaviMgr::GetPathEdges(const std::vector<int32_t>& prev, Geo::Coord dstCoord,
                                                     ThreadContext& context, bool multithreading) const
{
    std::vector<const Geo::Edge*>& portals = context.tempEdgeBuffer;
    portals.clear();
    int32_t id = Const::EndEdgeID;
    // A chain of predecessors is never longer than the graph; the bound only guards against a broken one.
    for (size_t steps = 0; steps < prev.size(); ++steps) {
        id = prev[static_cast<size_t>(id)];
        if (id == Const::StubIndex || id == Const::StartEdgeID) {
            break;
        }
        const Geo::Edge* edge =
            multithreading ? mMesh->GetAdjacentEdgeWithMultithreading(id, context) : &mMesh->GetAdjacentEdge(id);
        if (edge != nullptr) {
            // The funnel reads every portal's record soon: asked for together, they arrive side by side.
            __builtin_prefetch(&edge->Vertice0);
            __builtin_prefetch(&edge->Inflect1);
            portals.push_back(edge);
        }
    }
    std::ranges::reverse(portals);
    // `WtCoord` is saved and written back around `SetPoint`, so the call leaves it as it was.
    const Geo::Coord weight = context.tempFinalEdge.WtCoord;
    context.tempFinalEdge.SetPoint(dstCoord);
    context.tempFinalEdge.WtCoord = weight;
    // The goal joins as a last portal without width, so the funnel tests it like the edges before
    // it.
    portals.push_back(&context.tempFinalEdge);
    return portals;
}

// Each corner becomes the new apex, and the scan resumes at the portal after the one the corner
// lies on: a corner on portal 3 continues with portal 4, even if a later portal revealed it. When
// no corner is left, the goal is in straight sight and ends the route. An empty portal list adds
// nothing.
void NaviMgr::FindWay(std::span<const Geo::Edge* const> edgeList, std::vector<Geo::Coord>& ways, int startEdge,
                      Geo::Coord startCoord, Geo::Coord endCoord, InflectingVertexCache& cache)
{
    Geo::Coord apex = startCoord;
    while (!edgeList.empty() && !apex.IsEqual(endCoord)) {
        const InflectVertex* corner = FindNextInflectVertice(edgeList, startEdge, apex, cache);
        if (corner == nullptr) {
            ways.push_back(endCoord);
            return;
        }
        apex = corner->GetVertice();
        ways.push_back(apex);
        startEdge = corner->EdgeIdx + 1;
    }
}

InflectVertex* NaviMgr::FindNextInflectVertice(std::span<const Geo::Edge* const> edgeList, int startEdge,
                                               Geo::Coord curCoord, InflectingVertexCache& cache)
{
    InflectVertex* curL = nullptr;
    InflectVertex* curR = nullptr;
    for (auto i = static_cast<size_t>(std::max(startEdge, 0)); i < edgeList.size(); ++i) {
        const Geo::Edge& portal = *edgeList[i];
        InflectVertex* l = nullptr;
        InflectVertex* r = nullptr;
        Geo::GeoUtils::GenLeftAndRightVector(curCoord, portal, static_cast<int32_t>(i), l, r, cache);
        // A portal seen edge-on from the apex, or touching it, has no opening to narrow the funnel
        // with. The goal's two ends coincide and also give 0, so virtual edges are exempt;
        // otherwise the goal would never be tested.
        if (!portal.IsVirtualEdge() && l->Vec.Cross(r->Vec) == 0) {
            continue;
        }
        // The first usable portal opens the funnel. If that is the goal itself, the loop ends
        // without a corner and the way is straight.
        if (curL == nullptr || curR == nullptr) {
            curL = l;
            curR = r;
            continue;
        }
        bool found = false;
        InflectVertex* corner = FindInflectVertice(curL, curR, l, r, found);
        if (found) {
            return corner;
        }
    }
    return nullptr;
}

// Tests the next portal against the funnel between `curLVec` and `curRVec`. If both its ends lie
// beyond one side, that side's vertex is the corner. Otherwise each side moves in only if the new
// end lies within the funnel. Taking Cross as x1*y2 - y1*x2, left (-1, 2) and right (1, 2): ends
// (-3, 2) and (-2, 2) give a = 4, b = 2, so the left vertex is the corner; ends (0, 2) and (2, 2)
// move the left side to (0, 2) and leave the right.
InflectVertex* NaviMgr::FindInflectVertice(InflectVertex*& curLVec, InflectVertex*& curRVec, InflectVertex* lVec,
                                           InflectVertex* rVec, bool& found)
{
    const int64_t a = curLVec->Vec.Cross(lVec->Vec);
    const int64_t b = curLVec->Vec.Cross(rVec->Vec);
    const int64_t c = curRVec->Vec.Cross(lVec->Vec);
    const int64_t d = curRVec->Vec.Cross(rVec->Vec);
    found = false;
    if (a > 0 && b > 0) {
        found = true;
        return curLVec;
    }
    if (c < 0 && d < 0) {
        found = true;
        return curRVec;
    }
    // The products were taken before either side moves, so moving the left does not affect the
    // test for the right. The new sides reach the caller by reference and apply to its next
    // portal.
    if (a <= 0 && c >= 0) {
        curLVec = lVec;
    }
    if (b <= 0 && d >= 0) {
        curRVec = rVec;
    }
    return nullptr;
}

} // namespace QEL::Map::Nav
