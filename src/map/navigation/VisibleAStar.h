#pragma once

#include "map/navigation/Coord.h"
#include "map/navigation/TriangleTypeSetting.h"

#include <cstdint>
#include <span>
#include <vector>

namespace QEL::Map::Nav {

class Matrix;
class NavMesh;
struct ThreadContext;

/// A search over the edge graph from node `srcIdx` to node `dstIdx`. The answer is the predecessor of every node
/// reached, valid until the next search on the same object, or none when the destination cannot be reached.
class PathAlgorithm
{
public:
    virtual ~PathAlgorithm() = default;
    /// Reads the shared graph while it holds the request's splice, so that no other search may run meanwhile.
    virtual const std::vector<int32_t>* FindPath(NavMesh& mesh, const Matrix& graph, int32_t srcIdx, int32_t dstIdx,
                                                 std::span<const TriangleTypeSlot> typeSetting,
                                                 ThreadContext& context) = 0;
    /// Writes only this object and the context.
    virtual const std::vector<int32_t>* FindPathWithMultithreading(const NavMesh& mesh, const Matrix& graph,
                                                                   int32_t srcIdx, int32_t dstIdx,
                                                                   std::span<const TriangleTypeSlot> typeSetting,
                                                                   ThreadContext& context) = 0;
};

/// The open set: a binary min-heap by priority, which knows where each node stands in it.
class NodeHeap
{
public:
    /// A queued node; its place in the heap is its index in `nodes`, which `indices` holds for it.
    struct WeightedNode
    {
        int32_t ID = 0;
        uint32_t weight = 0;
    };

    explicit NodeHeap(size_t nodeCount);

    int Len() const { return static_cast<int>(nodes.size()); }
    bool Less(int i, int j) const
    {
        return nodes[static_cast<size_t>(i)].weight < nodes[static_cast<size_t>(j)].weight;
    }
    void Swap(int i, int j);
    void Push(WeightedNode node);
    WeightedNode Pop();
    void Reset();
    /// Sets the priority of a queued node, in either direction, or queues it. The place given is not used: a node's
    /// place is where the heap puts it.
    void DecreaseKey(int32_t id, uint32_t weight, int32_t idx);

    /// The heap's routines, as they work on any heap.
    void HeapPush(WeightedNode node);
    WeightedNode HeapPop();
    void Fix(int i);

private:
    /// Puts the node at that place of the heap, and notes it there.
    void Place(WeightedNode node, int at);
    static void Place(WeightedNode* heap, int32_t* where, WeightedNode node, int at);
    void Up(int j);
    bool Down(int i0, int n);

    std::vector<WeightedNode> nodes;
    /// The heap position of each queued node; -1 for the others.
    std::vector<int32_t> indices;
};

/// An A* over shared edges whose positions are not fixed: stepping onto an edge puts its weight point where the
/// line toward the destination crosses it, or at its end nearer the destination, so that costs follow a line that
/// already hugs the straight way. One object per context.
class VisibleAStar : public PathAlgorithm
{
public:
    static constexpr uint32_t kUnreached = 2147483647;

    /// One object serves both kinds of search: each reads its weight points where its kind keeps them.
    explicit VisibleAStar(size_t nodeCnt);

    const std::vector<int32_t>* FindPath(NavMesh& mesh, const Matrix& graph, int32_t srcIdx, int32_t dstIdx,
                                         std::span<const TriangleTypeSlot> typeSetting,
                                         ThreadContext& context) override;
    const std::vector<int32_t>* FindPathWithMultithreading(const NavMesh& mesh, const Matrix& graph, int32_t srcIdx,
                                                           int32_t dstIdx,
                                                           std::span<const TriangleTypeSlot> typeSetting,
                                                           ThreadContext& context) override;
    /// Puts back what the last search wrote.
    void Clean();
    /// The best cost that the last search found for the node; `kUnreached` for one it did not reach.
    uint32_t Distance(int32_t node) const { return states[static_cast<size_t>(node)].dist; }

private:
    template <class Access>
    const std::vector<int32_t>* Search(const Access& access, int32_t srcIdx, int32_t dstIdx,
                                       std::span<const TriangleTypeSlot> typeSetting);

    /// What the search reads and writes of a neighbour together, in one place: its cost, its mark and the weight
    /// point that the last step onto it placed. The weight points are the search's own: the shared edges and a
    /// worker's context keep only the request's two points.
    struct NodeState
    {
        uint32_t dist = kUnreached;
        bool visited = false;
        Geo::Coord weight;
    };

    std::vector<NodeState> states;
    std::vector<int32_t> prev;
    std::vector<int32_t> cleanIndexs;
    NodeHeap nodeheap;
};

} // namespace QEL::Map::Nav
