#pragma once

#include "map/terrain/BlendTerrainLayerData.h"
#include "map/terrain/TerrainLayer.h"
#include "map/terrain/TerrainLayerView.h"

namespace QEL::Map {

/// The blend terrain's view: tiles at their cells' corners, the height mesh of a tile with heights at level 0.
class BlendTerrainLayerView final : public TerrainLayerView
{
public:
    BlendTerrainLayerView(const Ptr<RenderTextureBlendTerrainLayerData>& layerData, bool asyncLoading)
        : TerrainLayerView(Ptr<TerrainLayerData>(layerData), asyncLoading)
    {}

    void UpdateMesh(int32_t /*tileX*/, int32_t /*tileY*/) {}

protected:
    void Place(const Ref<Node>& obj, const ModelData& data) const override;
    bool UsesHeightMesh(const ModelData& data, int32_t lod) const override;
};

/// The ground of a map: square tiles chosen by kind, corner mask and sub-type, blended where two kinds meet, and
/// baked blocks at the coarse levels. Made by the map under the kind "LayerGround".
class BlendTerrainLayer final : public TerrainLayer
{
public:
    using TerrainLayer::TerrainLayer;

    static void RegisterType();

    void LoadData(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting, bool async,
                  const std::shared_ptr<const MapStreams>& streams) override;
    void LoadView() override;

    /// Sets or paints the tile of a cell and shows it again at level 0.
    void PushTile(int32_t x, int32_t y, int32_t tileIndex, int32_t tileType, int32_t subTypeIndex,
                  bool changeRandomTile, bool setAbsValue, std::optional<std::vector<float>> heights,
                  bool hasHeightData, bool multithreading);
    BlendTerrainTileData* GetTile(int32_t x, int32_t y) const;

    RenderTextureBlendTerrainLayerData* blendData() const;
    BlendTerrainLayerView* blendView() const;

protected:
    const TerrainHeights* HeightsOf(const ModelData& tile) const override;

private:
    /// The baked levels of the file; nothing when it is missing or counts as missing.
    void LoadLODDataNew(const std::string& path, const MapStreams* streams, int32_t lodCount,
                        std::vector<TerrainLODGrid>& grids, std::vector<TerrainRenderTextureLODSetting>& settings);
};

} // namespace QEL::Map
