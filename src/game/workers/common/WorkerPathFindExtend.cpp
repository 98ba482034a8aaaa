/*
 * Turns positions into grid cells, awaits the search of CityBlockPathMgr and turns the cells it
 * found back into world points. The overloads for positions build on those for cells and then put
 * the exact ends back with PutBackEnds. FindPathToEntity first picks a cell near the entity and
 * keeps the cell centres. One family returns the path and tells failure from having arrived; the
 * other fills a list of the caller's and does not.
 */
#include "game/workers/common/WorkerPathFindExtend.h"

#include "core/log/D.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/path/CityBlockPathMgr.h"

#include <cmath>
#include <utility>

namespace Q7::ScriptGame::Worker {
namespace {

using base::Vector2Int;
using base::Vector3;
using City::CityBlockPathMgr;
using City::EPathFindingResult;

/// Points closer than this count as one.
constexpr float kSamePointSqr = 9.9999994e-11F;

void LogFailure(Vector2Int start, Vector2Int end)
{
    D::Error("FindPath Failed! StartPos:x_{0}y_{1} EndPos:x_{2}y_{3}", start.x, start.y, end.x, end.y);
}

} // namespace

Vector3 WorkerPathFindExtend::CellCentre(Vector2Int cell)
{
    return {static_cast<float>(cell.x) + 0.5F, 0, static_cast<float>(cell.y) + 0.5F};
}

Vector2Int WorkerPathFindExtend::CellOf(Vector3 position)
{
    // Floor keeps negative positions in the right cell: -0.2 gives -1, where a cast would give 0.
    return {static_cast<int>(std::floor(position.x)), static_cast<int>(std::floor(position.z))};
}

engine::Task<std::optional<WorkerPath>> WorkerPathFindExtend::FindPath(Vector2Int startPos, Vector2Int endPos,
                                                                       City::PathCostMapRef costMap)
{
    // The list is shared with the search, which fills it while this coroutine is suspended, and it
    // is read only after the await.
    const auto cells = std::make_shared<City::CellPath>();
    const EPathFindingResult result =
        co_await CityBlockPathMgr::I().FindPath(startPos, endPos, cells, std::move(costMap));
    switch (result) {
    case EPathFindingResult::Success: {
        WorkerPath path;
        path.reserve(cells->size());
        for (const Vector2Int cell : *cells) {
            path.push_back(CellCentre(cell));
        }
        co_return path;
    }
    case EPathFindingResult::Arrived:
        // An empty path and not none: callers read none as a failure, while here the worker has
        // nowhere left to go.
        co_return WorkerPath();
    default:
        LogFailure(startPos, endPos);
        co_return std::nullopt;
    }
}

engine::Task<> WorkerPathFindExtend::FindPath(Vector2Int startPos, Vector2Int endPos, std::shared_ptr<WorkerPath> path,
                                              City::PathCostMapRef costMap)
{
    const auto cells = std::make_shared<City::CellPath>();
    const EPathFindingResult result =
        co_await CityBlockPathMgr::I().FindPath(startPos, endPos, cells, std::move(costMap));
    // Both arriving and failing leave the path as it was, so a caller of this overload can tell
    // them apart only by the log.
    if (result == EPathFindingResult::Success) {
        for (const Vector2Int cell : *cells) {
            path->push_back(CellCentre(cell));
        }
    } else if (result != EPathFindingResult::Arrived) {
        LogFailure(startPos, endPos);
    }
}

engine::Task<std::optional<WorkerPath>> WorkerPathFindExtend::FindPath(Vector3 startPos, Vector3 endPos,
                                                                       City::PathCostMapRef costMap)
{
    const Vector2Int startCell = CellOf(startPos);
    const Vector2Int endCell = CellOf(endPos);
    if (startCell == endCell) {
        // Both points are given even when they are equal, so this result is not empty, unlike that
        // of the cell overload for equal cells.
        co_return WorkerPath{startPos, endPos};
    }
    std::optional<WorkerPath> path = co_await FindPath(startCell, endCell, std::move(costMap));
    // PutBackEnds reads the first and the last point, so neither a failed search nor an empty path
    // may reach it.
    if (path && !path->empty()) {
        PutBackEnds(*path, startPos, endPos, endCell);
    }
    co_return path;
}

engine::Task<> WorkerPathFindExtend::FindPath(Vector3 startPos, Vector3 endPos, std::shared_ptr<WorkerPath> path,
                                              City::PathCostMapRef costMap)
{
    const Vector2Int startCell = CellOf(startPos);
    const Vector2Int endCell = CellOf(endPos);
    if (startCell == endCell) {
        co_return;
    }
    // The path is copied and not moved into the call, because it is needed again below. It must
    // have come in empty: otherwise the caller's own first point would be overwritten with the
    // start, even after a failed search.
    co_await FindPath(startCell, endCell, path, std::move(costMap));
    if (!path->empty()) {
        PutBackEnds(*path, startPos, endPos, endCell);
    }
}

void WorkerPathFindExtend::PutBackEnds(WorkerPath& path, Vector3 startPos, Vector3 endPos, Vector2Int endCell)
{
    // The start is written first. If the path has a single point, that point is also the last one,
    // and it stays the start because callers come here only when the two cells differ.
    path.front() = startPos;
    Vector3& last = path.back();
    const Vector3 gap = last - endPos;
    // The limit is a squared length, about 0.00001 units. For the end (4.8, 0, 2.1) a last point
    // of (4.5, 0, 2.5) lies in the same cell (4, 2) and is replaced; a path that stops at (3.5, 0,
    // 2.5) keeps its last point, so the worker does not cut across to a cell the search did not
    // reach.
    if (gap.SqrMagnitude() >= kSamePointSqr && CellOf(last) == endCell) {
        last = endPos;
    }
}

engine::Task<std::optional<WorkerPath>> WorkerPathFindExtend::FindPathToEntity(Vector3 startPos, std::int64_t entityId,
                                                                               City::PathCostMapRef costMap)
{
    const Ptr<City::LCityEntity> entity = City::CityEntityMgr::I().OneLCityEntity(entityId);
    if (!entity) {
        co_return std::nullopt;
    }
    const Vector2Int mover = CellOf(startPos);
    // The target is fixed before the search is awaited, so an entity that moves meanwhile is not
    // followed.
    const Vector2Int target = CityBlockPathMgr::I().GetMovablePosArountCenter(mover, entity->PlaceInfo);
    if (target == mover) {
        co_return WorkerPath();
    }
    co_return co_await FindPath(mover, target, std::move(costMap));
}

} // namespace Q7::ScriptGame::Worker
