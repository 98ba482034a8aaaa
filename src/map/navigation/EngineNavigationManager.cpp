/*
 * Loads the navigation mesh asset of a map, registers its bytes with the engine's navigation
 * service and answers path requests through that service. InitInMainThread has to run before the
 * first request, because it creates the path object that each request writes its corners into.
 * Region switches only change bits in an area mask, which takes effect with the next request.
 */
#include "map/navigation/EngineNavigationManager.h"

#include "core/log/D.h"
#include "engine/assets/TextAsset.h"
#include "map/resource/MapModuleResourceMgr.h"

namespace QEL::Map {

EngineNavigationManager::EngineNavigationManager(std::string navMeshDataPath)
    : mNavMeshDataPath(std::move(navMeshDataPath))
{}

EngineNavigationManager::~EngineNavigationManager() = default;

void EngineNavigationManager::InitInMainThread()
{
    if (MapModuleResourceMgr::Exists(mNavMeshDataPath)) {
        mNavMeshData = MapModuleResourceMgr::LoadResource<TextAsset>(mNavMeshDataPath);
        // Only a failed load is logged here. A path that does not exist passes silently and shows
        // up as the error of the first path request.
        if (mNavMeshData) {
            mDataInstance = NavMeshService::I().AddNavMeshData(AsBytes(mNavMeshData->Text));
        } else {
            D::Error("Load navmesh data {0} failed!", mNavMeshDataPath);
        }
    }
    mPath = std::make_unique<NavMeshPath>();
}

void EngineNavigationManager::OnDestroy()
{
    NavMeshService::I().RemoveNavMeshData(mDataInstance);
    mDataInstance = 0;
}

void EngineNavigationManager::FindPathInThread(Vector3 localStart, Vector3 localEnd, std::vector<Vector3>& path,
                                               Vector3 origin, bool multithreading, bool enableWalkToNearestEdge,
                                               int threadIndex)
{
    (void)multithreading;
    (void)enableWalkToNearestEdge;
    (void)threadIndex;
    // Cleared before the checks, so that a failed request leaves an empty path and not the corners
    // of an earlier one.
    path.clear();
    if (!mNavMeshData || !mPath) {
        D::Error("Find path failed, navmesh not created!");
        return;
    }
    // The service works in world coordinates: the origin is added to both ends, and the corners
    // need no shift back.
    if (!NavMeshService::I().CalculatePath(localStart + origin, localEnd + origin, mAreaMask, *mPath)) {
        return;
    }
    path.insert(path.end(), mPath->corners.begin(), mPath->corners.end());
}

void EngineNavigationManager::SetRegionState(int area, bool enable)
{
    // The area wraps at 32, so area 33 switches bit 1. The unsigned type keeps the shift into bit
    // 31 well defined.
    const uint32_t bit = 1U << (static_cast<unsigned>(area) % 32);
    mAreaMask =
        static_cast<int32_t>(enable ? static_cast<uint32_t>(mAreaMask) | bit : static_cast<uint32_t>(mAreaMask) & ~bit);
}

bool EngineNavigationManager::GetRegionState(int area)
{
    return (static_cast<uint32_t>(mAreaMask) >> (static_cast<unsigned>(area) % 32) & 1U) != 0;
}

int EngineNavigationManager::GetNavMeshRegionID(Vector3 pos)
{
    (void)pos;
    D::Error("not implemented");
    return 0;
}

std::optional<std::vector<int>> EngineNavigationManager::GetNavMeshRegionIDs(Vector3 center, float radius)
{
    (void)center;
    (void)radius;
    D::Error("not implemented");
    return std::nullopt;
}

} // namespace QEL::Map
