/*
 * Gives each cell of the grid a label and turns labels into step costs through the cost map in
 * force. Searches do not read the live graph but a snapshot, which pairs a shared table of labels
 * with one cost map. The table is kept between snapshots and made anew when the cells' version
 * changes; a custom label changes just its own entry. Before the first such change after a
 * snapshot the table is copied, so that searches under way keep theirs.
 */
#include "game/city/path/PathGridGraph.h"

#include "base/text/Format.h"
#include "game/city/block/CityBlockMgr.h"

#include <memory>
#include <stdexcept>
#include <utility>

namespace Q7::ScriptGame::City {

using base::Vector2Int;

namespace {

/// The labels of every cell and one cost map, frozen.
class PathGridSnapshot final : public IAStarGridGraph
{
public:
    PathGridSnapshot(int32_t width, int32_t height, std::shared_ptr<const std::vector<PathGridLabel>> labels,
                     PathCostMapRef costMap)
        : m_Width(width), m_Height(height), m_Labels(std::move(labels)), m_CostMap(std::move(costMap))
    {}

    int32_t Width() const override { return m_Width; }
    int32_t Height() const override { return m_Height; }
    void DeInit() override {}
    bool Bidirectional() const override { return false; }
    int32_t GetCost(Vector2Int pos) const override
    {
        // The same column order as in PathGridGraph::Snapshot, which fills the table: with a
        // height of 10, cell (2, 5) is entry 25.
        const size_t index = static_cast<size_t>(pos.x) * static_cast<size_t>(m_Height) + static_cast<size_t>(pos.y);
        return PathGridGraph::CostOf(m_CostMap.get(), m_Labels->at(index));
    }
    Ptr<const IAStarGridGraph> Snapshot() const override
    {
        return New<PathGridSnapshot>(m_Width, m_Height, m_Labels, m_CostMap);
    }

private:
    int32_t m_Width;
    int32_t m_Height;
    std::shared_ptr<const std::vector<PathGridLabel>> m_Labels;
    PathCostMapRef m_CostMap;
};

} // namespace

PathGridGraph::PathGridGraph() : m_Width(CityBlockMgr::I().CityWidthCount), m_Height(CityBlockMgr::I().CityHeightCount)
{}

void PathGridGraph::DeInit()
{
    m_CustomLabel.clear();
    // Snapshots already handed out hold the table themselves and stay usable.
    m_Labels = nullptr;
}

// Shared by the live graph and its snapshots, so both price a label alike. A missing map or label
// throws instead of passing for a free or a closed cell.
int32_t PathGridGraph::CostOf(const PathCostMap* costMap, PathGridLabel label)
{
    if (costMap == nullptr) {
        throw std::runtime_error("no cost map is in force");
    }
    const auto found = costMap->find(label);
    if (found == costMap->end()) {
        throw std::runtime_error(base::Format("the cost map has no cost for the label {0}", static_cast<int>(label)));
    }
    return found->second;
}

int32_t PathGridGraph::GetCost(Vector2Int pos) const
{
    return CostOf(m_CostMap.get(), GetLabel(pos));
}

Ptr<const IAStarGridGraph> PathGridGraph::Snapshot() const
{
    // With unchanged cells, a snapshot costs no more than sharing the table, even when the cost
    // map differs from the last one.
    if (const std::uint64_t cells = CityBlockMgr::I().CellsVersion(); !m_Labels || m_LabelsCells != cells) {
        auto labels =
            std::make_shared<std::vector<PathGridLabel>>(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height));
        for (int32_t x = 0; x < m_Width; ++x) {
            for (int32_t z = 0; z < m_Height; ++z) {
                (*labels)[static_cast<size_t>(x) * static_cast<size_t>(m_Height) + static_cast<size_t>(z)] =
                    GetLabel({x, z});
            }
        }
        m_Labels = std::move(labels);
        m_LabelsCells = cells;
    }
    // Tells Relabel that the table now has other readers.
    m_LabelsShared = true;
    return New<PathGridSnapshot>(m_Width, m_Height, m_Labels, m_CostMap);
}

bool PathGridGraph::AddCustomLabel(Vector2Int pos, PathGridLabel label)
{
    // A cell holds one custom label, and the first stays until it is removed. It has to be in the
    // map before Relabel, which reads it through GetLabel.
    if (!m_CustomLabel.emplace(pos, label).second) {
        return false;
    }
    Relabel(pos);
    return true;
}

void PathGridGraph::RemoveCustomLabel(Vector2Int pos, PathGridLabel label)
{
    const auto found = m_CustomLabel.find(pos);
    // A caller that names another label than the one in place removes nothing.
    if (found != m_CustomLabel.end() && found->second == label) {
        m_CustomLabel.erase(found);
        Relabel(pos);
    }
}

void PathGridGraph::Relabel(Vector2Int pos)
{
    // Labels made before the cells changed are made anew by the next snapshot; a cell outside the grid has none.
    if (!m_Labels || m_LabelsCells != CityBlockMgr::I().CellsVersion() || pos.x < 0 || pos.x >= m_Width || pos.y < 0 ||
        pos.y >= m_Height) {
        return;
    }
    // A search on another thread may still read the labels that its snapshot took: they stay as they are.
    if (std::exchange(m_LabelsShared, false)) {
        m_Labels = std::make_shared<std::vector<PathGridLabel>>(*m_Labels);
    }
    (*m_Labels)[static_cast<size_t>(pos.x) * static_cast<size_t>(m_Height) + static_cast<size_t>(pos.y)] =
        GetLabel(pos);
}

PathGridLabel PathGridGraph::GetLabel(Vector2Int pos) const
{
    const CityBlockInfo info = CityBlockMgr::I().GetCityBlockInfo(pos.x, pos.y);
    // Blocked cells come first, so a custom label on one has no effect until the cell is walkable
    // again. On walkable cells it takes the place of board or water.
    if (!IsMovableInfo(info)) {
        return PathGridLabel::Obstacle;
    }
    const auto custom = m_CustomLabel.find(pos);
    if (custom != m_CustomLabel.end()) {
        return custom->second;
    }
    return IsBoardInfo(info) ? PathGridLabel::Board : PathGridLabel::Water;
}

} // namespace Q7::ScriptGame::City
