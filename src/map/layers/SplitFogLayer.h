#pragma once

#include "map/layers/MapLayerOf.h"
#include "map/layers/SplitFogLayerData.h"
#include "map/layers/SplitFogLayerView.h"

namespace QEL::Map {

namespace config {
class SplitFogLayerData;
} // namespace config

/// Fog over the map on a tile grid, opened a quarter tile at a time: tiles and merged rectangles near, one masked
/// plane far. A record whose tiles or templates do not fill the grid is logged and makes no layer. Main thread.
class SplitFogLayer final : public MapLayerOf<SplitFogLayerData, SplitFogLayerView>
{
public:
    /// The templates of grid tile types 1 to 15 stand at their type's index; the record's entry 0 is never read.
    static constexpr size_t kTilePrefabCount = 16;

    using MapLayerOf::MapLayerOf;
    static void RegisterType();
    /// Why a record cannot make a layer at that origin, or nothing when it can: its grid, tiles that the floats of
    /// its place can tell apart, its tile values and its templates.
    static std::string CheckRecord(const config::SplitFogLayerData& record, Vector3 origin);

    void Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
              bool asyncLoading) override;
    /// Adds fog to a tile.
    void PushTile(int32_t x, int32_t y, int32_t tileIndex);
};

} // namespace QEL::Map
