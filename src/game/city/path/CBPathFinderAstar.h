#pragma once

#include "game/Fwd.h"
#include "game/city/path/PathTypes.h"

#include <array>
#include <optional>

namespace Q7::ScriptGame::City {

/// A greedy walk over the block grid: from each cell to the untried walkable neighbour nearest the end, backing up
/// from dead ends. It finds a way when there is one, though seldom the shortest. Main thread.
class CBPathFinderAstar final : public ICBPathFinder
{
public:
    static constexpr uint16_t c_BlockFlagTried = 65535;
    static constexpr std::array<base::Vector2Int, 8> m_PosAroundOffset = {
        {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

    /// Makes the score table of the grid's size, after one frame.
    engine::Task<> RebuildPathData(engine::CancellationToken ct) override;
    /// `Failed` for an end that cannot be stood on or a start that leads nowhere, `Arrived` when start is end.
    engine::Task<EPathFindingResult> FindPath(base::Vector2Int startPos, base::Vector2Int endPos,
                                              std::shared_ptr<CellPath> retPath) override;
    /// The neighbour that the walk would take next, if any.
    std::optional<base::Vector2Int> GetPosAroundByEvaluate(base::Vector2Int pos, base::Vector2Int endPos);

private:
    bool HasTableOfGridSize() const;
    uint16_t& Score(base::Vector2Int cell);

    /// A score per cell, [x, z]: 0 not yet scored, `c_BlockFlagTried` tried.
    std::vector<uint16_t> m_TriedBlocks;
};

} // namespace Q7::ScriptGame::City
