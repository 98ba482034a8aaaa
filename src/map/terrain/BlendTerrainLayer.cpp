/*
 * Builds a ground from its stored record: LoadData makes the layer data, adds baked coarse levels
 * where they apply and fills in the tiles, and LoadView then makes a view over that data. LoadView
 * does nothing until the data exists, so LoadData has to come first. PushTile serves both loading
 * and later changes: without a view it touches only the data, and with one it also swaps what is
 * shown at level 0.
 */
#include "map/terrain/BlendTerrainLayer.h"

#include "core/log/D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "map/core/Map.h"
#include "map/data/MapCoreDef.h"
#include "map/data/MapDataBinding.h"
#include "map/data/TerrainLayerData.h"
#include "map/layers/MapLayerLODConfig.h"
#include "map/module/MapModule.h"

namespace QEL::Map {

// ---- BlendTerrainLayerView

void BlendTerrainLayerView::Place(const Ref<Node>& obj, const ModelData& data) const
{
    obj->SetLocalPosition(data.GetPosition());
    obj->SetRotation(data.GetRotation());
}

// Only a blend tile with height data at level 0 qualifies. While the current map is in editor mode
// and ground height changes are supported, even such a tile is refused; having no current map
// counts as not editing.
bool BlendTerrainLayerView::UsesHeightMesh(const ModelData& data, int32_t lod) const
{
    const auto* tile = dynamic_cast<const BlendTerrainTileData*>(&data);
    if (!tile || !tile->hasHeightData() || lod != 0) {
        return false;
    }
    const Ptr<Map> current = Map::currentMap();
    return !(current && current->isEditorMode() && MapModule::supportGroundHeightChange());
}

// ---- BlendTerrainLayer

void BlendTerrainLayer::RegisterType()
{
    Reflect<BlendTerrainLayer, MapLayerBase>("BlendTerrainLayer");
}

void BlendTerrainLayer::LoadData(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                                 bool /*async*/, const std::shared_ptr<const MapStreams>& streams)
{
    // The cast gives null both for a missing record and for one of another kind; either way the
    // layer is left without data and is not added to the map.
    const auto* record = dynamic_cast<const config::BlendTerrainLayerData*>(layerData.Get());
    if (!record) {
        D::Error("the ground layer {0} is of a kind that builds no ground", layerData ? layerData->name : "");
        return;
    }
    const MapLayerDataHeader header(record->id(), record->name, record->rows, record->cols, record->tileWidth,
                                    record->tileHeight, config::GridType::Rectangle, LayerOrigin(*record, setting),
                                    record->yRotation);
    const Ptr<MapLayerLODConfig> lods = MapLayerLODConfig::Create(mMap, record->config);
    // A ground without a level configuration has one level, which also rules out the baked levels
    // below.
    const int32_t lodCount = lods ? lods->lodCount() : 1;
    std::vector<TerrainLODGrid> grids;
    std::vector<TerrainRenderTextureLODSetting> settings;
    if (mMap && !mMap->isEditorMode() && lodCount > 1 && record->useGeneratedLOD) {
        const Ptr<MapDataBinding> binding = mMap->GetActiveBinding();
        const std::string path = MapCoreDef::GetBlendTerrainLayerBakedLODDataFilePath(
            mMap->dataFolder(), binding ? binding->pathName() : std::string());
        // When no usable file is found both lists stay empty, and the ground loads with its own
        // tiles alone.
        LoadLODDataNew(path, streams.get(), lodCount, grids, settings);
    }
    const Ptr<RenderTextureBlendTerrainLayerData> data = New<RenderTextureBlendTerrainLayerData>(
        header, lods, mMap, record->bindingIDs, std::move(grids), std::move(settings), record->useGeneratedLOD,
        record->useDecorationObject, record->generateMeshCollider, record->getGroundHeightInGame, record->optimizeMesh,
        record->layerPosition.y, record->useTileHeight, record->usedTilePrefabPaths);
    // This has to be set before the loop, since PushTile reaches the data through mLayerData and
    // returns at once without it.
    mLayerData = data;
    data->isLoading = true;
    // The height values are kept only for a game that asks for ground heights or for the editor.
    // The flag that a tile has heights is passed on regardless, so UsesHeightMesh still works when
    // the values are dropped.
    const bool keepHeights = record->getGroundHeightInGame || (mMap && mMap->isEditorMode());
    if (record->rows > 0 && record->cols > 0) {
        for (int32_t y = 0; y < record->rows; ++y) {
            for (int32_t x = 0; x < record->cols; ++x) {
                // Tiles are stored row by row: with 10 columns, the cell at x 3, y 2 has index 23.
                // A list shorter than the grid leaves the remaining cells empty.
                const size_t index =
                    static_cast<size_t>(y) * static_cast<size_t>(record->cols) + static_cast<size_t>(x);
                const config::BlendTerrainTileData* tile =
                    index < record->tiles.size() ? record->tiles[index].Get() : nullptr;
                if (tile) {
                    // Painting instead of setting does no harm to a fresh cell: the new tile
                    // already has this type and index, so the merge changes nothing and the stored
                    // sub-type stays.
                    PushTile(x, y, tile->index, tile->type, tile->subTypeIndex, false, false,
                             keepHeights ? tile->heights : std::nullopt, tile->heights.has_value(), true);
                }
            }
        }
    }
    data->isLoading = false;
    mActiveState = record->active;
    if (mMap) {
        // The layer joins the map only after its tiles are in place.
        mMap->AddMapLayer(Ptr<MapLayerBase>(this));
    }
}

void BlendTerrainLayer::LoadLODDataNew(const std::string& path, const MapStreams* streams, int32_t lodCount,
                                       std::vector<TerrainLODGrid>& grids,
                                       std::vector<TerrainRenderTextureLODSetting>& settings)
{
    std::optional<BakedLODs> baked =
        ReadBakedLODs(path, streams, BakedTerrainLODFile::Layout::BlockSizeInTiles, lodCount, std::nullopt);
    // Both output lists are left untouched on this path.
    if (!baked) {
        return;
    }
    grids = std::move(baked->grids);
    for (const BakedTerrainLODFile::Setting& stored : baked->file.settings) {
        TerrainRenderTextureLODSetting& level =
            settings.emplace_back(stored.cameraHeight, stored.cameraHeight, stored.blockSize);
        // The constructor takes the block size asked for; the size actually made, from which the
        // block edges are computed, is set separately.
        level.realBlockSize = stored.realBlockSize;
    }
}

void BlendTerrainLayer::LoadView()
{
    const Ptr<RenderTextureBlendTerrainLayerData> data(blendData());
    if (!data) {
        return;
    }
    FinishLoadView(New<BlendTerrainLayerView>(data, false), data->yPosition());
}

void BlendTerrainLayer::PushTile(int32_t x, int32_t y, int32_t tileIndex, int32_t tileType, int32_t subTypeIndex,
                                 bool changeRandomTile, bool setAbsValue, std::optional<std::vector<float>> heights,
                                 bool hasHeightData, bool multithreading)
{
    RenderTextureBlendTerrainLayerData* data = blendData();
    if (!data) {
        return;
    }
    // The hiding comes before the push because the push changes the same tile object in place, and
    // afterwards the tile would already carry its new template.
    if (BlendTerrainTileData* old = data->GetTile(x, y); old && old->IsObjActive() && mLayerView) {
        mLayerView->HideObject(*old, x, y, 0);
    }
    BlendTerrainTileData* tile = data->PushTile(x, y, tileIndex, tileType, subTypeIndex, setAbsValue, changeRandomTile,
                                                std::move(heights), hasHeightData, multithreading);
    if (tile && mLayerView && tile->IsObjActive()) {
        mLayerView->ShowObject(*tile, x, y, 0);
    }
}

BlendTerrainTileData* BlendTerrainLayer::GetTile(int32_t x, int32_t y) const
{
    const RenderTextureBlendTerrainLayerData* data = blendData();
    return data ? data->GetTile(x, y) : nullptr;
}

// The cast is unchecked and relies on LoadData storing exactly this type; before loading, the
// result is null.
RenderTextureBlendTerrainLayerData* BlendTerrainLayer::blendData() const
{
    return static_cast<RenderTextureBlendTerrainLayerData*>(mLayerData.Get());
}

BlendTerrainLayerView* BlendTerrainLayer::blendView() const
{
    return static_cast<BlendTerrainLayerView*>(mLayerView.Get());
}

// The caller must pass a blend tile: the cast is unchecked, and a ModelData of another kind would
// be read as something it is not.
const TerrainHeights* BlendTerrainLayer::HeightsOf(const ModelData& tile) const
{
    return static_cast<const BlendTerrainTileData&>(tile).heightsData();
}

} // namespace QEL::Map
