#include "map/navigation/VisibleAStar.h"

#include "map/navigation/GeoUtils.h"
#include "map/navigation/Matrix.h"
#include "map/navigation/NavMesh.h"
#include "map/navigation/ThreadContext.h"

#include <algorithm>
#include <cstdlib>

namespace QEL::Map::Nav {
namespace {

constexpr double kSmallestFloat = 1.401298e-45;

/// Where a single-threaded search reads: the shared edge table and graph.
struct SharedAccess
{
    NavMesh& mesh;
    const Matrix& graph;

    const Geo::Edge& Edge(int32_t id) const { return mesh.GetAdjacentEdge(id); }
    std::span<const int32_t> Neighbours(int32_t id) const { return graph.GetAdjacentEdgeIDs(id); }
    Geo::Coord Weight(int32_t id) const { return mesh.GetAdjacentEdge(id).WtCoord; }
};

/// Where a worker's search reads: its own virtual edges, overlay and the weight points of its virtual nodes.
struct ContextAccess
{
    const NavMesh& mesh;
    const Matrix& graph;
    ThreadContext& context;

    const Geo::Edge& Edge(int32_t id) const { return *mesh.GetAdjacentEdgeWithMultithreading(id, context); }
    std::span<const int32_t> Neighbours(int32_t id) const
    {
        return graph.GetAdjacentEdgeIDsForMultithreading(id, context);
    }
    Geo::Coord Weight(int32_t id) const { return context.wtCoords[static_cast<size_t>(id)]; }
};

/// Whether b lies farther from the target than a, by at least the smallest float, in the distances' doubles. Where the
/// squares of both distances are integers well within a double's exact range, distinct squares have distinct roots,
/// so comparing the squares gives the same answer without the roots.
bool FartherFrom(Geo::Coord target, Geo::Coord a, Geo::Coord b)
{
    constexpr int64_t kExact = int64_t{1} << 24;
    const int64_t ax = Geo::detail::Diff(a.X, target.X);
    const int64_t az = Geo::detail::Diff(a.Z, target.Z);
    const int64_t bx = Geo::detail::Diff(b.X, target.X);
    const int64_t bz = Geo::detail::Diff(b.Z, target.Z);
    if (std::max({std::abs(ax), std::abs(az), std::abs(bx), std::abs(bz)}) < kExact) {
        return bx * bx + bz * bz > ax * ax + az * az;
    }
    const double d0 = Geo::GeoUtils::CalDstCoordToCoord(a, target);
    const double d1 = Geo::GeoUtils::CalDstCoordToCoord(b, target);
    return d1 - d0 >= kSmallestFloat;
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
    indices[static_cast<size_t>(a.ID)] = i;
    indices[static_cast<size_t>(b.ID)] = j;
}

[[gnu::always_inline]] inline void NodeHeap::Push(WeightedNode node)
{
    indices[static_cast<size_t>(node.ID)] = Len();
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
    (void)idx;
    HeapPush({id, weight});
}

[[gnu::always_inline]] inline void NodeHeap::HeapPush(WeightedNode node)
{
    Push(node);
    Up(Len() - 1);
}

NodeHeap::WeightedNode NodeHeap::HeapPop()
{
    const WeightedNode top = nodes.front();
    const WeightedNode last = nodes.back();
    nodes.pop_back();
    indices[static_cast<size_t>(top.ID)] = -1;
    if (!nodes.empty()) {
        Place(last, 0);
        Down(0, Len());
    }
    return top;
}

void NodeHeap::Fix(int i)
{
    if (!Down(i, Len())) {
        Up(i);
    }
}

void NodeHeap::Place(WeightedNode node, int at)
{
    Place(nodes.data(), indices.data(), node, at);
}

void NodeHeap::Place(WeightedNode* heap, int32_t* where, WeightedNode node, int at)
{
    where[node.ID] = at;
    heap[at] = node;
}

// Up and Down move the node through a hole, as swapping it with each parent or child would leave the heap, at half
// the stores. They hold the two tables' places themselves: the compiler could not tell that a store into one leaves
// the vectors' own pointers as they were.

[[gnu::always_inline]] inline void NodeHeap::Up(int j)
{
    WeightedNode* const heap = nodes.data();
    int32_t* const where = indices.data();
    const WeightedNode node = heap[j];
    while (j > 0) {
        const int i = (j - 1) / 2;
        if (!(node.weight < heap[i].weight)) {
            break;
        }
        Place(heap, where, heap[i], j);
        j = i;
    }
    Place(heap, where, node, j);
}

bool NodeHeap::Down(int i0, int n)
{
    WeightedNode* const heap = nodes.data();
    int32_t* const where = indices.data();
    const WeightedNode node = heap[i0];
    int i = i0;
    while (true) {
        const int j1 = 2 * i + 1;
        if (j1 >= n || j1 < 0) {
            break;
        }
        // The smaller child, the left one on a tie, chosen without a branch: which it is can't be foretold.
        const int j = j1 + static_cast<int>(j1 + 1 < n && heap[j1 + 1].weight < heap[j1].weight);
        if (!(heap[j].weight < node.weight)) {
            break;
        }
        Place(heap, where, heap[j], i);
        i = j;
    }
    Place(heap, where, node, i);
    return i > i0;
}

VisibleAStar::VisibleAStar(size_t nodeCnt) : states(nodeCnt), prev(nodeCnt, -1), nodeheap(nodeCnt) {}

void VisibleAStar::Clean()
{
    for (const int32_t i : cleanIndexs) {
        states[static_cast<size_t>(i)] = {};
        prev[static_cast<size_t>(i)] = -1;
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
    NodeState* const state = states.data();
    state[srcIdx].dist = 0;
    state[srcIdx].weight = access.Weight(srcIdx);
    cleanIndexs.push_back(srcIdx);
    nodeheap.DecreaseKey(srcIdx, 0, -1);
    const Geo::Coord target = access.Weight(dstIdx);
    // The heuristic measures to the destination's weight point as it stands, which a step onto it moves.
    Geo::Coord dstWeight = target;
    bool found = false;
    while (nodeheap.Len() > 0) {
        const int32_t e = nodeheap.HeapPop().ID;
        const Matrix::Node& node = access.graph.GetNode(e);
        if (!typeSetting.empty() && !Matrix::IsWalkable(node, typeSetting)) {
            continue;
        }
        if (e == dstIdx) {
            found = true;
            break;
        }
        if (state[e].visited) {
            continue;
        }
        state[e].visited = true;
        cleanIndexs.push_back(e);
        const uint32_t d = state[e].dist;
        const Geo::Coord from = state[e].weight;
        for (const int32_t n : access.Neighbours(e)) {
            NodeState& next = state[n];
            if (next.visited) {
                continue;
            }
            const Matrix::Node& neighbour = access.graph.GetNode(n);
            Geo::Coord q0 = neighbour.end0;
            Geo::Coord q1 = neighbour.end1;
            if (n <= Const::EndEdgeID) {
                // A virtual node's point is the request's, wherever a list holds it.
                const Geo::Edge& edge = access.Edge(n);
                q0 = edge.Vertice0;
                q1 = edge.Vertice1;
            }
            Geo::Coord w;
            if (const auto cross = Geo::GeoUtils::GetCrossCoord(from, target, q0, q1)) {
                w = *cross;
            } else {
                w = FartherFrom(target, q0, q1) ? q0 : q1;
            }
            next.weight = w;
            if (n == dstIdx) {
                dstWeight = w;
            }
            // Both roots before the test: the heuristic's is wasted where the node is not improved, but it does not
            // wait behind the test.
            const double step = Geo::GeoUtils::CalDstCoordToCoord(from, w);
            const double ahead = Geo::GeoUtils::CalDstCoordToCoord(w, dstWeight);
            const uint32_t cost = d + Geo::GeoUtils::SaturatingUInt32(step);
            if (cost >= next.dist) {
                continue;
            }
            next.dist = cost;
            prev[static_cast<size_t>(n)] = e;
            cleanIndexs.push_back(n);
            nodeheap.DecreaseKey(n, cost + Geo::GeoUtils::SaturatingUInt32(ahead), -1);
        }
    }
    nodeheap.Reset();
    return found ? &prev : nullptr;
}

} // namespace QEL::Map::Nav
