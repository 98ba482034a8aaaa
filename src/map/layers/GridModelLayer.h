#pragma once

#include "map/layers/MapLayerOf.h"
#include "map/layers/TileGridObjectLayerData.h"
#include "map/layers/TileGridObjectLayerView.h"

namespace QEL::Map {

/// The front layer: the map's ground objects, streamed tile by tile around the view from the front tile file, as
/// scene objects or instances. Main thread, but for `LoadData`, which the loading thread may run.
class GridModelLayer final : public MapLayerOf<TileGridObjectLayerData, TileGridObjectLayerView>
{
public:
    using MapLayerOf::MapLayerOf;

    void OnDestroy() override;
    void Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
              bool async) override;
    void LoadData(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting, bool async,
                  const std::shared_ptr<const MapStreams>& streams) override;
    /// Must run before the frame actions that follow `LoadData`, which tell the view of their objects.
    void LoadView() override;
    void Update() override;

    static void RegisterType();
};

} // namespace QEL::Map
