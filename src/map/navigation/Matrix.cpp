/*
 * Builds the search graph over shared triangle edges and splices a request's source and
 * destination into it. CreateMatrix walks the triangles twice, first to size each node's run and
 * then to fill it through Append. A request then either changes the shared table with
 * AdjustEdgeMartix and undoes that with RevertEdgeMatrix, or records its changes in its context's
 * MatrixModifier and drops them with RevertEdgeMatrixWithMultithreading. Each splice has to be
 * undone before the next request, or the old virtual nodes remain linked. The in-place splice
 * takes no lock.
 */
#include "map/navigation/Matrix.h"

#include "map/navigation/NavMesh.h"
#include "map/navigation/ThreadContext.h"

#include <algorithm>

namespace QEL::Map::Nav {
namespace {

/// The triangle's edges that are graph nodes, in order.
template <class Visit>
void ForEachCountingEdge(const NavMesh& mesh, int32_t polygonID, Visit&& visit)
{
    const Geo::Triangle& t = mesh.triangles()[static_cast<size_t>(polygonID)];
    for (int i = 0; i < 3; ++i) {
        if (mesh.IsAdjacencyEdge(t.GetEdgeID(i))) {
            visit(i, t.GetEdgeID(i));
        }
    }
}

/// The edges at positions i + 1 and i + 2 that are graph nodes; -1 for one that is not.
std::array<int32_t, 2> Partners(const NavMesh& mesh, const Geo::Triangle& t, int i)
{
    // For edges 7, 4 and 9 and i = 1, the positions looked at are 2 and 0, giving {9, 7}; if 7 is
    // not a graph node the result is {9, -1}.
    std::array<int32_t, 2> partners{-1, -1};
    for (int k = 1; k <= 2; ++k) {
        const int32_t id = t.GetEdgeID((i + k) % 3);
        partners[static_cast<size_t>(k - 1)] = mesh.IsAdjacencyEdge(id) ? id : -1;
    }
    return partners;
}

/// A triangle's type, or -1 for an index that names none.
int32_t TypeOf(const NavMesh& mesh, int32_t triangle)
{
    const auto triangles = mesh.triangles();
    if (triangle < 0 || static_cast<size_t>(triangle) >= triangles.size()) {
        return -1;
    }
    return triangles[static_cast<size_t>(triangle)].mCustomType;
}

} // namespace

void MatrixModifier::RecordModification(int32_t edgeID, const std::vector<int32_t>& adjacentEdgeIDs)
{
    std::vector<int32_t>* list = nullptr;
    // An edge has at most one entry, since a new one is added only when this scan finds none, so
    // running on past a match changes nothing.
    for (auto& [id, entry] : mModifiedEdgeIDs) {
        if (id == edgeID) {
            list = entry;
        }
    }
    if (list == nullptr) {
        // mUsedLists counts the lists handed out since the last Clear; a new one is allocated only
        // when all are taken. The unique_ptr keeps each list at its address while mLists grows, so
        // the stored pointers stay valid.
        if (mUsedLists == mLists.size()) {
            mLists.push_back(std::make_unique<std::vector<int32_t>>());
        }
        list = mLists[mUsedLists++].get();
        list->clear();
        mModifiedEdgeIDs.emplace_back(edgeID, list);
    }
    for (const int32_t id : adjacentEdgeIDs) {
        if (std::ranges::find(*list, id) == list->end()) {
            list->push_back(id);
        }
    }
}

const std::vector<int32_t>* MatrixModifier::GetAdjacentEdgeIDs(int32_t edgeID) const
{
    for (const auto& [id, list] : mModifiedEdgeIDs) {
        if (id == edgeID) {
            return list;
        }
    }
    // Null means that the edge is unchanged and the shared list applies.
    return nullptr;
}

void MatrixModifier::Clear()
{
    // The vectors keep their capacity, so later requests on this context can record without
    // allocating again.
    for (auto& [id, list] : mModifiedEdgeIDs) {
        list->clear();
    }
    mModifiedEdgeIDs.clear();
    mUsedLists = 0;
}

void Matrix::CreateMatrix(const NavMesh& mesh)
{
    const auto edges = mesh.adjacentEdges();
    mNodes.assign(edges.size(), {});
    mRoom.assign(edges.size(), 0);
    // A splice takes a triangle's partners out of an edge's run and puts one virtual node in: the run grows only
    // where that triangle gives it no partner. The virtual nodes take up to three neighbours from each triangle.
    std::vector<uint32_t> count(edges.size(), 0);
    for (const Geo::Triangle& t : mesh.triangles()) {
        for (int i = 0; i < 3; ++i) {
            const int32_t id = t.GetEdgeID(i);
            if (!mesh.IsAdjacencyEdge(id)) {
                continue;
            }
            const auto partners = Partners(mesh, t, i);
            const auto given = static_cast<uint32_t>(std::ranges::count_if(partners, [](int32_t p) { return p >= 0; }));
            count[static_cast<size_t>(id)] += given;
            // A triangle without partners still reserves one place. An edge with 2 partners on one
            // side and none on the other gets room 3, enough for a virtual node on the empty side.
            mRoom[static_cast<size_t>(id)] += given == 0 ? 1 : given;
        }
    }
    for (const int32_t virtualID : {Const::StartEdgeID, Const::EndEdgeID}) {
        if (static_cast<size_t>(virtualID) < mRoom.size()) {
            mRoom[static_cast<size_t>(virtualID)] = std::max<uint32_t>(mRoom[static_cast<size_t>(virtualID)], 3);
        }
    }
    size_t at = 0;
    for (size_t id = 0; id < edges.size(); ++id) {
        // Runs lie back to back by room, not by count: rooms 3, 3 and 4 give begins 0, 3 and 6 and
        // a table of 10 entries.
        mNodes[id].begin = static_cast<uint32_t>(at);
        mNodes[id].end0 = edges[id].Vertice0;
        mNodes[id].end1 = edges[id].Vertice1;
        mNodes[id].type0 = TypeOf(mesh, edges[id].mAdjacentTriangle0);
        mNodes[id].type1 = TypeOf(mesh, edges[id].mAdjacentTriangle1);
        at += mRoom[id];
    }
    mTable.assign(at, {});
    // The rooms were summed over these same triangles, so the appends below fit without moving a
    // run.
    for (const Geo::Triangle& t : mesh.triangles()) {
        for (int i = 0; i < 3; ++i) {
            const int32_t id = t.GetEdgeID(i);
            if (!mesh.IsAdjacencyEdge(id)) {
                continue;
            }
            for (const int32_t partner : Partners(mesh, t, i)) {
                if (partner >= 0) {
                    Append(id, partner);
                }
            }
        }
    }
}

void Matrix::Append(int32_t edgeID, int32_t neighbour)
{
    Node& node = mNodes[static_cast<size_t>(edgeID)];
    uint32_t& room = mRoom[static_cast<size_t>(edgeID)];
    if (node.count == room) {
        // Only a mesh whose triangles name one edge twice, or an edge on more than two triangles, gets here.
        const auto begin = static_cast<uint32_t>(mTable.size());
        // The room doubles, with a minimum of 4: 1 becomes 4 and 3 becomes 6. The old run stays in
        // the table unused until CreateMatrix rebuilds it.
        room = std::max<uint32_t>(4, 2 * room);
        mTable.resize(mTable.size() + room);
        std::copy_n(mTable.begin() + node.begin, node.count, mTable.begin() + begin);
        node.begin = begin;
    }
    mTable[node.begin + node.count++] = neighbour;
}

void Matrix::Remove(int32_t edgeID, int32_t a, int32_t b)
{
    Node& node = mNodes[static_cast<size_t>(edgeID)];
    const auto run = std::span(mTable).subspan(node.begin, node.count);
    // remove_if returns the tail left over after the kept ids move forward, so kept.size() is the
    // number taken out. The remaining ids keep their order, and a partner of -1 matches nothing.
    const auto kept = std::ranges::remove_if(run, [&](int32_t id) { return id == a || id == b; });
    node.count -= static_cast<uint32_t>(kept.size());
}

std::span<const int32_t> Matrix::GetAdjacentEdgeIDsForMultithreading(int32_t edgeID, const ThreadContext& context) const
{
    // The overlay list replaces the shared one and is not added to it. The returned span points
    // into the overlay, so it must not be used after Clear.
    if (const std::vector<int32_t>* overlay = context.matrixModifier->GetAdjacentEdgeIDs(edgeID)) {
        return *overlay;
    }
    return GetAdjacentEdgeIDs(edgeID);
}

void Matrix::AdjustEdgeMartix(const NavMesh& mesh, int32_t polygonID, int32_t newEdgeID, ThreadContext& context)
{
    const Geo::Triangle& t = mesh.triangles()[static_cast<size_t>(polygonID)];
    // With edges 7, 4 and 9 and new node 0, node 0 gains 7, 4 and 9; below, edge 7 loses 4 and 9
    // and gains 0, while its neighbours in the triangle on its other side stay.
    ForEachCountingEdge(mesh, polygonID, [&](int, int32_t id) { Append(newEdgeID, id); });
    ForEachCountingEdge(mesh, polygonID, [&](int i, int32_t id) {
        context.tempOtherIDs = Partners(mesh, t, i);
        Remove(id, context.tempOtherIDs[0], context.tempOtherIDs[1]);
        Append(id, newEdgeID);
    });
}

void Matrix::RevertEdgeMatrix(const NavMesh& mesh, int32_t polygonID, ThreadContext& context)
{
    const Geo::Triangle& t = mesh.triangles()[static_cast<size_t>(polygonID)];
    ForEachCountingEdge(mesh, polygonID, [&](int i, int32_t id) {
        // Both virtual ids go at once, so one call is enough for a triangle that holds source and
        // destination. Partners are appended without a test for duplicates, so a second call for
        // the same triangle would list them twice.
        Remove(id, Const::StartEdgeID, Const::EndEdgeID);
        context.tempBuffer.clear();
        for (const int32_t partner : Partners(mesh, t, i)) {
            if (partner >= 0) {
                context.tempBuffer.push_back(partner);
            }
        }
        for (const int32_t partner : context.tempBuffer) {
            Append(id, partner);
        }
    });
    // Only the counts are reset; the runs keep their place and room for the next request.
    mNodes[Const::StartEdgeID].count = 0;
    mNodes[Const::EndEdgeID].count = 0;
}

void Matrix::AdjustEdgeMartixForMultithreading(const NavMesh& mesh, int32_t polygonID, int32_t newEdgeID,
                                               ThreadContext& context) const
{
    const Geo::Triangle& t = mesh.triangles()[static_cast<size_t>(polygonID)];
    MatrixModifier& overlay = *context.matrixModifier;
    context.tempBuffer.clear();
    ForEachCountingEdge(mesh, polygonID, [&](int, int32_t id) { context.tempBuffer.push_back(id); });
    if (!context.tempBuffer.empty()) {
        // Recorded before the loop below, which reuses tempBuffer.
        overlay.RecordModification(newEdgeID, context.tempBuffer);
    }
    ForEachCountingEdge(mesh, polygonID, [&](int i, int32_t id) {
        const std::span<const int32_t> shared = GetAdjacentEdgeIDs(id);
        // Works on a copy, because other threads may be reading the shared run. With new node 0
        // and partners 4 and 9, a shared list 4, 9, 12, 13 is recorded as 12, 13, 0.
        context.tempBuffer.assign(shared.begin(), shared.end());
        const auto partners = Partners(mesh, t, i);
        std::erase_if(context.tempBuffer, [&](int32_t n) { return n == partners[0] || n == partners[1]; });
        context.tempBuffer.push_back(newEdgeID);
        overlay.RecordModification(id, context.tempBuffer);
    });
}

void Matrix::RevertEdgeMatrixWithMultithreading(ThreadContext& context)
{
    context.matrixModifier->Clear();
}

int32_t IDBuilder::GetIndexByKey(Key key)
{
    const std::scoped_lock lock(mLock);
    // The size is taken before the insertion, so the first key gets 0 and the next new one 1; a
    // known key keeps its number. The lock spans both steps, or two threads could give one number
    // to different keys.
    const auto [it, added] = key2Index.try_emplace(key, static_cast<int32_t>(key2Index.size()));
    return it->second;
}

} // namespace QEL::Map::Nav
