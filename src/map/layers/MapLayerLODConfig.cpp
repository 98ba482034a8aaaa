/*
 * Picks a detail level from the zoom and the level now in use. GetLODLevel finds the level the
 * zoom reaches, and that level's flag chooses between the plain rule and the direction rule;
 * either may keep the present level. Both rules write mLastCheckSpecialZoom, which the direction
 * rule reads to tell rising from falling, so a result can depend on the lookup before it.
 */
#include "map/layers/MapLayerLODConfig.h"

#include "map/data/LayerData.h"

#include <algorithm>

namespace QEL::Map {

MapLayerLODConfig::MapLayerLODConfig(const Ref<Map>& map, std::vector<LOD> configs)
    : mLODConfigs(std::move(configs)), mMap(map)
{
    // At least one level must exist, or Clamp would get an upper limit of -1. The default level
    // begins at zoom 0 and has no band.
    if (mLODConfigs.empty()) {
        mLODConfigs.emplace_back(GetDefaultLODName(0), 0.0f, 0.0f, false, 100, false,
                                 config::MapLayerLODConfigFlag::None, 0);
    }
}

Ptr<MapLayerLODConfig> MapLayerLODConfig::Create(const Ref<Map>& map, const Ptr<config::MapLayerLODConfig>& record)
{
    // No record gives no config at all, while a record with an empty list still gets the default
    // level from the constructor.
    if (!record) {
        return nullptr;
    }
    std::vector<LOD> levels;
    levels.reserve(record->lodConfigs.size());
    for (const config::MapLayerLODConfigItem& item : record->lodConfigs) {
        levels.emplace_back(item.name, item.changeZoom, item.changeZoomThreshold, item.hideObject, item.shaderLOD,
                            item.useRenderTexture, item.flag, item.terrainLODTileCount);
    }
    return New<MapLayerLODConfig>(map, std::move(levels));
}

std::string MapLayerLODConfig::GetDefaultLODName(int32_t lod)
{
    return config::MapLayerLODConfig::GetDefaultLODName(lod);
}

int32_t MapLayerLODConfig::Clamp(int32_t lod) const
{
    return std::clamp(lod, 0, lodCount() - 1);
}

int32_t MapLayerLODConfig::GetLODFromZoom(float zoom) const
{
    // The scan from the top returns the highest index whose zoom is reached, so it relies on
    // levels listed by rising changeZoom: with 0, 10 and 20, zoom 15 gives 1.
    for (int32_t i = lodCount() - 1; i >= 0; --i) {
        if (zoom >= mLODConfigs[static_cast<size_t>(i)].changeZoom) {
            return i;
        }
    }
    return -1;
}

bool MapLayerLODConfig::IsInLODThreshold(int32_t lod, float zoom) const
{
    if (lod < 0 || lod >= lodCount()) {
        return false;
    }
    const LOD& level = mLODConfigs[static_cast<size_t>(lod)];
    return zoom >= level.changeZoom && zoom <= level.changeZoom + level.changeZoomThreshold;
}

float MapLayerLODConfig::GetLODChangeZoom(int32_t lodIdx, bool considerThreshold) const
{
    if (lodIdx < 0 || lodIdx >= lodCount()) {
        return 0;
    }
    const LOD& level = mLODConfigs[static_cast<size_t>(lodIdx)];
    return considerThreshold ? level.changeZoom + level.changeZoomThreshold : level.changeZoom;
}

int32_t MapLayerLODConfig::GetLODLevel(int32_t currentLOD, float zoom)
{
    const int32_t reached = GetLODFromZoom(zoom);
    if (reached < 0) {
        return currentLOD;
    }
    if (mLODConfigs[static_cast<size_t>(reached)].HasFlag(config::MapLayerLODConfigFlag::UseSpecialHeightBuffer)) {
        return GetLODLevelSpecial(currentLOD, zoom);
    }
    return GetLODLevelNormal(currentLOD, zoom);
}

int32_t MapLayerLODConfig::GetLODLevelNormal(int32_t currentLOD, float zoom)
{
    // Makes a positive zoom count as rising at the next lookup under the direction rule.
    mLastCheckSpecialZoom = 0;
    if (IsInLODThreshold(currentLOD, zoom)) {
        return currentLOD;
    }
    const int32_t reached = GetLODFromZoom(zoom);
    if (reached < 0) {
        return currentLOD;
    }
    int32_t candidate = currentLOD;
    if (reached != currentLOD) {
        const LOD& level = mLODConfigs[static_cast<size_t>(reached)];
        // With level 1 at zoom 10 and a band of 2, going up from level 0 gives 0 at zoom 11 and 1
        // at zoom 12. A present level of -1 skips the band.
        candidate = zoom - level.changeZoom >= level.changeZoomThreshold || currentLOD == -1 ? reached : reached - 1;
    }
    return Clamp(candidate);
}

int32_t MapLayerLODConfig::GetLODLevelSpecial(int32_t currentLOD, float zoom)
{
    const float previous = mLastCheckSpecialZoom;
    const bool rising = zoom > previous;
    const int32_t reached = GetLODFromZoom(zoom);
    if (reached >= 0 && reached != currentLOD) {
        const LOD& level = mLODConfigs[static_cast<size_t>(reached)];
        const float band = rising ? 0 : level.changeZoomThreshold;
        const int32_t candidate = Clamp(zoom - level.changeZoom >= band || currentLOD == -1 ? reached : reached - 1);
        if (candidate != currentLOD) {
            mLastCheckSpecialZoom = zoom;
            return candidate;
        }
    }
    int32_t result = currentLOD;
    // Falling gives a level up at the top of its band, not at its bottom: with level 1 at zoom 10
    // and a band of 2, a drop from 13 to 11 gives 0.
    if (!rising && IsInLODThreshold(currentLOD, zoom)) {
        result = std::clamp(currentLOD - 1, 0, lodCount() - 1);
    }
    mLastCheckSpecialZoom = zoom;
    return result;
}

} // namespace QEL::Map
