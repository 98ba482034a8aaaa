/*
 * Owns the label graph and the finder that searches it, and passes path requests and cell labels
 * on to them. A request first puts its cost map on the graph and then waits for the finder, whose
 * exceptions it turns into a result. Changes of the city blocks start a rebuild, of which one at
 * most is in progress; the cancellation source doubles as the sign that one is. Init must come
 * before requests can succeed, and DeInit takes the parts down in reverse.
 */
#include "game/city/path/CityBlockPathMgr.h"

#include "base/object/Cancelled.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "game/city/CityEvents.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/block/PlaceInfo.h"
#include "game/city/path/PathCostMaps.h"
#include "game/city/path/PathFindingAStarPlus.h"
#include "game/city/path/PathGridGraph.h"

#include <cstdlib>

namespace Q7::ScriptGame::City {

using base::RectInt;
using base::Vector2Int;

namespace {

/// The search keeps its memory small only up to this side.
constexpr int32_t MaxGridSide = 255;

} // namespace

CityBlockPathMgr::CityBlockPathMgr() : m_DefaultPathConstMap(PathCostMapNormal()) {}

// Defined here because the header only forward-declares the cancellation source, and the
// unique_ptr needs the whole type to delete it.
CityBlockPathMgr::~CityBlockPathMgr() = default;

void CityBlockPathMgr::Init()
{
    m_PathGridGraph = New<PathGridGraph>();
    // The finder keeps the graph it is given, so the graph has to exist first.
    m_PathFinder = New<PathFindingAStarPlus>(m_PathGridGraph);
    QEL::EventMgr::I().RegisterEvent(this, &CityBlockPathMgr::OnCityBlockChanged);
}

void CityBlockPathMgr::DeInit()
{
    QEL::EventMgr::I().UnregisterEvent(this);
    m_PathFinder = nullptr;
    if (m_PathGridGraph) {
        m_PathGridGraph->DeInit();
    }
    m_PathGridGraph = nullptr;
}

void CityBlockPathMgr::OnCityBlockChanged(const Event::TEventCityBlockChanged&)
{
    if (m_PathFinder) {
        ReBuildPathData();
    }
}

void CityBlockPathMgr::ReBuildPathData()
{
    static_cast<void>(RunRebuild());
}

engine::Task<> CityBlockPathMgr::RunRebuild()
{
    if (!m_PathFinder) {
        co_return;
    }
    const CityBlockMgr& grid = CityBlockMgr::I();
    if (grid.CityWidthCount < 1 || grid.CityWidthCount > MaxGridSide || grid.CityHeightCount < 1 ||
        grid.CityHeightCount > MaxGridSide) {
        QEL::D::Error("因寻路算法的内存控制，暂未支持边长 > 255 的格子数量，详询");
        co_return;
    }
    // A call during a run only cancels it and leaves a mark, so five changes during one run still
    // lead to a single further run.
    if (m_RebuildTaskToken) {
        m_RebuildTaskToken->Cancel();
        m_NeedRestartRebuildTask = true;
        co_return;
    }
    m_RebuildTaskToken = std::make_unique<engine::CancellationSource>();
    const Ptr<ICBPathFinder> finder = m_PathFinder;
    std::exception_ptr failure;
    try {
        co_await finder->RebuildPathData(m_RebuildTaskToken->Token());
    } catch (const base::Cancelled&) {
        // A later change asked for a new run.
    } catch (...) {
        // Kept until the end, so that a failure cannot skip the reset and the restart below.
        failure = std::current_exception();
    }
    // The source must go before the restart: a new run that still found it would take the old one
    // to be in progress, cancel it and leave.
    m_RebuildTaskToken.reset();
    if (m_NeedRestartRebuildTask) {
        m_NeedRestartRebuildTask = false;
        ReBuildPathData();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void CityBlockPathMgr::SetDefaultPathCostMap(PathCostMapRef pathCostMap)
{
    m_DefaultPathConstMap = std::move(pathCostMap);
}

void CityBlockPathMgr::ResetDefaultPathCostMap()
{
    m_DefaultPathConstMap = PathCostMapNormal();
}

engine::Task<EPathFindingResult> CityBlockPathMgr::FindPath(Vector2Int startPos, Vector2Int endPos,
                                                            std::shared_ptr<CellPath> resultPathOutput,
                                                            PathCostMapRef pathCostMap)
{
    if (!m_PathFinder || !m_PathGridGraph) {
        co_return EPathFindingResult::Failed;
    }
    // The finder freezes the graph with this map before it leaves the main thread.
    m_PathGridGraph->SetPathCostMap(pathCostMap ? std::move(pathCostMap) : m_DefaultPathConstMap);
    // This copy keeps the finder alive across the wait, even when DeInit drops the member
    // meanwhile.
    const Ptr<ICBPathFinder> finder = m_PathFinder;
    try {
        co_return co_await finder->FindPath(startPos, endPos, std::move(resultPathOutput));
    } catch (const base::Cancelled&) {
        // Cancellation goes on to the caller, while other standard exceptions are logged and
        // answered with Failed.
        throw;
    } catch (const std::exception& error) {
        QEL::D::Error("{0}", error.what());
    }
    co_return EPathFindingResult::Failed;
}

Vector2Int CityBlockPathMgr::GetMovablePosArountCenter(Vector2Int moverPos, const PlaceInfo& targetPlace) const
{
    const RectInt area = targetPlace.AreaRect();
    // One cell is added on each side: a footprint of 2 x 3 at (4, 6) grows to 4 x 5 at (3, 5),
    // with its middle at (5, 7). The scan covers the footprint too, so a walkable cell inside it
    // can win.
    const RectInt grown(area.x - 1, area.y - 1, area.width + 2, area.height + 2);
    const Vector2Int center(grown.x + grown.width / 2, grown.y + grown.height / 2);
    const CityBlockMgr& grid = CityBlockMgr::I();
    const auto distance = [](Vector2Int a, Vector2Int b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); };
    std::optional<Vector2Int> best;
    for (int z = grown.YMin(); z < grown.YMax(); ++z) {
        for (int x = grown.XMin(); x < grown.XMax(); ++x) {
            const Vector2Int cell(x, z);
            if (!grid.IsInBlockArea(x, z) || !grid.IsMovable(x, z)) {
                continue;
            }
            // When both distances tie, the cell scanned first stays: the lower z, then the lower
            // x.
            if (!best || distance(cell, center) < distance(*best, center) ||
                (distance(cell, center) == distance(*best, center) &&
                 distance(cell, moverPos) < distance(*best, moverPos))) {
                best = cell;
            }
        }
    }
    return best.value_or(moverPos);
}

bool CityBlockPathMgr::AddPathGridLabel(Vector2Int pos, PathGridLabel label)
{
    // False without a graph, and also when the graph refuses the label.
    return m_PathGridGraph && m_PathGridGraph->AddCustomLabel(pos, label);
}

void CityBlockPathMgr::RemovePathGridLabel(Vector2Int pos, PathGridLabel label)
{
    if (m_PathGridGraph) {
        m_PathGridGraph->RemoveCustomLabel(pos, label);
    }
}

const std::unordered_map<Vector2Int, PathGridLabel>& CityBlockPathMgr::GetCustomLabel() const
{
    // Gives the returned reference something lasting to refer to while there is no graph.
    static const std::unordered_map<Vector2Int, PathGridLabel> none;
    return m_PathGridGraph ? m_PathGridGraph->GetCustomLabel() : none;
}

} // namespace Q7::ScriptGame::City
