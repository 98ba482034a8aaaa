#pragma once

#include "map/navigation/NavConst.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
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
class Matrix
{
public:
    void CreateMatrix(const NavMesh& mesh);

    const std::vector<int32_t>& GetAdjacentEdgeIDs(int32_t edgeID) const
    {
        return mEdgeAdjacentEdgeIDs[static_cast<size_t>(edgeID)];
    }
    /// The context's overlay list where it has one.
    const std::vector<int32_t>& GetAdjacentEdgeIDsForMultithreading(int32_t edgeID, const ThreadContext& context) const;
    int32_t GetAdjacentEdgeIDsLength() const { return static_cast<int32_t>(mEdgeAdjacentEdgeIDs.size()); }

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
    std::vector<std::vector<int32_t>> mEdgeAdjacentEdgeIDs;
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
