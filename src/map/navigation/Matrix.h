#pragma once

#include "map/navigation/Coord.h"
#include "map/navigation/NavConst.h"
#include "map/navigation/TriangleTypeSetting.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

namespace QEL::Map::Nav {

class NavMesh;
struct ThreadContext;

/// A search's changes to the graph, kept apart from the shared lists: a worker thread's request splices its source
/// and destination here, so that it never writes what other threads read. Belongs to one context.
class MatrixModifier
{
public:
    /// Adds to the edge's overlay list every id that it does not hold yet.
    void RecordModification(int32_t edgeID, const std::vector<int32_t>& adjacentEdgeIDs);
    /// The overlay list of the edge, or none.
    const std::vector<int32_t>* GetAdjacentEdgeIDs(int32_t edgeID) const;
    /// Empties every overlay list and keeps them for reuse.
    void Clear();

private:
    /// A request changes at most eight nodes, so a short list beats a table.
    std::vector<std::pair<int32_t, std::vector<int32_t>*>> mModifiedEdgeIDs;
    std::vector<std::unique_ptr<std::vector<int32_t>>> mLists;
    size_t mUsedLists = 0;
};

/// The search graph: one node per entry of the mesh's edge table, and an edge between two shared edges of one
/// triangle. Nodes 0 and 1 are the request's source and destination, spliced in for one request.
///
/// Every node's neighbours lie in one table of ids, each node's in a run of its own in the order that the lists of
/// the graph's definition hold them, and every node has a record of what a search reads of it: where its run lies,
/// its edge's two ends and the types of the triangles beside it. A search that weighs a neighbour reads its record,
/// which it reads again when it takes the node. A node's run has room for what a splice adds to it; one that
/// outgrows its room moves to the table's end.
class Matrix
{
public:
    /// What a search reads of a node: where its neighbours lie, its edge's ends (those of the mesh's entry; a
    /// virtual node's are the request's, in the context that asks) and the types of the triangles beside its edge
    /// (-1 for none).
    struct Node
    {
        Geo::Coord end0;
        Geo::Coord end1;
        uint32_t begin = 0;
        uint32_t count = 0;
        int32_t type0 = -1;
        int32_t type1 = -1;
    };

    void CreateMatrix(const NavMesh& mesh);

    std::span<const int32_t> GetAdjacentEdgeIDs(int32_t edgeID) const
    {
        const Node& node = mNodes[static_cast<size_t>(edgeID)];
        return {mTable.data() + node.begin, node.count};
    }
    /// The context's overlay list where it has one.
    std::span<const int32_t> GetAdjacentEdgeIDsForMultithreading(int32_t edgeID, const ThreadContext& context) const;
    int32_t GetAdjacentEdgeIDsLength() const { return static_cast<int32_t>(mNodes.size()); }
    const Node& GetNode(int32_t edgeID) const { return mNodes[static_cast<size_t>(edgeID)]; }
    /// False when a triangle beside the node's edge has a type whose setting is not walkable, as the edge itself
    /// tells; a virtual node is walkable.
    static bool IsWalkable(const Node& node, std::span<const TriangleTypeSlot> setting)
    {
        return (node.type0 < 0 || IsTypeWalkable(setting, static_cast<uint16_t>(node.type0))) &&
               (node.type1 < 0 || IsTypeWalkable(setting, static_cast<uint16_t>(node.type1)));
    }

    /// Links the virtual node `newEdgeID` with the triangle's shared edges, in the shared lists, and unlinks those
    /// edges from each other, so that a route enters the triangle only to reach the virtual node.
    void AdjustEdgeMartix(const NavMesh& mesh, int32_t polygonID, int32_t newEdgeID, ThreadContext& context);
    /// Undoes both splices of a triangle: the partners come back at the ends of their lists.
    void RevertEdgeMatrix(const NavMesh& mesh, int32_t polygonID, ThreadContext& context);
    /// The same splice in the context's overlay.
    void AdjustEdgeMartixForMultithreading(const NavMesh& mesh, int32_t polygonID, int32_t newEdgeID,
                                           ThreadContext& context) const;
    static void RevertEdgeMatrixWithMultithreading(ThreadContext& context);

private:
    void Append(int32_t edgeID, int32_t neighbour);
    void Remove(int32_t edgeID, int32_t a, int32_t b);

    std::vector<Node> mNodes;
    /// How many entries each node's run holds at most; read only by the splices.
    std::vector<uint32_t> mRoom;
    std::vector<int32_t> mTable;
};

/// Numbers edge keys in the order they are first asked for. Any thread may ask.
class IDBuilder
{
public:
    using Key = std::pair<int32_t, int32_t>;

    explicit IDBuilder(size_t capacity = 0) { (void)capacity; }

    int32_t GetIndexByKey(Key key);
    /// The smaller index first.
    static Key GenEdgeKey(int32_t i, int32_t j) { return {std::min(i, j), std::max(i, j)}; }

private:
    std::mutex mLock;
    std::map<Key, int32_t> key2Index;
};

} // namespace QEL::Map::Nav
