/*
 * Converts between camera height and zoom over a list of levels. GetZoom finds the level at or
 * below a height and adds the fraction of the way to the next; GetCameraHeight goes back. Past the
 * last level both use the map's highest camera height as the upper end. Levels must ascend by
 * height, which SetLODHeight does not enforce.
 */
#include "map/data/MapLODManager.h"

#include "map/core/Map.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QEL::Map {

MapLODManager::MapLODManager(const Ref<Map>& map, std::optional<std::vector<LOD>> lods) : mMap(map)
{
    if (lods) {
        // A given but empty list stays empty, so the conversions must cope with no levels.
        mLODs = std::move(*lods);
    } else {
        mLODs.push_back(LOD{.name = "lod height 0"});
    }
}

const MapLODManager::LOD* MapLODManager::GetLOD(int lod) const
{
    return lod < 0 || lod >= lodCount() ? nullptr : &mLODs[static_cast<size_t>(lod)];
}

void MapLODManager::SetLODHeight(int lod, float height)
{
    if (lod >= 0 && lod < lodCount()) {
        mLODs[static_cast<size_t>(lod)].cameraHeight = height;
    }
}

float MapLODManager::GetLODHeight(int lod) const
{
    const LOD* level = GetLOD(lod);
    return level ? level->cameraHeight : 0;
}

float MapLODManager::MaxCameraHeight() const
{
    return mMap ? mMap->GetCameraMoveHeightRange().y : 0;
}

float MapLODManager::GetZoom(float cameraHeight) const
{
    // With levels at 0, 100 and 300 and a maximum of 500, height 200 gives 1 + 100/200 = 1.5 and
    // height 400 gives 2.5.
    int i = lodCount() - 1;
    while (i >= 0 && mLODs[static_cast<size_t>(i)].cameraHeight > cameraHeight) {
        --i;
    }
    if (i < 0) {
        return 0;
    }
    const int next = std::clamp(i + 1, 0, lodCount() - 1);
    const float lower = mLODs[static_cast<size_t>(i)].cameraHeight;
    const float upper = next == i ? MaxCameraHeight() : mLODs[static_cast<size_t>(next)].cameraHeight;
    const float span = upper - lower;
    // Catches a span of zero, as when the last level sits at the maximum height, before it
    // divides.
    if (std::abs(span) < std::max(1e-6f * std::abs(span), std::numeric_limits<float>::denorm_min() * 8)) {
        return static_cast<float>(next);
    }
    return static_cast<float>(i) + (cameraHeight - lower) / span;
}

float MapLODManager::GetCameraHeight(float zoom) const
{
    const int count = lodCount();
    if (count == 0) {
        return 0;
    }
    const float z = zoom < 0 ? 0 : std::min(zoom, static_cast<float>(count));
    int idx = static_cast<int>(std::floor(z));
    if (z > static_cast<float>(count - 1)) {
        // A zoom equal to the count floors to one past the last level; clamped back, it leaves t =
        // 1 and yields the maximum height.
        idx = std::clamp(idx, 0, count - 1);
        const float t = std::clamp(z - static_cast<float>(idx), 0.0f, 1.0f);
        const float height = mLODs[static_cast<size_t>(idx)].cameraHeight;
        return height + t * (MaxCameraHeight() - height);
    }
    const int next = std::clamp(idx + 1, 0, count - 1);
    const float t = std::clamp(z - static_cast<float>(idx), 0.0f, 1.0f);
    const float height = mLODs[static_cast<size_t>(idx)].cameraHeight;
    return height + t * (mLODs[static_cast<size_t>(next)].cameraHeight - height);
}

} // namespace QEL::Map
