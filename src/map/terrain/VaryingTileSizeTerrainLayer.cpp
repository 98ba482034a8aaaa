/*
 * Builds a ground whose tiles may belong to big tiles that span several cells, and shows each big
 * tile as one counted object. Loading turns the stored record into layer data, with baked levels
 * read from a file where they apply, and then adds the layer to the map; the view is made in a
 * separate step and needs that data. Cells of one big tile share a reference count, so the first
 * show creates the object and the last hide releases it. The layer also drives level transitions
 * through a handler that can be replaced.
 */
#include "map/terrain/VaryingTileSizeTerrainLayer.h"

#include "core/log/D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "map/core/Map.h"
#include "map/data/TerrainLayerData.h"
#include "map/layers/MapLayerLODConfig.h"
#include "map/module/MapModule.h"
#include "map/resource/MapModuleResourceMgr.h"

#include <algorithm>

namespace QEL::Map {
namespace {

// LoadView takes the module's setting only when it is above this value. A setting of exactly -900
// still counts as unset, and the layer's own height is used.
constexpr float kUnsetRootHeight = -900;

/// A switch that is told to a function as it begins and then ends at once.
class FunctionSwitchHandler final : public IGroundLayerLODSwitchTransitionHandler
{
public:
    explicit FunctionSwitchHandler(std::function<void(int32_t, int32_t)> onSwitch) : mOnSwitch(std::move(onSwitch)) {}

    void OnDestroy() override {}
    void OnStartTransition(int32_t lastLOD, int32_t curLOD, float /*forceToCameraHeight*/, Vector3 /*center*/) override
    {
        // The function must not be empty, since calling an empty std::function throws.
        // SetLODSwitchHandler wraps none that is.
        mOnSwitch(lastLOD, curLOD);
    }
    void OnFinishTransition(int32_t, int32_t, float) override {}
    bool UpdateTransition(int32_t, int32_t, float) override { return true; }
    float GetTransitionDuration() override { return 0; }

private:
    std::function<void(int32_t, int32_t)> mOnSwitch;
};

} // namespace

// ---- VaryingTileSizeTerrainLayerView

void VaryingTileSizeTerrainLayerView::Place(const Ref<Node>& obj, const ModelData& data) const
{
    // The position is turned with the layer and the object is turned by the same rotation. With
    // only one of the two, the edges of neighbouring tiles would no longer meet.
    obj->SetLocalPosition(mLayerData->ToRotatedSpace(data.GetPosition()));
    obj->SetLocalRotation(mLayerData->rotation());
}

bool VaryingTileSizeTerrainLayerView::UsesHeightMesh(const ModelData& data, int32_t /*lod*/) const
{
    const auto* tile = dynamic_cast<const VaryingTileSizeTerrainTileData*>(&data);
    // A clipped tile needs a mesh of its own even without heights. An object that is not a tile of
    // this kind keeps its template's mesh.
    return tile && (tile->hasHeightData() || tile->clipped());
}

void VaryingTileSizeTerrainLayerView::ShowObject(ModelData& data, int32_t x, int32_t y, int32_t lod)
{
    const auto* tile = dynamic_cast<const VaryingTileSizeTerrainTileData*>(&data);
    if (!tile || !tile->bigTile() || mTerrainTiles.empty()) {
        TerrainLayerView::ShowObject(data, x, y, lod);
        return;
    }
    lod = ClampLOD(lod);
    const BigTileData& big = *tile->bigTile();
    // The views are keyed by big tile alone, not by level, so all levels share one count. A level
    // switch must therefore hide the old level's cells before it shows the new one's, as
    // OnLODChanged does; otherwise the count never reaches 0 and the old object stays.
    BigTileView& view = mBigTileViews[big.id];
    if (view.referenceCount == 0) {
        view.gameObject = Require(data, lod);
        if (view.gameObject) {
            view.gameObject->SetParent(mRoot, false);
            // The object stands at the big tile's own coordinate, not at the cell of this call,
            // because any of its cells may come into view first.
            view.gameObject->SetLocalPosition(
                mLayerData->ToRotatedSpace(mLayerData->FromCoordinateToWorldPosition(big.x, big.y)));
            view.gameObject->SetLocalRotation(mLayerData->rotation());
            view.replacedMesh = UsesHeightMesh(data, lod) ? PutHeightMesh(view.gameObject, x, y, lod) : std::nullopt;
        }
    }
    // The count rises even when no object could be had, so that each later hide still has its
    // show. For a big tile of 2 by 2 cells, four shows give a count of 4 and one object, and the
    // fourth hide releases it.
    ++view.referenceCount;
}

void VaryingTileSizeTerrainLayerView::HideObject(ModelData& data, int32_t x, int32_t y, int32_t lod)
{
    const auto* tile = dynamic_cast<const VaryingTileSizeTerrainTileData*>(&data);
    if (!tile || !tile->bigTile() || mTerrainTiles.empty()) {
        TerrainLayerView::HideObject(data, x, y, lod);
        return;
    }
    lod = ClampLOD(lod);
    const auto found = mBigTileViews.find(tile->bigTile()->id);
    // A hide without a show before it is ignored; otherwise the count would fall below 0 and the
    // next show would not create an object.
    if (found == mBigTileViews.end() || found->second.referenceCount == 0) {
        return;
    }
    BigTileView& view = found->second;
    if (--view.referenceCount == 0) {
        // The height mesh goes back with the object, so that the pool hands out the template's own.
        RestoreMesh(view.gameObject, view.replacedMesh);
        if (view.gameObject) {
            // The path comes from the last cell hidden, while the object was required with that of
            // the first cell shown. All cells of a big tile must therefore name the same template
            // at a level.
            Release(data, lod, view.gameObject);
        }
        // The entry stays in the map with count 0, so the next show starts afresh from it.
        view.gameObject = nullptr;
        view.replacedMesh.reset();
    }
}

void VaryingTileSizeTerrainLayerView::Clear()
{
    TerrainLayerView::Clear();
    // Objects of big tiles are not in the base's grids, so its Clear does not reach them.
    for (auto& [id, view] : mBigTileViews) {
        if (view.gameObject) {
            Destroy(view.gameObject);
        }
    }
    mBigTileViews.clear();
}

const VaryingTileSizeTerrainLayerView::BigTileView*
VaryingTileSizeTerrainLayerView::GetBigTileView(int32_t bigTileID) const
{
    // A big tile that was shown and hidden again still has an entry, with no object and count 0.
    // Null means that there is no entry at all.
    const auto found = mBigTileViews.find(bigTileID);
    return found == mBigTileViews.end() ? nullptr : &found->second;
}

// ---- VaryingTileSizeTerrainLayer

void VaryingTileSizeTerrainLayer::RegisterType()
{
    Reflect<VaryingTileSizeTerrainLayer, MapLayerBase>("VaryingTileSizeTerrainLayer");
}

void VaryingTileSizeTerrainLayer::LoadData(const Ptr<config::MapLayerData>& layerData,
                                           const std::shared_ptr<MapSetting>& setting, bool /*async*/,
                                           const std::shared_ptr<const MapStreams>& streams)
{
    const auto* record = dynamic_cast<const config::VaryingTileSizeTerrainLayerData*>(layerData.Get());
    if (!record) {
        D::Error("the ground layer {0} is of a kind that builds no varying-tile-size ground",
                 layerData ? layerData->name : "");
        return;
    }
    const MapLayerDataHeader header(record->id(), record->name, record->rows, record->cols, record->tileWidth,
                                    record->tileHeight, config::GridType::Rectangle, LayerOrigin(*record, setting),
                                    record->yRotation);
    const Ptr<MapLayerLODConfig> lods = MapLayerLODConfig::Create(mMap, record->config);
    const int32_t lodCount = lods ? lods->lodCount() : 1;
    std::vector<TerrainLODGrid> grids;
    std::vector<BakeLODSetting> settings;
    // Baked levels are for the running game alone; the editor shows the tiles at every level. With
    // a single level there is nothing to bake either.
    if (mMap && !mMap->isEditorMode() && lodCount > 1 && record->useGeneratedLOD) {
        const std::string path = mMap->dataFolder() + "/Res/terrain_lod_data_ex.bytes";
        const std::string newPath = mMap->dataFolder() + "/Res/terrain_lod_data_ex_new.bytes";
        // With streams the first path is used without asking whether it exists. The second file is
        // tried only without streams and when the first is missing.
        if (streams || MapModuleResourceMgr::Exists(path)) {
            LoadLODDataNew(record->yRotation, path, streams.get(), record->tileWidth, lodCount, grids, settings);
        } else if (MapModuleResourceMgr::Exists(newPath)) {
            LoadLODDataNew1(record->yRotation, newPath, nullptr, lodCount, grids, settings);
        }
    }
    VaryingTileSizeHeightSetting height;
    const config::VaryingTileSizeTerrainLayerData::HeightSetting& stored = record->heightSetting;
    height.useTileHeight = stored.useTileHeight;
    height.usedTilePrefabPaths = stored.usedTilePrefabPaths;
    height.generateMeshCollider = stored.generateMeshCollider;
    height.getGroundHeightInGame = stored.getGroundHeightInGame;
    height.optimizeMesh = stored.optimizeMesh;
    height.generateMeshObjFile = stored.generateMeshObjFile;
    height.paintTerrainHeightInEditor = stored.paintTerrainHeightInEditor;
    height.createHeightMeshAsPrefab = stored.createHeightMeshAsPrefab;
    height.createMaterialForGroundPrefab = stored.createMaterialForGroundPrefab;
    height.clipMinHeight = stored.clipMinHeight;
    const Ptr<RenderTextureVaryingTileSizeTerrainLayerData> data = New<RenderTextureVaryingTileSizeTerrainLayerData>(
        header, lods, mMap, record->bindingIDs, std::move(grids), std::move(settings), record->useGeneratedLOD,
        record->layerPosition.y, height);
    mLayerData = data;
    // While this is set, the base's StoreTile leaves tiles switched off, so filling the grid shows
    // nothing.
    data->isLoading = true;
    std::vector<std::shared_ptr<const BigTileData>> bigTiles;
    for (size_t i = 0; i < record->bigTiles.size(); ++i) {
        const config::VaryingTileSizeTerrainLayerBigTileData& big = record->bigTiles[i];
        // The position in the record becomes the id. It is the number that tiles name as their big
        // tile and the key under which the view counts references, so the order must be kept.
        bigTiles.push_back(std::make_shared<BigTileData>(static_cast<int32_t>(i), big.width, big.height, big.x, big.y));
    }
    // A tile that names a big tile the record lacks makes the whole grid suspect: the layer stays empty.
    const auto namesMissingBigTile = [&](const Ptr<config::VaryingTileSizeTerrainTileData>& tile) {
        return tile && tile->bigTileIndex >= 0 && static_cast<size_t>(tile->bigTileIndex) >= bigTiles.size();
    };
    // The check runs over all tiles before the first one is set, so the lookup in the loop below
    // cannot go out of range and no half-filled grid is left. A negative index means that the tile
    // has no big tile.
    if (std::any_of(record->tiles.begin(), record->tiles.end(), namesMissingBigTile)) {
        D::Error("the ground layer {0} names big tiles that it does not have, so it shows no tile", record->name);
    } else {
        for (int32_t y = 0; y < record->rows; ++y) {
            for (int32_t x = 0; x < record->cols; ++x) {
                const size_t index =
                    static_cast<size_t>(y) * static_cast<size_t>(record->cols) + static_cast<size_t>(x);
                // A tile list shorter than rows × cols leaves the remaining cells empty instead of
                // reading past its end.
                const config::VaryingTileSizeTerrainTileData* tile =
                    index < record->tiles.size() ? record->tiles[index].Get() : nullptr;
                if (!tile) {
                    continue;
                }
                std::shared_ptr<const BigTileData> bigTile =
                    tile->bigTileIndex >= 0 ? bigTiles[static_cast<size_t>(tile->bigTileIndex)] : nullptr;
                // The presence of streams goes in where InitTile passes its multithreading flag.
                data->SetTile(x, y, tile->index, tile->type, tile->tileID, std::move(bigTile), tile->heights,
                              tile->hasHeightData, streams != nullptr, tile->clipped);
            }
        }
    }
    data->isLoading = false;
    mActiveState = record->active;
    // The layer joins the map last, when its data is complete. One whose tiles were refused above
    // is added all the same, just empty.
    if (mMap) {
        mMap->AddMapLayer(Ptr<MapLayerBase>(this));
    }
}

void VaryingTileSizeTerrainLayer::LoadLODDataNew(float yRotation, const std::string& assetPath,
                                                 const MapStreams* streams, float tileWidth, int32_t lodCount,
                                                 std::vector<TerrainLODGrid>& grids,
                                                 std::vector<BakeLODSetting>& settings)
{
    // This layout gives block sizes in tiles, so the tile width is needed to turn them into
    // lengths.
    ReadLODData(yRotation, assetPath, streams, BakedTerrainLODFile::Layout::BlockSizeInTiles, tileWidth, lodCount,
                grids, settings);
}

void VaryingTileSizeTerrainLayer::LoadLODDataNew1(float yRotation, const std::string& assetPath,
                                                  const MapStreams* streams, int32_t lodCount,
                                                  std::vector<TerrainLODGrid>& grids,
                                                  std::vector<BakeLODSetting>& settings)
{
    // Block edges are already in metres in this layout, so no tile width is needed and 0 is
    // passed.
    ReadLODData(yRotation, assetPath, streams, BakedTerrainLODFile::Layout::BlockEdgeInMetres, 0, lodCount, grids,
                settings);
}

void VaryingTileSizeTerrainLayer::ReadLODData(float yRotation, const std::string& assetPath, const MapStreams* streams,
                                              BakedTerrainLODFile::Layout layout, float tileWidth, int32_t lodCount,
                                              std::vector<TerrainLODGrid>& grids, std::vector<BakeLODSetting>& settings)
{
    // The layer's own turn, when it has one, stands for the file's.
    const std::optional<Quaternion> turn =
        yRotation != 0 ? std::optional(Quaternion::Euler(0, yRotation, 0)) : std::nullopt;
    std::optional<BakedLODs> baked = ReadBakedLODs(assetPath, streams, layout, lodCount, turn);
    // When nothing could be read, both output lists stay as they came in, which is empty when
    // LoadData calls.
    if (!baked) {
        return;
    }
    grids = std::move(baked->grids);
    // The settings are added in the file's order, one per baked level, so that entry k belongs to
    // level k of the file.
    for (size_t k = 0; k < baked->file.settings.size(); ++k) {
        settings.emplace_back(baked->file.settings[k].cameraHeight, baked->file.BlockEdgeX(k, tileWidth));
    }
}

void VaryingTileSizeTerrainLayer::LoadView()
{
    const Ptr<RenderTextureVaryingTileSizeTerrainLayerData> data(varyingData());
    if (!data) {
        return;
    }
    const float setting = MapModule::defaultVaryingTileSizeTerrainLayerYPosition();
    FinishLoadView(New<VaryingTileSizeTerrainLayerView>(data, false),
                   setting > kUnsetRootHeight ? setting : data->yPosition());
}

void VaryingTileSizeTerrainLayer::InitTile(int32_t x, int32_t y, int32_t tileIndex, int32_t tileType, int32_t tileID,
                                           std::shared_ptr<const BigTileData> bigTile,
                                           std::optional<std::vector<float>> heights, bool hasHeightData,
                                           bool multithreading, bool clipped,
                                           const std::vector<std::vector<bool>>& /*clipMask*/)
{
    // Does nothing before LoadData has stored the data. The clip mask is not used; only the
    // clipped flag reaches the tile.
    if (RenderTextureVaryingTileSizeTerrainLayerData* data = varyingData()) {
        data->SetTile(x, y, tileIndex, tileType, tileID, std::move(bigTile), std::move(heights), hasHeightData,
                      multithreading, clipped);
    }
}

VaryingTileSizeTerrainTileData* VaryingTileSizeTerrainLayer::GetTile(int32_t x, int32_t y) const
{
    const RenderTextureVaryingTileSizeTerrainLayerData* data = varyingData();
    return data ? data->GetTile(x, y) : nullptr;
}

void VaryingTileSizeTerrainLayer::SetLODSwitchHandler(std::shared_ptr<IGroundLayerLODSwitchTransitionHandler> handler)
{
    mTransition.SetHandler(std::move(handler));
}

void VaryingTileSizeTerrainLayer::SetLODSwitchHandler(std::function<void(int32_t, int32_t)> handler)
{
    // An empty function becomes a null handler instead of a wrapped one, because
    // UpdateLODTransition takes a null handler to mean that there is nothing to run.
    SetLODSwitchHandler(handler ? std::make_shared<FunctionSwitchHandler>(std::move(handler)) : nullptr);
}

void VaryingTileSizeTerrainLayer::SetLODSwitchHeight(float /*cameraHeight*/)
{
    D::Error("todo");
}

void VaryingTileSizeTerrainLayer::UpdateLODTransition()
{
    if (!mTransition.lodSwitchHandler || !mTransition.started) {
        return;
    }
    if (!mTransition.Update(mForceToCameraHeight)) {
        return;
    }
    // The view is hidden only now that the transition is over, so it stays visible while the
    // transition runs. This applies just when the level number rose, for example from 1 to 2;
    // after a fall the view is left as it is.
    if (mTransition.startLOD < mTransition.endLOD && mLayerView) {
        mLayerView->SetActive(false);
    }
    // The forced height serves one transition. It is reset only at its end, because each update
    // before that still passes it on.
    mForceToCameraHeight = 0;
}

RenderTextureVaryingTileSizeTerrainLayerData* VaryingTileSizeTerrainLayer::varyingData() const
{
    // The cast is unchecked and relies on LoadData, which stores data of exactly this type. Before
    // loading the result is null, so callers must test it.
    return static_cast<RenderTextureVaryingTileSizeTerrainLayerData*>(mLayerData.Get());
}

VaryingTileSizeTerrainLayerView* VaryingTileSizeTerrainLayer::varyingView() const
{
    // The same holds for the view, which LoadView creates with this type.
    return static_cast<VaryingTileSizeTerrainLayerView*>(mLayerView.Get());
}

const TerrainHeights* VaryingTileSizeTerrainLayer::HeightsOf(const ModelData& tile) const
{
    // The tile must come from this layer: the cast to a reference checks nothing, and another kind
    // of model would be read as if it were a tile.
    return static_cast<const VaryingTileSizeTerrainTileData&>(tile).heightsData();
}

} // namespace QEL::Map
