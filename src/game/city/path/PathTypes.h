#pragma once

#include "base/math/Vector2Int.h"
#include "base/object/Object.h"
#include "engine/Fwd.h"
#include "game/Fwd.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace engine {
class CancellationToken;
} // namespace engine

namespace Q7::ScriptGame::City {

/// What a walker finds on a cell.
enum class PathGridLabel : int32_t
{
    Board = 0,
    Water = 1,
    Obstacle = 2,
    WorkerPlace = 3,
    CanteenArea = 4,
};

enum class EPathFindingResult : int32_t
{
    Success = 0,
    Failed = 1,
    /// The start is the end.
    Arrived = 2,
    Cancelled = 3,
};

/// The cost of entering a cell of each label; a negative cost keeps walkers out. It names all five labels.
using PathCostMap = std::map<PathGridLabel, int32_t>;
using PathCostMapRef = std::shared_ptr<const PathCostMap>;
/// Cells from the start on.
using CellPath = std::vector<base::Vector2Int>;

/// The grid as a search sees it.
class IAStarGridGraph : public base::Object
{
public:
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual void DeInit() = 0;
    virtual bool Bidirectional() const = 0;
    /// The cost of entering the cell; negative when it cannot be entered. Throws for a label without cost.
    virtual int32_t GetCost(base::Vector2Int pos) const = 0;
    /// A frozen copy, which any thread may read while the main thread goes on changing this graph.
    virtual Ptr<const IAStarGridGraph> Snapshot() const = 0;
};

/// A path search over the grid. Main thread; the search itself may run elsewhere.
class ICBPathFinder : public base::Object
{
public:
    virtual engine::Task<> RebuildPathData(engine::CancellationToken ct) = 0;
    /// Fills `retPath` when it ends.
    virtual engine::Task<EPathFindingResult> FindPath(base::Vector2Int startPos, base::Vector2Int endPos,
                                                      std::shared_ptr<CellPath> retPath) = 0;
};

} // namespace Q7::ScriptGame::City
