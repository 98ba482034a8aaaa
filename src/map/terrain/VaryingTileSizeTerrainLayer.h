#pragma once

#include "map/layers/IVaryingTileSizeTerrainLayer.h"
#include "map/terrain/TerrainLayer.h"
#include "map/terrain/TerrainLayerView.h"
#include "map/terrain/VaryingTileSizeTerrainLayerData.h"

#include <unordered_map>

namespace QEL::Map {

/// The varying-tile-size ground's view: tiles at their turned places, and one object for each big tile, counted by
/// how many of its cells are shown. Main thread.
class VaryingTileSizeTerrainLayerView final : public TerrainLayerView
{
public:
    struct BigTileView
    {
        int32_t referenceCount = 0;
        Ref<Node> gameObject;
        /// The mesh that the big tile's height mesh replaced; none where none went in.
        std::optional<Ptr<Mesh>> replacedMesh;
    };

    VaryingTileSizeTerrainLayerView(const Ptr<RenderTextureVaryingTileSizeTerrainLayerData>& layerData,
                                    bool asyncLoading)
        : TerrainLayerView(Ptr<TerrainLayerData>(layerData), asyncLoading)
    {}

    void ShowObject(ModelData& data, int32_t x, int32_t y, int32_t lod) override;
    void HideObject(ModelData& data, int32_t x, int32_t y, int32_t lod) override;
    void Clear() override;

    /// None for a big tile never shown.
    const BigTileView* GetBigTileView(int32_t bigTileID) const;

protected:
    void Place(const Ref<Node>& obj, const ModelData& data) const override;
    bool UsesHeightMesh(const ModelData& data, int32_t lod) const override;

private:
    std::unordered_map<int32_t, BigTileView> mBigTileViews;
};

/// The ground of the world map: cells of one size, some of them joined into big tiles drawn as one, the layer turned
/// about its centre, and baked blocks at the coarse levels, whose switch to and from the coarsest can go through a
/// transition that the world map installs. Made by the map under the kind "LayerVaryingTileSizeGround".
class VaryingTileSizeTerrainLayer final : public TerrainLayer, public IVaryingTileSizeTerrainLayer
{
public:
    using TerrainLayer::TerrainLayer;

    static void RegisterType();

    void LoadData(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting, bool async,
                  const std::shared_ptr<const MapStreams>& streams) override;
    void LoadView() override;

    /// Sets the tile of a cell; the clip mask is the authoring side's.
    void InitTile(int32_t x, int32_t y, int32_t tileIndex, int32_t tileType, int32_t tileID,
                  std::shared_ptr<const BigTileData> bigTile, std::optional<std::vector<float>> heights,
                  bool hasHeightData, bool multithreading, bool clipped,
                  const std::vector<std::vector<bool>>& clipMask);
    VaryingTileSizeTerrainTileData* GetTile(int32_t x, int32_t y) const;
    /// None takes the handler out.
    void SetLODSwitchHandler(std::shared_ptr<IGroundLayerLODSwitchTransitionHandler> handler);
    /// A handler that only hears (old level, new level) as a switch to or from the coarsest level begins, which then
    /// ends at once; none takes the handler out.
    void SetLODSwitchHandler(std::function<void(int32_t, int32_t)> handler) override;
    void SetLODSwitchHeight(float cameraHeight) override;
    /// Advances a running transition; when a switch to the coarsest level ends, the ground's view goes off.
    void UpdateLODTransition() override;

    RenderTextureVaryingTileSizeTerrainLayerData* varyingData() const;
    VaryingTileSizeTerrainLayerView* varyingView() const;

protected:
    const TerrainHeights* HeightsOf(const ModelData& tile) const override;

private:
    /// The baked levels of "terrain_lod_data_ex.bytes", block sizes in tiles that wide; nothing when it is missing or
    /// counts as missing.
    void LoadLODDataNew(float yRotation, const std::string& assetPath, const MapStreams* streams, float tileWidth,
                        int32_t lodCount, std::vector<TerrainLODGrid>& grids, std::vector<BakeLODSetting>& settings);
    /// The same of "terrain_lod_data_ex_new.bytes", block edges in metres.
    void LoadLODDataNew1(float yRotation, const std::string& assetPath, const MapStreams* streams, int32_t lodCount,
                         std::vector<TerrainLODGrid>& grids, std::vector<BakeLODSetting>& settings);
    void ReadLODData(float yRotation, const std::string& assetPath, const MapStreams* streams,
                     BakedTerrainLODFile::Layout layout, float tileWidth, int32_t lodCount,
                     std::vector<TerrainLODGrid>& grids, std::vector<BakeLODSetting>& settings);
};

} // namespace QEL::Map
