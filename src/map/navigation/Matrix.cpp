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
    std::array<int32_t, 2> partners{-1, -1};
    for (int k = 1; k <= 2; ++k) {
        const int32_t id = t.GetEdgeID((i + k) % 3);
        partners[static_cast<size_t>(k - 1)] = mesh.IsAdjacencyEdge(id) ? id : -1;
    }
    return partners;
}

void Remove(std::vector<int32_t>& list, int32_t a, int32_t b)
{
    std::erase_if(list, [&](int32_t id) { return id == a || id == b; });
}

} // namespace

void MatrixModifier::RecordModification(int32_t edgeID, const std::vector<int32_t>& adjacentEdgeIDs)
{
    std::vector<int32_t>* list = nullptr;
    for (auto& [id, entry] : mModifiedEdgeIDs) {
        if (id == edgeID) {
            list = entry;
        }
    }
    if (list == nullptr) {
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
    return nullptr;
}

void MatrixModifier::Clear()
{
    for (auto& [id, list] : mModifiedEdgeIDs) {
        list->clear();
    }
    mModifiedEdgeIDs.clear();
    mUsedLists = 0;
}

void Matrix::CreateMatrix(const NavMesh& mesh)
{
    mEdgeAdjacentEdgeIDs.assign(mesh.adjacentEdges().size(), {});
    for (const Geo::Triangle& t : mesh.triangles()) {
        for (int i = 0; i < 3; ++i) {
            const int32_t id = t.GetEdgeID(i);
            if (!mesh.IsAdjacencyEdge(id)) {
                continue;
            }
            auto& list = mEdgeAdjacentEdgeIDs[static_cast<size_t>(id)];
            for (const int32_t partner : Partners(mesh, t, i)) {
                if (partner >= 0) {
                    list.push_back(partner);
                }
            }
        }
    }
    for (auto& list : mEdgeAdjacentEdgeIDs) {
        list.shrink_to_fit();
    }
}

const std::vector<int32_t>& Matrix::GetAdjacentEdgeIDsForMultithreading(int32_t edgeID,
                                                                        const ThreadContext& context) const
{
    if (const std::vector<int32_t>* overlay = context.matrixModifier->GetAdjacentEdgeIDs(edgeID)) {
        return *overlay;
    }
    return GetAdjacentEdgeIDs(edgeID);
}

void Matrix::AdjustEdgeMartix(const NavMesh& mesh, int32_t polygonID, int32_t newEdgeID, ThreadContext& context)
{
    const Geo::Triangle& t = mesh.triangles()[static_cast<size_t>(polygonID)];
    ForEachCountingEdge(mesh, polygonID,
                        [&](int, int32_t id) { mEdgeAdjacentEdgeIDs[static_cast<size_t>(newEdgeID)].push_back(id); });
    ForEachCountingEdge(mesh, polygonID, [&](int i, int32_t id) {
        context.tempOtherIDs = Partners(mesh, t, i);
        auto& list = mEdgeAdjacentEdgeIDs[static_cast<size_t>(id)];
        Remove(list, context.tempOtherIDs[0], context.tempOtherIDs[1]);
        list.push_back(newEdgeID);
    });
}

void Matrix::RevertEdgeMatrix(const NavMesh& mesh, int32_t polygonID, ThreadContext& context)
{
    const Geo::Triangle& t = mesh.triangles()[static_cast<size_t>(polygonID)];
    ForEachCountingEdge(mesh, polygonID, [&](int i, int32_t id) {
        auto& list = mEdgeAdjacentEdgeIDs[static_cast<size_t>(id)];
        Remove(list, Const::StartEdgeID, Const::EndEdgeID);
        context.tempBuffer.clear();
        for (const int32_t partner : Partners(mesh, t, i)) {
            if (partner >= 0) {
                context.tempBuffer.push_back(partner);
            }
        }
        list.insert(list.end(), context.tempBuffer.begin(), context.tempBuffer.end());
    });
    mEdgeAdjacentEdgeIDs[Const::StartEdgeID].clear();
    mEdgeAdjacentEdgeIDs[Const::EndEdgeID].clear();
}

void Matrix::AdjustEdgeMartixForMultithreading(const NavMesh& mesh, int32_t polygonID, int32_t newEdgeID,
                                               ThreadContext& context) const
{
    const Geo::Triangle& t = mesh.triangles()[static_cast<size_t>(polygonID)];
    MatrixModifier& overlay = *context.matrixModifier;
    context.tempBuffer.clear();
    ForEachCountingEdge(mesh, polygonID, [&](int, int32_t id) { context.tempBuffer.push_back(id); });
    if (!context.tempBuffer.empty()) {
        overlay.RecordModification(newEdgeID, context.tempBuffer);
    }
    ForEachCountingEdge(mesh, polygonID, [&](int i, int32_t id) {
        context.tempBuffer = GetAdjacentEdgeIDs(id);
        const auto partners = Partners(mesh, t, i);
        Remove(context.tempBuffer, partners[0], partners[1]);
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
    const auto [it, added] = key2Index.try_emplace(key, static_cast<int32_t>(key2Index.size()));
    return it->second;
}

} // namespace QEL::Map::Nav
