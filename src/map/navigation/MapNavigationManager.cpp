/*
 * Passes path and region queries on to a NaviMgr, which routes in fixed point at 1000 to the world
 * unit. The constructor reads the mesh, creates the finder and then makes the extra search
 * contexts. Each query loads its own shared pointer, so the finder stays alive for that query even
 * if OnDestroy swaps it out meanwhile. Without a finder the queries still answer: an empty path,
 * an enabled region, region 0 or no list.
 */
#include "map/navigation/MapNavigationManager.h"

#include "map/navigation/GeoUtils.h"
#include "map/navigation/INavigationMap.h"

namespace QEL::Map::Nav {
namespace {

/// World units as fixed point, held within range for positions no map has.
int32_t ToFixed(float v)
{
    // 12.5 becomes 12500; FindPathInThread divides by 1000 on the way back.
    return Geo::GeoUtils::SaturatingInt32(static_cast<double>(v * 1000.0f));
}

} // namespace

MapNavigationManager::MapNavigationManager(const std::string& navDataPath, int pathFindingThreadCount,
                                           const MapStreamTable& streams)
{
    const std::unique_ptr<MeshCfg> cfg = MeshCfg::CreateMeshCfg(navDataPath, streams);
    if (!CreateNav(cfg.get())) {
        return;
    }
    const std::shared_ptr<NaviMgr> navMgr = mNavMgr.load();
    // Starts at 1 because thread index 0 has no context here: a count of 4 makes three contexts,
    // for indices 1 to 3.
    for (int i = 1; i < pathFindingThreadCount; ++i) {
        mThreadContexts.push_back(navMgr->CreateThreadContext(true));
    }
}

MapNavigationManager::~MapNavigationManager() = default;

bool MapNavigationManager::CreateNav(MeshCfg* mesh)
{
    if (mesh == nullptr) {
        return false;
    }
    float width = mesh->mapWidth();
    float height = mesh->mapHeight();
    // A mesh without a width takes both sizes from the current map; with no current map they stay
    // as read.
    if (width == 0) {
        if (const std::shared_ptr<INavigationMap> map = INavigationMap::current()) {
            width = map->mapWidth();
            height = map->mapHeight();
        }
    }
    std::shared_ptr<NaviMgr> navMgr =
        NaviMgr::Create(ToFixed(mesh->minX()), ToFixed(mesh->minZ()), ToFixed(width), ToFixed(height), mesh, 0, true);
    if (!navMgr) {
        return false;
    }
    // Stored only on success, so a failed call leaves an earlier finder in place.
    mNavMgr.store(std::move(navMgr));
    return true;
}

void MapNavigationManager::OnDestroy()
{
    // The exchange hands the finder to one caller only; a second call gets null and does nothing.
    if (const std::shared_ptr<NaviMgr> navMgr = mNavMgr.exchange(nullptr)) {
        navMgr->OnDestroy();
    }
}

void MapNavigationManager::FindPathInThread(Vector3 localStart, Vector3 localEnd, std::vector<Vector3>& path,
                                            Vector3 origin, bool multithreading, bool enableWalkToNearestEdge,
                                            int threadIndex)
{
    ThreadContext* context = nullptr;
    if (threadIndex >= 1 && static_cast<size_t>(threadIndex) <= mThreadContexts.size()) {
        // Index 1 maps to slot 0. Index 0 and indices past the list keep the null context.
        context = mThreadContexts[static_cast<size_t>(threadIndex - 1)].get();
    }
    // Cleared before the finder is tested, so the caller never sees an old path.
    path.clear();
    const std::shared_ptr<NaviMgr> navMgr = mNavMgr.load();
    if (!navMgr) {
        return;
    }
    const Geo::Coord src(ToFixed(localStart.x), ToFixed(localStart.z));
    const Geo::Coord dst(ToFixed(localEnd.x), ToFixed(localEnd.z));
    for (const Geo::Coord c : navMgr->Route(src, dst, context, multithreading, enableWalkToNearestEdge)) {
        // The result is moved by the origin, and every point takes the origin's height; the
        // heights of start and end are not used.
        path.emplace_back(static_cast<float>(c.X) / 1000 + origin.x, origin.y,
                          static_cast<float>(c.Z) / 1000 + origin.z);
    }
}

void MapNavigationManager::SetRegionState(int regionID, bool enable)
{
    if (const std::shared_ptr<NaviMgr> navMgr = mNavMgr.load()) {
        navMgr->SetRegionState(regionID, enable);
    }
}

bool MapNavigationManager::GetRegionState(int regionID)
{
    const std::shared_ptr<NaviMgr> navMgr = mNavMgr.load();
    return !navMgr || navMgr->GetRegionState(regionID);
}

int MapNavigationManager::GetNavMeshRegionID(Vector3 pos)
{
    const std::shared_ptr<NaviMgr> navMgr = mNavMgr.load();
    return navMgr ? navMgr->GetIntersectedRegionID(pos.x, pos.z) : 0;
}

std::optional<std::vector<int>> MapNavigationManager::GetNavMeshRegionIDs(Vector3 center, float radius)
{
    const std::shared_ptr<NaviMgr> navMgr = mNavMgr.load();
    if (!navMgr) {
        return std::nullopt;
    }
    return navMgr->GetIntersectedRegionIDs(center.x, center.z, radius);
}

} // namespace QEL::Map::Nav
