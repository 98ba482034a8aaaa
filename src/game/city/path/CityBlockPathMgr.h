#pragma once

#include "core/module/SingletonModule.h"
#include "game/Fwd.h"
#include "game/city/path/PathTypes.h"

#include <optional>
#include <unordered_map>

namespace engine {
class CancellationSource;
} // namespace engine

namespace Q7::ScriptGame::City {

class PathGridGraph;
class PlaceInfo;
namespace Event {
struct TEventCityBlockChanged;
} // namespace Event

/// Paths over the block grid, for walkers. A request names its own cost map, or takes the default one, and is
/// answered later; it never blocks the main thread. Also keeps the labels that walkers and the canteen put on cells.
/// Main thread.
class CityBlockPathMgr final : public QEL::SingletonModule<CityBlockPathMgr>
{
public:
    CityBlockPathMgr();
    ~CityBlockPathMgr() override;

    /// Needs the block grid.
    void Init() override;
    void DeInit() override;

    void OnCityBlockChanged(const Event::TEventCityBlockChanged& args);
    /// Starts the finder's preparation; a change during one cancels it and runs it once more afterwards.
    void ReBuildPathData();

    void SetDefaultPathCostMap(PathCostMapRef pathCostMap);
    void ResetDefaultPathCostMap();
    const PathCostMapRef& DefaultPathCostMap() const { return m_DefaultPathConstMap; }

    /// Fills `resultPathOutput`, start first, before it ends; not to be touched until then. `Failed` before `Init`,
    /// after `DeInit` and for a search that threw. A search that cannot reach the end also answers `Success`, with
    /// the way to the most promising cell: callers compare the last cell with the end.
    engine::Task<EPathFindingResult> FindPath(base::Vector2Int startPos, base::Vector2Int endPos,
                                              std::shared_ptr<CellPath> resultPathOutput,
                                              PathCostMapRef pathCostMap = nullptr);
    /// The walkable cell round the footprint nearest its middle, then nearest the mover; the mover's own without one.
    base::Vector2Int GetMovablePosArountCenter(base::Vector2Int moverPos, const PlaceInfo& targetPlace) const;

    bool AddPathGridLabel(base::Vector2Int pos, PathGridLabel label);
    void RemovePathGridLabel(base::Vector2Int pos, PathGridLabel label);
    const std::unordered_map<base::Vector2Int, PathGridLabel>& GetCustomLabel() const;

    bool IsRebuilding() const { return m_RebuildTaskToken != nullptr; }

private:
    engine::Task<> RunRebuild();

    Ptr<ICBPathFinder> m_PathFinder;
    Ptr<PathGridGraph> m_PathGridGraph;
    std::unique_ptr<engine::CancellationSource> m_RebuildTaskToken;
    bool m_NeedRestartRebuildTask = false;
    PathCostMapRef m_DefaultPathConstMap;
};

} // namespace Q7::ScriptGame::City
