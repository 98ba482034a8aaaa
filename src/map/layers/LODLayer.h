#pragma once

#include "map/layers/MapLayerBase.h"
#include "map/layers/MapLayerData.h"

namespace QEL::Map {

class DummyLayerView;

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
class LODLayer final : public MapLayerBase
{
public:
    LODLayer() = default;
    explicit LODLayer(const Ref<Map>& map) : MapLayerBase(map) {}

    void OnDestroy() override;
    void Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
              bool async) override;
    void LoadData(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting, bool async,
                  const std::shared_ptr<const MapStreams>& streams) override;
    void LoadView() override;
    void Unload() override;
    int32_t id() const override;
    int32_t GetCurrentLOD() const override;
    Ptr<MapLayerData> GetLayerData() const override;
    Ptr<MapLayerView> GetLayerView() const override;
    bool UpdateViewport(const Rect& newViewport, float newCameraZoom) override;
    std::string name() const override;
    int32_t horizontalTileCount() const override { return 1; }
    int32_t verticalTileCount() const override { return 1; }
    Vector3 layerOffset() const override;

    static void RegisterType();

private:
    Ptr<LODLayerData> mLayerData;
    Ptr<DummyLayerView> mLayerView;
};

} // namespace QEL::Map
