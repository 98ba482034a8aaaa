#pragma once

#include "map/layers/MapLayerBase.h"

namespace QEL::Map {

class TileGridObjectLayerData;
class TileGridObjectLayerView;

/// The front layer: the map's ground objects, streamed tile by tile around the view from the front tile file, as
/// scene objects or instances. Main thread, but for `LoadData`, which the loading thread may run.
class GridModelLayer final : public MapLayerBase
{
public:
    GridModelLayer() = default;
    explicit GridModelLayer(const Ref<Map>& map) : MapLayerBase(map) {}

    void OnDestroy() override;
    void Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
              bool async) override;
    void LoadData(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting, bool async,
                  const std::shared_ptr<const MapStreams>& streams) override;
    /// Must run before the frame actions that follow `LoadData`, which tell the view of their objects.
    void LoadView() override;
    void Unload() override;
    int32_t id() const override;
    int32_t GetCurrentLOD() const override;
    Ptr<MapLayerData> GetLayerData() const override;
    Ptr<MapLayerView> GetLayerView() const override;
    bool UpdateViewport(const Rect& newViewport, float newCameraZoom) override;
    void Update() override;
    std::string name() const override;
    int32_t horizontalTileCount() const override;
    int32_t verticalTileCount() const override;
    Vector3 layerOffset() const override;

    const Ptr<TileGridObjectLayerData>& layerData() const { return mLayerData; }
    const Ptr<TileGridObjectLayerView>& layerView() const { return mLayerView; }

    static void RegisterType();

private:
    Ptr<TileGridObjectLayerData> mLayerData;
    Ptr<TileGridObjectLayerView> mLayerView;
};

} // namespace QEL::Map
