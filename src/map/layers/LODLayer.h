#pragma once

#include "map/layers/MapLayerOf.h"

namespace QEL::Map {

/// The data of the layer of detail levels: one tile over the whole map.
class LODLayerData final : public MapLayerData
{
public:
    using MapLayerData::MapLayerData;

    void OnDestroy() override {}
    /// Follows the zoom while the map switches levels at all; the viewport is not used.
    bool UpdateViewport(const Rect& newViewport, float newZoom) override;
};

/// A layer without objects that carries the map's detail levels: its owner asks it for the level and learns from
/// its viewport update whether the level changed.
class LODLayer final : public MapLayerOf<LODLayerData, DummyLayerView>
{
public:
    using MapLayerOf::MapLayerOf;

    void Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
              bool async) override;
    void LoadData(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting, bool async,
                  const std::shared_ptr<const MapStreams>& streams) override;
    void LoadView() override;
    int32_t horizontalTileCount() const override { return 1; }
    int32_t verticalTileCount() const override { return 1; }

    static void RegisterType();
};

} // namespace QEL::Map
