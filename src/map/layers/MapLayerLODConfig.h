#pragma once

#include "map/Fwd.h"
#include "map/data/MapDataEnums.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QEL::Map {

class Map;

namespace config {
class MapLayerLODConfig;
} // namespace config

/// Turns the map's zoom into a layer's detail level. Level 0 is the finest; each further level begins at a larger
/// zoom, and a band above that zoom keeps a camera that hovers at the border from switching back and forth. A level
/// flagged `UseSpecialHeightBuffer` switches by the direction of the zoom instead. Main thread.
class MapLayerLODConfig : public Object
{
public:
    struct LOD
    {
        LOD() = default;
        LOD(std::string name, float changeZoom, float changeZoomThreshold, bool hideObject, int32_t shaderLOD,
            bool useRenderTexture, config::MapLayerLODConfigFlag flag, int32_t terrainLODTileCount)
            : changeZoom(changeZoom),
              changeZoomThreshold(changeZoomThreshold),
              hideObject(hideObject),
              shaderLOD(shaderLOD),
              useRenderTexture(useRenderTexture),
              flag(flag),
              terrainLODTileCount(terrainLODTileCount),
              name(std::move(name))
        {}

        bool HasFlag(config::MapLayerLODConfigFlag f) const
        {
            return (static_cast<int32_t>(flag) & static_cast<int32_t>(f)) != 0;
        }

        float changeZoom = 0;
        float changeZoomThreshold = 0;
        bool hideObject = false;
        int32_t shaderLOD = 100;
        bool useRenderTexture = false;
        config::MapLayerLODConfigFlag flag = config::MapLayerLODConfigFlag::None;
        int32_t terrainLODTileCount = 0;
        std::string name;
    };

    /// No levels stand for the one default level.
    MapLayerLODConfig(const Ref<Map>& map, std::vector<LOD> configs);

    /// The levels of a layer record, or none when the record has no detail levels.
    static Ptr<MapLayerLODConfig> Create(const Ref<Map>& map, const Ptr<config::MapLayerLODConfig>& record);
    /// "lod height 0" for level 0.
    static std::string GetDefaultLODName(int32_t lod);

    /// The level for a zoom, given the present one.
    int32_t GetLODLevel(int32_t currentLOD, float zoom);
    /// The last level whose zoom this reaches, without the bands; -1 below all.
    int32_t GetLODFromZoom(float zoom) const;
    bool IsInLODThreshold(int32_t lod, float zoom) const;
    float GetLODChangeZoom(int32_t lodIdx, bool considerThreshold) const;
    int32_t GetLODLevelNormal(int32_t currentLOD, float zoom);
    int32_t GetLODLevelSpecial(int32_t currentLOD, float zoom);

    const std::vector<LOD>& lodConfigs() const { return mLODConfigs; }
    int32_t lodCount() const { return static_cast<int32_t>(mLODConfigs.size()); }
    const Ref<Map>& map() const { return mMap; }

private:
    int32_t Clamp(int32_t lod) const;

    std::vector<LOD> mLODConfigs;
    /// The zoom of the last lookup under the direction rule; 0 after one under the plain rule.
    float mLastCheckSpecialZoom = 0;
    Ref<Map> mMap;
};

} // namespace QEL::Map
