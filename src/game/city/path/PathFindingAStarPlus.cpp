/*
 * Searches the grid for a path on a pool thread and hands the cells back to the caller's
 * coroutine. Each search keeps its open and closed cells twice, in a heap ordered by F and in a
 * map by position, and the two must change together. SearchByData closes one cell per call and
 * HandleNearNode opens its neighbours, until the end is taken from the open heap, the heap runs
 * dry or the budget is spent. NodeToPath then follows the parents back to the start.
 */
#include "game/city/path/PathFindingAStarPlus.h"

#include "core/pool/Pool.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/ThreadPool.h"

#include <cstdlib>
#include <set>

namespace Q7::ScriptGame {

using base::Vector2Int;
using City::CellPath;
using City::EPathFindingResult;

namespace {

using HeapPool = QEL::Utility::Pool<BinaryHeap<Node>>;
using MapPool = QEL::Utility::Pool<NodeMap>;

/// Lists a search from when it is asked for until its coroutine ends, which it does on the main thread, also when it is
/// dropped at shutdown.
class SearchUnderWay
{
public:
    SearchUnderWay(std::set<std::uint64_t>& list, std::uint64_t number) : m_List(list), m_Number(number)
    {
        m_List.insert(m_Number);
    }
    // A copy would take the number off the list as soon as the first of the two was destroyed.
    SearchUnderWay(const SearchUnderWay&) = delete;
    SearchUnderWay& operator=(const SearchUnderWay&) = delete;
    ~SearchUnderWay() { m_List.erase(m_Number); }

private:
    std::set<std::uint64_t>& m_List;
    std::uint64_t m_Number;
};

int32_t Manhattan(Vector2Int a, Vector2Int b)
{
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

} // namespace

engine::Task<> PathFindingAStarPlus::RebuildPathData(engine::CancellationToken)
{
    co_return;
}

engine::Task<EPathFindingResult> PathFindingAStarPlus::FindPath(Vector2Int startPos, Vector2Int endPos,
                                                                std::shared_ptr<CellPath> path)
{
    if (!m_GridGraph) {
        co_return EPathFindingResult::Failed;
    }
    // Taken before the work leaves this thread, so later changes of labels or cost map do not
    // reach the running search. The lambda holds its own pointer to it.
    const Ptr<const City::IAStarGridGraph> graph = m_GridGraph->Snapshot();
    const SearchUnderWay underWay(s_SearchesUnderWay, ++s_SearchesAsked);
    CellPath found =
        co_await engine::RunOnThreadPool([graph, startPos, endPos] { return SearchPath(*graph, startPos, endPos); });
    if (path) {
        *path = std::move(found);
    }
    co_return EPathFindingResult::Success;
}

CellPath PathFindingAStarPlus::SearchPath(const City::IAStarGridGraph& graph, Vector2Int startPos, Vector2Int endPos)
{
    const HeapPool::Element openList = HeapPool::Get();
    const HeapPool::Element closeList = HeapPool::Get();
    const MapPool::Element openQuery = MapPool::Get();
    const MapPool::Element closeQuery = MapPool::Get();
    // From (2, 3) to (5, 7) the distance is 7, so up to 50 cells may be closed. When start and end
    // are the same the budget is 1, which is enough to take the start and return it.
    DataTuple data{.OpenList = openList.get(),
                   .CloseList = closeList.get(),
                   .OpenListQuery = openQuery.get(),
                   .CloseListQuery = closeQuery.get(),
                   .MaxStep = 7 * Manhattan(startPos, endPos) + 1,
                   .EndPos = endPos,
                   .Graph = &graph};
    const Node start{.Pos = startPos, .G = 0, .H = 0, .F = 0, .Parent = m_DefaultParent};
    openList->Insert(start);
    (*openQuery)[startPos] = start;

    const Node result = Search(data);
    CellPath path;
    NodeToPath(result, path, *closeQuery);

    // Emptied before they go back to the pools, so that a later search does not meet old nodes.
    // The path is a copy by now.
    openList->Clear();
    closeList->Clear();
    openQuery->clear();
    closeQuery->clear();
    HeapPool::Release(openList);
    HeapPool::Release(closeList);
    MapPool::Release(openQuery);
    MapPool::Release(closeQuery);
    return path;
}

Node PathFindingAStarPlus::Search(DataTuple& data)
{
    Node node = SearchByData(data);
    // No real node equals the default one, whose Pos and Parent are the same: a neighbour differs
    // from its parent, and the start has a parent outside the grid.
    while (node == m_DefaultNode) {
        node = SearchByData(data);
    }
    return node;
}

Node PathFindingAStarPlus::SearchByData(DataTuple& data)
{
    if (data.OpenList->Count() > 0 && data.CloseList->Count() < data.MaxStep) {
        const Node next = data.OpenList->RemoveMin();
        data.OpenListQuery->erase(next.Pos);
        if (next.Pos == data.EndPos) {
            return next;
        }
        HandleNearNode(next.Pos, data);
        data.CloseList->Insert(next);
        (*data.CloseListQuery)[next.Pos] = next;
        return m_DefaultNode;
    }
    // The closed node of the lowest rank after the start, which always stands at the root.
    const std::vector<Node>& closed = data.CloseList->Heap;
    // At least the start is closed here, since the first step either returns it as the end or
    // closes it. Its F is 0 and that of other nodes at least 10, which keeps it at the root.
    if (closed.size() == 1) {
        return data.CloseList->GetMin();
    }
    if (closed.size() == 2) {
        return closed[1];
    }
    // The second lowest of a min-heap is one of the root's children: with F of 40 and 30 the right
    // one is taken, as it is on a tie.
    return closed[1].F < closed[2].F ? closed[1] : closed[2];
}

void PathFindingAStarPlus::HandleNearNode(Vector2Int nodePos, DataTuple& data)
{
    for (const Vector2Int offset : m_PosAroundOffset) {
        const Vector2Int n = nodePos + offset;
        if (n.x < 0 || n.y < 0 || data.CloseListQuery->contains(n) || n.x >= data.Graph->Width() ||
            n.y >= data.Graph->Height()) {
            continue;
        }
        // Asked only after the bounds check, as the snapshot finds a cell by a flat index. For a
        // diagonal step, just the target cell counts, not the two cells beside it.
        const int32_t cost = data.Graph->GetCost(n);
        if (cost < 0) {
            continue;
        }
        // The parent's own G is left out. The cell's cost is the same from every side, so an open
        // node improves only when a straight step replaces a diagonal one: at cost 20, 34 becomes
        // 30.
        const int32_t g = cost + GetG(nodePos, n);
        const auto open = data.OpenListQuery->find(n);
        if (open != data.OpenListQuery->end()) {
            // Must be a copy: the map entry is overwritten next, and the heap still has to find
            // its node by the old value.
            const Node old = open->second;
            if (g < old.G) {
                const Node fresh{.Pos = n, .G = g, .H = old.H, .F = g + old.H, .Parent = nodePos};
                open->second = fresh;
                data.OpenList->FreshValue(old, fresh);
            }
            continue;
        }
        const int32_t h = GetH(n, data.EndPos);
        const Node fresh{.Pos = n, .G = g, .H = h, .F = g + h, .Parent = nodePos};
        (*data.OpenListQuery)[n] = fresh;
        data.OpenList->Insert(fresh);
    }
}

int32_t PathFindingAStarPlus::GetG(Vector2Int parentPos, Vector2Int nodePos)
{
    return Manhattan(parentPos, nodePos) < 2 ? 10 : 14;
}

int32_t PathFindingAStarPlus::GetH(Vector2Int nodePos, Vector2Int endPos)
{
    // A diagonal counts as two straight steps here: an offset of (3, 4) gives 70, though three
    // diagonal steps and a straight one add up to 52. The way found need not be the cheapest.
    return 10 * Manhattan(nodePos, endPos);
}

void PathFindingAStarPlus::NodeToPath(const Node& node, CellPath& path, const NodeMap& closeListQuery)
{
    // The node itself may not be closed, as when it is the end, so it goes in first. Its ancestors
    // are looked up among the closed cells.
    CellPath reversed{node.Pos};
    Vector2Int parent = node.Parent;
    while (parent != m_DefaultParent) {
        const auto found = closeListQuery.find(parent);
        if (found == closeListQuery.end()) {
            break;
        }
        reversed.push_back(found->second.Pos);
        parent = found->second.Parent;
    }
    path.assign(reversed.rbegin(), reversed.rend());
}

} // namespace Q7::ScriptGame
