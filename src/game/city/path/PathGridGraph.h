#pragma once

#include "game/city/path/PathTypes.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Q7::ScriptGame::City {

/// The block grid as a weighted graph: each cell's label, from its block value and the labels that walkers and the
/// canteen set, and the cost of entering it under the cost map in force. Main thread; searches read a snapshot.
class PathGridGraph final : public IAStarGridGraph
{
public:
    PathGridGraph();

    int32_t Width() const override { return m_Width; }
    int32_t Height() const override { return m_Height; }
    void DeInit() override;
    bool Bidirectional() const override { return false; }
    int32_t GetCost(base::Vector2Int pos) const override;
    Ptr<const IAStarGridGraph> Snapshot() const override;

    void SetPathCostMap(PathCostMapRef costMap) { m_CostMap = std::move(costMap); }
    /// False, with no change, when the cell has a label already.
    bool AddCustomLabel(base::Vector2Int pos, PathGridLabel label);
    /// Only when the cell's label is `label`.
    void RemoveCustomLabel(base::Vector2Int pos, PathGridLabel label);
    const std::unordered_map<base::Vector2Int, PathGridLabel>& GetCustomLabel() const { return m_CustomLabel; }
    /// For a cell inside the grid.
    PathGridLabel GetLabel(base::Vector2Int pos) const;

    /// The cost of a label under a cost map; throws when the map lacks it.
    static int32_t CostOf(const PathCostMap* costMap, PathGridLabel label);

private:
    /// Brings the kept labels up to a change of the cell's own label: that cell alone, in a copy if a snapshot reads
    /// them.
    void Relabel(base::Vector2Int pos);

    PathCostMapRef m_CostMap;
    std::unordered_map<base::Vector2Int, PathGridLabel> m_CustomLabel;
    /// Every cell's label, made whole by a snapshot and kept for the later ones: a change of a custom label changes its
    /// cell, and a change of the cells makes them anew.
    mutable std::shared_ptr<std::vector<PathGridLabel>> m_Labels;
    mutable std::uint64_t m_LabelsCells = 0;
    /// A snapshot reads `m_Labels`, which a change then leaves to it.
    mutable bool m_LabelsShared = false;
    int32_t m_Width;
    int32_t m_Height;
};

} // namespace Q7::ScriptGame::City
