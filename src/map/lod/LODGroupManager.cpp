/*
 * Hands each level change of the map on to the listed detail groups and measures how the zoom
 * moves. The provider hears the zoom changes and keeps the speed and direction of the last one.
 * The manager reads that speed when the level changes, sets the fade factor from it, and then
 * calls the groups, which divide their frame counts by it. The group list is static and
 * independent of `Init`, so groups may join before it.
 */
#include "map/lod/LODGroupManager.h"

#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameras.h"
#include "map/frontend/MapMgr.h"
#include "map/lod/LodGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QEL::LOD {

// ---- MapCameraProvider

Ref<Camera> MapCameraProvider::LODCamera() const
{
    const Ptr<Map::MapCameras>& cameras = Map::MapCameraMgr::mapCameras();
    return cameras ? cameras->firstCamera() : nullptr;
}

int32_t MapCameraProvider::LOD() const
{
    return Map::MapMgr::CurrentLod();
}

float MapCameraProvider::Zoom() const
{
    return Map::MapMgr::GetZoom();
}

float MapCameraProvider::Height() const
{
    return Map::MapCameraMgr::currentCameraHeight();
}

void MapCameraProvider::Init()
{
    Map::MapZoomChangeRegistry::Register(this);
    // The present zoom and time are the starting point, so the first change is measured from here
    // and not from 0.
    m_LastZoom = Map::MapMgr::GetZoom();
    m_LastZoomTime = static_cast<float>(Time::RealTime());
    m_ZoomType = LOD::ZoomType::Up;
}

void MapCameraProvider::DeInit()
{
    Map::MapZoomChangeRegistry::Unregister(this);
}

void MapCameraProvider::OnZoomChanged(float zoom)
{
    const auto now = static_cast<float>(Time::RealTime());
    const float elapsed = now - m_LastZoomTime;
    if (elapsed > 0) {
        m_ZoomSpeed = std::abs((zoom - m_LastZoom) / elapsed);
    } else {
        // Two changes at one instant: as fast as can be, unless nothing changed, where the division by no time gave
        // NaN for no change, a speed that no comparison passes.
        m_ZoomSpeed = zoom == m_LastZoom ? 0 : std::numeric_limits<float>::infinity();
    }
    // An unchanged zoom counts as `Down`.
    m_ZoomType = zoom > m_LastZoom ? LOD::ZoomType::Up : LOD::ZoomType::Down;
    m_LastZoom = zoom;
    m_LastZoomTime = now;
}

// ---- LODGroupManager

void LODGroupManager::Init()
{
    Map::MapLodChangeRegistry::Register(this);
    mCameraProvider = std::make_unique<MapCameraProvider>();
    mCameraProvider->Init();
}

void LODGroupManager::DeInit()
{
    if (mCameraProvider) {
        mCameraProvider->DeInit();
    }
    mCameraProvider = nullptr;
    Map::MapLodChangeRegistry::Unregister(this);
}

void LODGroupManager::OnLodChange(int32_t lod, float height)
{
    // Set ahead of the loaded check and of the groups' calls, because fades started by those calls
    // read it. A zoom from 10 to 12 in 0.1 seconds has speed 20, so fades take a fifth of their
    // frames.
    mLODFadingSpeedScaleFactor = mCameraProvider && mCameraProvider->ZoomSpeed() > 15 ? 5 : 1;
    if (!Map::MapMgr::IsLoaded()) {
        return;
    }
    // The loop runs over a copy, since a group that joins or leaves during its call would
    // otherwise invalidate the iteration.
    const std::vector<Ref<LodGroup>> groups = sGroupSet;
    for (const Ref<LodGroup>& group : groups) {
        if (group) {
            group->OnLodChange(lod, height, false);
        }
    }
}

void LODGroupManager::AddLODGroup(const Ref<LodGroup>& group)
{
    if (group && std::find(sGroupSet.begin(), sGroupSet.end(), group) == sGroupSet.end()) {
        sGroupSet.push_back(group);
    }
}

void LODGroupManager::RemoveLODGroup(const Ref<LodGroup>& group)
{
    // Removal does not keep the order: taking b out of a, b, c, d leaves a, d, c.
    const auto found = std::find(sGroupSet.begin(), sGroupSet.end(), group);
    if (found == sGroupSet.end()) {
        return;
    }
    // The last member takes the place of the one that leaves.
    *found = sGroupSet.back();
    sGroupSet.pop_back();
}

void LODGroupManager::Reset()
{
    // `DeInit` leaves the groups listed, hence the separate clearing below.
    DeInit();
    mLODFadingSpeedScaleFactor = 1;
    sGroupSet.clear();
}

} // namespace QEL::LOD
