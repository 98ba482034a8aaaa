/*
 * Walks greedily from cell to cell towards the end, with one score per cell as its memory.
 * FindPath zeroes or sizes the scores, then asks GetPosAroundByEvaluate for one step after
 * another. It marks the cells it has stood on as tried and goes back along the path when no
 * neighbour is left. The scores are distances to the end of the current search, so they must be
 * cleared before a search for another end.
 */
#include "game/city/path/CBPathFinderAstar.h"

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Wait.h"
#include "game/city/block/CityBlockMgr.h"

#include <algorithm>
#include <cstdlib>

namespace Q7::ScriptGame::City {

using base::Vector2Int;

namespace {

size_t GridCellCount()
{
    const CityBlockMgr& grid = CityBlockMgr::I();
    return static_cast<size_t>(grid.CityWidthCount) * static_cast<size_t>(grid.CityHeightCount);
}

} // namespace

engine::Task<> CBPathFinderAstar::RebuildPathData(engine::CancellationToken ct)
{
    co_await engine::NextFrame();
    ct.ThrowIfCancelled();
    if (!HasTableOfGridSize()) {
        m_TriedBlocks.assign(GridCellCount(), 0);
    }
}

bool CBPathFinderAstar::HasTableOfGridSize() const
{
    return m_TriedBlocks.size() == GridCellCount();
}

uint16_t& CBPathFinderAstar::Score(Vector2Int cell)
{
    // Cells lie column by column: with a height of 10, cell (3, 4) is entry 34. A y past the
    // height would land in the next column, so neighbours are checked against the grid first.
    return m_TriedBlocks.at(static_cast<size_t>(cell.x) * static_cast<size_t>(CityBlockMgr::I().CityHeightCount) +
                            static_cast<size_t>(cell.y));
}

std::optional<Vector2Int> CBPathFinderAstar::GetPosAroundByEvaluate(Vector2Int pos, Vector2Int endPos)
{
    const CityBlockMgr& grid = CityBlockMgr::I();
    std::optional<Vector2Int> best;
    // Only scores below the tried mark can win, and of equal ones the earlier offset stays.
    uint16_t bestScore = c_BlockFlagTried;
    for (const Vector2Int offset : m_PosAroundOffset) {
        const Vector2Int next = pos + offset;
        if (!grid.IsInBlockArea(next.x, next.y) || Score(next) == c_BlockFlagTried) {
            continue;
        }
        if (!grid.IsMovable(next.x, next.y)) {
            // Marked like this, a blocked cell is not asked about again in this search.
            Score(next) = c_BlockFlagTried;
            continue;
        }
        uint16_t& score = Score(next);
        if (score == 0) {
            // With the end at (5, 5), a step from (2, 2) to (3, 3) scores 4 and one to (3, 2)
            // scores 5, so the diagonal wins.
            score = static_cast<uint16_t>(std::abs(next.x - endPos.x) + std::abs(next.y - endPos.y));
        }
        if (score < bestScore) {
            bestScore = score;
            best = next;
        }
    }
    return best;
}

engine::Task<EPathFindingResult> CBPathFinderAstar::FindPath(Vector2Int startPos, Vector2Int endPos,
                                                             std::shared_ptr<CellPath> retPath)
{
    if (!retPath) {
        retPath = std::make_shared<CellPath>();
    }
    const CityBlockMgr& grid = CityBlockMgr::I();
    if (!grid.IsInBlockArea(endPos.x, endPos.y) || !grid.IsMovable(endPos.x, endPos.y)) {
        co_return EPathFindingResult::Failed;
    }
    if (startPos == endPos) {
        co_return EPathFindingResult::Arrived;
    }
    if (HasTableOfGridSize()) {
        std::ranges::fill(m_TriedBlocks, uint16_t{0});
    } else {
        co_await RebuildPathData({});
    }
    retPath->clear();
    retPath->push_back(startPos);
    Vector2Int current = startPos;
    while (current != endPos) {
        // A cell joins the path only while untried and is marked before the next step, so none is
        // entered twice and the walk must end.
        Score(current) = c_BlockFlagTried;
        if (const std::optional<Vector2Int> next = GetPosAroundByEvaluate(current, endPos)) {
            retPath->push_back(*next);
            current = *next;
            continue;
        }
        retPath->pop_back();
        if (retPath->empty()) {
            co_return EPathFindingResult::Failed;
        }
        current = retPath->back();
    }
    co_return retPath->size() >= 2 ? EPathFindingResult::Success : EPathFindingResult::Failed;
}

} // namespace Q7::ScriptGame::City
