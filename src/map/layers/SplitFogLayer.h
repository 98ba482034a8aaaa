#pragma once

#include "map/layers/MapLayerBase.h"

namespace QEL::Map {

namespace config {
class SplitFogLayerData;
} // namespace config

class SplitFogLayerData;
class SplitFogLayerView;

/// Fog over the map on a tile grid, opened a quarter tile at a time: tiles and merged rectangles near, one masked
/// plane far. A record whose tiles or templates do not fill the grid is logged and makes no layer. Main thread.
class SplitFogLayer final : public MapLayerBase
{
public:
    /// The templates of grid tile types 1 to 15 stand at their type's index; the record's entry 0 is never read.
    static constexpr size_t kTilePrefabCount = 16;

    SplitFogLayer() = default;
    explicit SplitFogLayer(const Ref<Map>& map) : MapLayerBase(map) {}
    static void RegisterType();
    /// Why a record cannot make a layer at that origin, or nothing when it can: its grid, tiles that the floats of
    /// its place can tell apart, its tile values and its templates.
    static std::string CheckRecord(const config::SplitFogLayerData& record, Vector3 origin);

    void Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
              bool asyncLoading) override;
    void OnDestroy() override;
    void Unload() override;
    /// Adds fog to a tile.
    void PushTile(int32_t x, int32_t y, int32_t tileIndex);
    bool UpdateViewport(const Rect& viewport, float zoom) override;

    int32_t id() const override;
    std::string name() const override;
    int32_t GetCurrentLOD() const override;
    Ptr<MapLayerData> GetLayerData() const override;
    Ptr<MapLayerView> GetLayerView() const override;
    int32_t horizontalTileCount() const override;
    int32_t verticalTileCount() const override;
    Vector3 layerOffset() const override;

    const Ptr<SplitFogLayerData>& data() const { return mLayerData; }
    const Ptr<SplitFogLayerView>& view() const { return mLayerView; }

private:
    Ptr<SplitFogLayerData> mLayerData;
    Ptr<SplitFogLayerView> mLayerView;
};

} // namespace QEL::Map
