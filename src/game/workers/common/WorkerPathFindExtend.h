#pragma once

#include "base/math/Vector2Int.h"
#include "base/math/Vector3.h"
#include "core/singleton/Singleton.h"
#include "engine/tasks/Task.h"
#include "game/Fwd.h"
#include "game/city/path/PathTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Q7::ScriptGame::Worker {

/// A worker's way: world points from the start on.
using WorkerPath = std::vector<base::Vector3>;

/// The workers' path searches over the block grid: between two world positions, two cells, or from a position to a
/// city entity. Each takes a cost map, or none for the grid's default. The search runs off the main thread and its
/// answer comes back on it. A failed search gives none (and logs), which callers tell from an empty path: the worker
/// stands where it should already. Main thread only.
///
///     const std::optional<WorkerPath> path = co_await WorkerPathFindExtend::I().FindPath(from, to);
class WorkerPathFindExtend final : public Singleton<WorkerPathFindExtend>
{
public:
    /// To a walkable cell beside the entity: cell centres at both ends. Empty when the start cell is already that cell;
    /// none for an id without an entity, without a log.
    engine::Task<std::optional<WorkerPath>> FindPathToEntity(base::Vector3 startPos, std::int64_t entityId,
                                                             City::PathCostMapRef costMap = nullptr);
    /// The exact start and, when the way reaches the end's cell, the exact end at its ends. Two positions in one cell
    /// give just the two, without a search.
    engine::Task<std::optional<WorkerPath>> FindPath(base::Vector3 startPos, base::Vector3 endPos,
                                                     City::PathCostMapRef costMap = nullptr);
    /// Appends the way to `path`, which the caller passes empty; it stays empty for two positions in one cell and when
    /// the search fails.
    engine::Task<> FindPath(base::Vector3 startPos, base::Vector3 endPos, std::shared_ptr<WorkerPath> path,
                            City::PathCostMapRef costMap = nullptr);
    /// Cell centres; empty when the start is the end.
    engine::Task<std::optional<WorkerPath>> FindPath(base::Vector2Int startPos, base::Vector2Int endPos,
                                                     City::PathCostMapRef costMap = nullptr);
    /// Appends the cell centres to `path`; unchanged when the search fails or the start is the end.
    engine::Task<> FindPath(base::Vector2Int startPos, base::Vector2Int endPos, std::shared_ptr<WorkerPath> path,
                            City::PathCostMapRef costMap = nullptr);

    /// (x + 0.5, 0, z + 0.5).
    static base::Vector3 CellCentre(base::Vector2Int cell);
    /// The floor of x and z.
    static base::Vector2Int CellOf(base::Vector3 position);

private:
    /// The exact start in front, and the exact end in place of the last point when that lies in the end's cell.
    static void PutBackEnds(WorkerPath& path, base::Vector3 startPos, base::Vector3 endPos, base::Vector2Int endCell);
};

} // namespace Q7::ScriptGame::Worker
