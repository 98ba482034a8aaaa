#pragma once

#include "game/city/path/BinaryHeap.h"
#include "game/city/path/PathTypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <set>

namespace Q7::ScriptGame {

/// A cell reached by the search. `G` is the cost of the last step only, not of the way from the start.
struct Node
{
    base::Vector2Int Pos;
    int32_t G = 0;
    int32_t H = 0;
    int32_t F = 0;
    base::Vector2Int Parent;

    int CompareTo(const Node& other) const { return F < other.F ? -1 : (F > other.F ? 1 : 0); }
    bool operator==(const Node&) const = default;
};

} // namespace Q7::ScriptGame

template <>
struct std::hash<Q7::ScriptGame::Node>
{
    size_t operator()(const Q7::ScriptGame::Node& node) const noexcept
    {
        const std::hash<base::Vector2Int> cells;
        return cells(node.Pos) ^ (cells(node.Parent) * 31U) ^ (static_cast<size_t>(node.F) * 131U) ^
               (static_cast<size_t>(node.G) * 7919U);
    }
};

namespace Q7::ScriptGame {

using NodeMap = std::unordered_map<base::Vector2Int, Node>;

/// The working sets of one search.
struct DataTuple
{
    BinaryHeap<Node>* OpenList = nullptr;
    BinaryHeap<Node>* CloseList = nullptr;
    NodeMap* OpenListQuery = nullptr;
    NodeMap* CloseListQuery = nullptr;
    int32_t MaxStep = 0;
    base::Vector2Int EndPos;
    const City::IAStarGridGraph* Graph = nullptr;
};

/// A best-first search in eight directions with a budget of closed cells, 7 x the distance of the ends + 1. When the
/// end stays out of reach it still answers with the way to the most promising cell it closed, and calls that a
/// success: callers compare the last cell with the end. Each search runs on the thread pool, on a snapshot of the
/// graph taken when it is asked for. Main thread.
class PathFindingAStarPlus final : public City::ICBPathFinder
{
public:
    explicit PathFindingAStarPlus(Ptr<City::IAStarGridGraph> graph) : m_GridGraph(std::move(graph)) {}

    void DeInit() { m_GridGraph = nullptr; }

    /// Nothing to prepare.
    engine::Task<> RebuildPathData(engine::CancellationToken ct) override;
    engine::Task<City::EPathFindingResult> FindPath(base::Vector2Int startPos, base::Vector2Int endPos,
                                                    std::shared_ptr<City::CellPath> path) override;

    /// How many searches have been asked for so far, all finders together.
    static std::uint64_t SearchesAsked() { return s_SearchesAsked; }
    /// Whether the answers of the first `asked` searches are all back on the main thread. A test waits for this before
    /// each frame, so that the time that a search takes on the machine does not pass in the game; searches asked
    /// meanwhile are left to the next frame, so the wait ends.
    static bool AreSearchesBack(std::uint64_t asked)
    {
        return s_SearchesUnderWay.empty() || *s_SearchesUnderWay.begin() > asked;
    }

    /// The whole search on the calling thread.
    static City::CellPath SearchPath(const City::IAStarGridGraph& graph, base::Vector2Int startPos,
                                     base::Vector2Int endPos);

    static constexpr std::array<base::Vector2Int, 8> m_PosAroundOffset = {
        {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
    /// The answer that means: go on searching.
    static constexpr Node m_DefaultNode{};
    /// The start's parent; it lies outside every grid.
    static constexpr base::Vector2Int m_DefaultParent{0, -1};

private:
    static Node Search(DataTuple& data);
    static Node SearchByData(DataTuple& data);
    static void HandleNearNode(base::Vector2Int nodePos, DataTuple& data);
    static int32_t GetG(base::Vector2Int parentPos, base::Vector2Int nodePos);
    static int32_t GetH(base::Vector2Int nodePos, base::Vector2Int endPos);
    static void NodeToPath(const Node& node, City::CellPath& path, const NodeMap& closeListQuery);

    Ptr<City::IAStarGridGraph> m_GridGraph;
    static inline std::uint64_t s_SearchesAsked = 0;
    /// The numbers of the searches whose answers are not back yet.
    static inline std::set<std::uint64_t> s_SearchesUnderWay;
};

} // namespace Q7::ScriptGame
