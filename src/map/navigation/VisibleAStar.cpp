#include "map/navigation/VisibleAStar.h"

#include "map/navigation/GeoUtils.h"
#include "map/navigation/Matrix.h"
#include "map/navigation/NavMesh.h"
#include "map/navigation/ThreadContext.h"

namespace QEL::Map::Nav {
namespace {

constexpr double kSmallestFloat = 1.401298e-45;

/// Where a single-threaded search reads and writes: the shared edge table and graph.
struct SharedAccess
{
    NavMesh& mesh;
    const Matrix& graph;

    const Geo::Edge& Edge(int32_t id) const { return mesh.GetAdjacentEdge(id); }
    const std::vector<int32_t>& Neighbours(int32_t id) const { return graph.GetAdjacentEdgeIDs(id); }
    Geo::Coord Weight(int32_t id) const { return mesh.GetAdjacentEdge(id).WtCoord; }
    void SetWeight(int32_t id, Geo::Coord w) const { mesh.GetAdjacentEdge(id).WtCoord = w; }
    std::span<const Geo::Triangle> Triangles() const { return mesh.triangles(); }
};

/// Where a worker's search reads and writes: its own virtual edges, overlay and weight points.
struct ContextAccess
{
    const NavMesh& mesh;
    const Matrix& graph;
    ThreadContext& context;

    const Geo::Edge& Edge(int32_t id) const { return *mesh.GetAdjacentEdgeWithMultithreading(id, context); }
    const std::vector<int32_t>& Neighbours(int32_t id) const
    {
        return graph.GetAdjacentEdgeIDsForMultithreading(id, context);
    }
    Geo::Coord Weight(int32_t id) const { return context.wtCoords[static_cast<size_t>(id)]; }
    void SetWeight(int32_t id, Geo::Coord w) const { context.wtCoords[static_cast<size_t>(id)] = w; }
    std::span<const Geo::Triangle> Triangles() const { return mesh.triangles(); }
};

/// The heuristic: the distance between the weight points of the node and the destination.
template <class Access>
uint32_t EdgeHeuristic(const Access& access, int32_t curID, int32_t dstID)
{
    return Geo::GeoUtils::SaturatingUInt32(
        Geo::GeoUtils::CalDstCoordToCoord(access.Weight(curID), access.Weight(dstID)));
}

} // namespace

NodeHeap::NodeHeap(size_t nodeCount) : indices(nodeCount, -1)
{
    nodes.reserve(nodeCount);
}

void NodeHeap::Swap(int i, int j)
{
    auto& a = nodes[static_cast<size_t>(i)];
    auto& b = nodes[static_cast<size_t>(j)];
    std::swap(a, b);
    a.idx = i;
    b.idx = j;
    indices[static_cast<size_t>(a.ID)] = i;
    indices[static_cast<size_t>(b.ID)] = j;
}

void NodeHeap::Push(WeightedNode node)
{
    node.idx = Len();
    indices[static_cast<size_t>(node.ID)] = node.idx;
    nodes.push_back(node);
}

NodeHeap::WeightedNode NodeHeap::Pop()
{
    const WeightedNode node = nodes.back();
    nodes.pop_back();
    indices[static_cast<size_t>(node.ID)] = -1;
    return node;
}

void NodeHeap::Reset()
{
    for (const WeightedNode& node : nodes) {
        indices[static_cast<size_t>(node.ID)] = -1;
    }
    nodes.clear();
}

void NodeHeap::DecreaseKey(int32_t id, uint32_t weight, int32_t idx)
{
    const int32_t at = indices[static_cast<size_t>(id)];
    if (at >= 0) {
        nodes[static_cast<size_t>(at)].weight = weight;
        Fix(at);
        return;
    }
    HeapPush({idx, id, weight});
}

void NodeHeap::HeapPush(WeightedNode node)
{
    Push(node);
    Up(Len() - 1);
}

NodeHeap::WeightedNode NodeHeap::HeapPop()
{
    const int n = Len() - 1;
    Swap(0, n);
    Down(0, n);
    return Pop();
}

void NodeHeap::Fix(int i)
{
    if (!Down(i, Len())) {
        Up(i);
    }
}

void NodeHeap::Up(int j)
{
    while (true) {
        const int i = (j - 1) / 2;
        if (i == j || !Less(j, i)) {
            break;
        }
        Swap(i, j);
        j = i;
    }
}

bool NodeHeap::Down(int i0, int n)
{
    int i = i0;
    while (true) {
        const int j1 = 2 * i + 1;
        if (j1 >= n || j1 < 0) {
            break;
        }
        int j = j1;
        if (const int j2 = j1 + 1; j2 < n && Less(j2, j1)) {
            j = j2;
        }
        if (!Less(j, i)) {
            break;
        }
        Swap(i, j);
        i = j;
    }
    return i > i0;
}

VisibleAStar::VisibleAStar(size_t nodeCnt)
    : dist(nodeCnt, kUnreached), prev(nodeCnt, -1), visited(nodeCnt, 0), nodeheap(nodeCnt)
{}

void VisibleAStar::Clean()
{
    for (const int32_t i : cleanIndexs) {
        dist[static_cast<size_t>(i)] = kUnreached;
        prev[static_cast<size_t>(i)] = -1;
        visited[static_cast<size_t>(i)] = 0;
    }
    cleanIndexs.clear();
}

const std::vector<int32_t>* VisibleAStar::FindPath(NavMesh& mesh, const Matrix& graph, int32_t srcIdx, int32_t dstIdx,
                                                   std::span<const TriangleTypeSlot> typeSetting,
                                                   ThreadContext& context)
{
    (void)context;
    return Search(SharedAccess{mesh, graph}, srcIdx, dstIdx, typeSetting);
}

const std::vector<int32_t>* VisibleAStar::FindPathWithMultithreading(const NavMesh& mesh, const Matrix& graph,
                                                                     int32_t srcIdx, int32_t dstIdx,
                                                                     std::span<const TriangleTypeSlot> typeSetting,
                                                                     ThreadContext& context)
{
    return Search(ContextAccess{mesh, graph, context}, srcIdx, dstIdx, typeSetting);
}

template <class Access>
const std::vector<int32_t>* VisibleAStar::Search(const Access& access, int32_t srcIdx, int32_t dstIdx,
                                                 std::span<const TriangleTypeSlot> typeSetting)
{
    Clean();
    dist[static_cast<size_t>(srcIdx)] = 0;
    cleanIndexs.push_back(srcIdx);
    nodeheap.DecreaseKey(srcIdx, 0, -1);
    const Geo::Coord target = access.Weight(dstIdx);
    bool found = false;
    while (nodeheap.Len() > 0) {
        const int32_t e = nodeheap.HeapPop().ID;
        if (!typeSetting.empty() && !access.Edge(e).IsWalkable(typeSetting, access.Triangles())) {
            continue;
        }
        if (e == dstIdx) {
            found = true;
            break;
        }
        if (visited[static_cast<size_t>(e)] != 0) {
            continue;
        }
        visited[static_cast<size_t>(e)] = 1;
        cleanIndexs.push_back(e);
        const uint32_t d = dist[static_cast<size_t>(e)];
        const Geo::Coord from = access.Weight(e);
        for (const int32_t n : access.Neighbours(e)) {
            if (visited[static_cast<size_t>(n)] != 0) {
                continue;
            }
            const Geo::Edge& edge = access.Edge(n);
            Geo::Coord w;
            if (const auto cross = Geo::GeoUtils::GetCrossCoord(from, target, edge.Vertice0, edge.Vertice1)) {
                w = *cross;
            } else {
                const double d0 = Geo::GeoUtils::CalDstCoordToCoord(edge.Vertice0, target);
                const double d1 = Geo::GeoUtils::CalDstCoordToCoord(edge.Vertice1, target);
                w = d1 - d0 >= kSmallestFloat ? edge.Vertice0 : edge.Vertice1;
            }
            access.SetWeight(n, w);
            const uint32_t cost = d + Geo::GeoUtils::SaturatingUInt32(Geo::GeoUtils::CalDstCoordToCoord(from, w));
            if (cost >= dist[static_cast<size_t>(n)]) {
                continue;
            }
            dist[static_cast<size_t>(n)] = cost;
            prev[static_cast<size_t>(n)] = e;
            cleanIndexs.push_back(n);
            nodeheap.DecreaseKey(n, cost + EdgeHeuristic(access, n, dstIdx), -1);
        }
    }
    nodeheap.Reset();
    return found ? &prev : nullptr;
}

} // namespace QEL::Map::Nav
