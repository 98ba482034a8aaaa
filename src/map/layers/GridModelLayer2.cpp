/*
 * Builds the decoration layer from its record and passes the game's requests on to it. The grid is
 * not stored but worked out from the layer's bounds and tile size, and a record that gives no
 * usable grid stops the load. `LoadData` must come before `LoadView`, which creates the view and
 * wires the data's callbacks to it. Most requests go to the data, which reports type and material
 * changes to the view.
 */
#include "map/layers/GridModelLayer2.h"

#include "core/log/D.h"
#include "engine/reflect/Reflect.h"
#include "map/core/Map.h"
#include "map/core/MapSetting.h"
#include "map/data/LayerData.h"
#include "map/layers/MapLayerLODConfig.h"
#include "map/layers/TileGridObjectLayerData2.h"
#include "map/layers/TileGridObjectLayerView2.h"
#include "map/lod/KeepScaleConfig.h"
#include "map/meshes/MeshGroup.h"
#include "map/module/MapModule.h"
#include "map/resource/MapModuleResourceMgr.h"

#include <cmath>

namespace QEL::Map {
namespace {

/// More tiles than this come only from a damaged map file.
constexpr double kMaxTiles = 1 << 22;

// Rounds up so that a partly covered last tile counts: 100 m in tiles of 30 m is 3.33, thus 4.
// Returns -1 for an empty or negative length, and for a tile size of zero, where the division
// gives infinity or NaN.
int32_t TileCount(float length, float tile)
{
    const double count = std::ceil(static_cast<double>(length) / tile);
    // The range is tested on the double, before the cast, since casting a value that `int32_t`
    // cannot hold is undefined.
    return std::isfinite(count) && count > 0 && count <= kMaxTiles ? static_cast<int32_t>(count) : -1;
}

} // namespace

// Writes `header` only on success; on failure it logs the sizes and leaves the caller's value as
// it was.
bool MakeDecorationGridHeader(const config::GridModelLayerData2& record, const std::shared_ptr<MapSetting>& setting,
                              MapLayerDataHeader& header)
{
    const Rect& bounds = record.realLayerBounds;
    const int32_t rows = TileCount(bounds.height, record.tileHeight);
    const int32_t cols = TileCount(bounds.width, record.tileWidth);
    // Each side may pass alone while the product is too large, so it is tested as well, in double
    // because two sides of 2^22 would overflow 32 bits. 4096 by 1024 is exactly the limit and
    // passes.
    if (rows < 0 || cols < 0 || static_cast<double>(rows) * cols > kMaxTiles) {
        D::Error("the layer {0} cannot lay {1} m by {2} m out in tiles of {3} by {4}", record.name, bounds.width,
                 bounds.height, record.tileWidth, record.tileHeight);
        return false;
    }
    // The record's origin is relative to that of the map setting; without a setting it stands as
    // it is.
    header =
        MapLayerDataHeader(record.id(), record.name, rows, cols, record.tileWidth, record.tileHeight, record.gridType,
                           record.origin + (setting ? setting->origin : Vector3::Zero), record.yRotation);
    return true;
}

void GridModelLayer2::RegisterType()
{
    Reflect<GridModelLayer2, MapLayerBase>("GridModelLayer2");
}

void GridModelLayer2::Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                           bool async)
{
    LoadData(layerData, setting, async, nullptr);
    LoadView();
}

void GridModelLayer2::LoadData(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                               bool async, const std::shared_ptr<const MapStreams>& streams)
{
    const auto* record = dynamic_cast<const config::GridModelLayerData2*>(layerData.Get());
    MapLayerDataHeader header;
    // The order matters: the record is dereferenced only after the null test has passed.
    if (!record || !mMap || !MakeDecorationGridHeader(*record, setting, header)) {
        return;
    }
    mLayerData = New<TileGridObjectLayerData2>(
        header, MapLayerLODConfig::Create(mMap, record->config), mMap, record->bindingIDs, record->realLayerBounds,
        async, record->enableObjectMaterialChange, record->enableFrustumCullMeshInstance,
        record->modifierOptions.value_or(std::vector<config::DecorationObjectModifierOption>()), streams);
    // Remembered here and applied in `LoadView`, once there is a view.
    mActiveState = record->active;
    mMap->AddMapLayer(Ptr<MapLayerBase>(this));
}

void GridModelLayer2::LoadView()
{
    // A second call does nothing, so the view and its callbacks are set up once.
    if (!mLayerData || mLayerView) {
        return;
    }
    const Ptr<KeepScaleConfig> keepScale =
        KeepScaleConfig::LoadFrom(MapModule::configResDirectory() + "keep_decoration_size.asset");
    // The mesh groups come from the current map's folder, and from this layer's own map only when
    // none is current.
    const Ptr<Map> current = Map::currentMap();
    const std::string meshGroupPath =
        (current ? current->dataFolder() : mMap->dataFolder()) + "/decoration_layer_mesh_group.asset";
    const Ptr<MeshGroupConfigData> meshGroups =
        MapModuleResourceMgr::Exists(meshGroupPath)
            ? MapModuleResourceMgr::LoadResource<MeshGroupConfigData>(meshGroupPath)
            : nullptr;
    mLayerView = New<TileGridObjectLayerView2>(mLayerData, true);
    mLayerView->SetActive(mActiveState);
    // A `Ref` in the callbacks does not keep the view alive; each call checks that it still
    // exists.
    const Ref<TileGridObjectLayerView2> view(mLayerView.Get());
    mLayerData->TellView(view);
    mLayerData->SetObjectTypeChangeCallback([view](TileObjectData2& object) {
        if (view) {
            view->OnObjectTypeChange(object);
        }
    });
    mLayerData->SetObjectMaterialChangeCallback([view](int32_t viewID, int32_t mtlType) {
        if (view) {
            view->OnObjectMaterialChange(viewID, mtlType);
        }
    });
    mLayerData->SetScaleConfig({keepScale});
    mLayerData->SetMeshGroupConfigData(meshGroups);
    mMap->OnMapLayerLoaded(Ptr<MapLayerBase>(this));
}

// The data goes first, so the view's own step finds it already prepared.
void GridModelLayer2::PostLoad()
{
    if (mLayerData) {
        mLayerData->PostLoad();
    }
    if (mLayerView) {
        mLayerView->PostLoad();
    }
}

void GridModelLayer2::Update()
{
    // Draws on every update, and does nothing until `LoadView` has run.
    if (mLayerView) {
        mLayerView->DrawMeshes();
    }
}

// ---- The game's operations

int32_t GridModelLayer2::AddDynamicObject(const std::vector<std::string>& /*prefabLODPaths*/, Vector3 /*position*/)
{
    return 0;
}

bool GridModelLayer2::HasDynamicObject(int32_t /*objectID*/) const
{
    return false;
}

// Like the other requests below, this is dropped silently while there is no data.
void GridModelLayer2::HideSpecialAreaObject(int32_t areaID)
{
    if (mLayerData) {
        mLayerData->HideSpecialAreaObject(areaID);
    }
}

void GridModelLayer2::ShowSpecialAreaObject(int32_t areaID)
{
    if (mLayerData) {
        mLayerData->ShowSpecialAreaObject(areaID);
    }
}

Ref<Node> GridModelLayer2::GetSpecialAreaGameObject(int32_t areaID) const
{
    if (!mLayerData || !mLayerView) {
        return nullptr;
    }
    // The id is looked up for the LOD now in use, so the same area can give another node after a
    // change of LOD; callers should ask again instead of keeping it.
    return mLayerView->GetGameObject(mLayerData->GetSpecialObjectViewID(areaID, mLayerData->currentLOD()));
}

void GridModelLayer2::ChangeObjectsMaterialInSpecialArea(int32_t areaID, int32_t state)
{
    if (mLayerData) {
        mLayerData->ChangeObjectsMaterialInSpecialArea(areaID, state);
    }
}

void GridModelLayer2::GetAllDecorationObjectsInfo(std::vector<DecorationObjectInfo>& list) const
{
    // Without data the list is left as the caller passed it, not cleared.
    if (mLayerData) {
        mLayerData->GetAllDecorationObjectsInfo(list);
    }
}

void GridModelLayer2::ChangeObjectsMaterial(const std::vector<DecorationObjectInfo>& objects, bool specialMaterial)
{
    if (mLayerData) {
        mLayerData->ChangeObjectsMaterial(objects, specialMaterial);
    }
}

void GridModelLayer2::ChangeObjectMaterial(const DecorationObjectInfo& object, bool specialMaterial)
{
    if (mLayerData) {
        mLayerData->ChangeObjectMaterial(object, specialMaterial);
    }
}

} // namespace QEL::Map
