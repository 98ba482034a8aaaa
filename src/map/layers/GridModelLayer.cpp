/*
 * Builds the front layer in two steps: `LoadData` makes the layer data from the map record and
 * registers the layer with the map, then `LoadView` makes the view and joins the two by callbacks.
 * The data reports changes of state and scale through these, and the view carries them out. A
 * failed `LoadData` leaves no data, which the later steps test for.
 */
#include "map/layers/GridModelLayer.h"

#include "core/log/D.h"
#include "engine/reflect/Reflect.h"
#include "map/core/Map.h"
#include "map/data/LayerData.h"
#include "map/layers/MapLayerLODConfig.h"
#include "map/layers/TileGridObjectLayerData.h"
#include "map/layers/TileGridObjectLayerView.h"
#include "map/lod/KeepScaleConfig.h"
#include "map/meshes/MeshGroup.h"
#include "map/module/MapModule.h"
#include "map/resource/MapModuleResourceMgr.h"

namespace QEL::Map {

void GridModelLayer::RegisterType()
{
    Reflect<GridModelLayer, MapLayerBase>("GridModelLayer");
}

// Runs both steps in a row, with no streams prepared in advance.
void GridModelLayer::Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                          bool async)
{
    LoadData(layerData, setting, async, nullptr);
    LoadView();
}

void GridModelLayer::LoadData(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                              bool async, const std::shared_ptr<const MapStreams>& streams)
{
    // The cast gives null for a missing record as well as for one of another type.
    const auto* record = dynamic_cast<const config::GridModelLayerData*>(layerData.Get());
    if (!record || !mMap) {
        D::Error("the front layer needs a grid model record and a map");
        return;
    }
    const MapLayerDataHeader header(record->id(), record->name, record->zTileCount, record->xTileCount,
                                    record->tileWidth, record->tileHeight, record->gridType,
                                    LayerOrigin(*record, setting), record->yRotation);
    mLayerData =
        New<TileGridObjectLayerData>(header, MapLayerLODConfig::Create(mMap, record->config), mMap, record->bindingIDs,
                                     async, streams, true, record->enableFrustumCullMeshInstance);
    // Kept until `LoadView`, as there is no view yet to apply it to.
    mActiveState = record->active;
    mMap->AddMapLayer(Ptr<MapLayerBase>(this));
}

void GridModelLayer::LoadView()
{
    if (!mLayerData || !mMap) {
        return;
    }
    const Ptr<KeepScaleConfig> scaleConfig =
        KeepScaleConfig::LoadFrom(MapModule::configResDirectory() + "keep_decoration_size.asset");
    const std::string groupPath = mMap->dataFolder() + "/front_layer_mesh_group.asset";
    // Mesh groups are optional; without the file, null is passed on.
    const Ptr<MeshGroupConfigData> groups = MapModuleResourceMgr::Exists(groupPath)
                                                ? MapModuleResourceMgr::LoadResource<MeshGroupConfigData>(groupPath)
                                                : nullptr;
    mLayerData->StartFrameActions();
    mLayerView = New<TileGridObjectLayerView>(mLayerData, true, false);
    mLayerView->SetActive(mActiveState);
    // The callbacks capture a `Ref`, which tests false once the view is destroyed, so the data may
    // outlive the view and still call them.
    const Ref<TileGridObjectLayerView> view(mLayerView.Get());
    mLayerData->SetObjectActiveStateChangeCallback([view](TileObjectData& object) {
        if (view) {
            view->OnObjectActiveStateChange(object);
        }
    });
    mLayerData->SetObjectScaleChangeCallback([view](TileObjectData& object) {
        if (view) {
            view->OnObjectScaleChange(object);
        }
    });
    mLayerData->SetScaleConfig({scaleConfig});
    mLayerData->SetMeshGroupConfigData(groups);
    mMap->OnMapLayerLoaded(Ptr<MapLayerBase>(this));
}

void GridModelLayer::OnDestroy()
{
    if (mLayerData) {
        // Stopped before the base class takes the layer down, while the data that the actions work
        // on still exists.
        mLayerData->StopFrameActions();
    }
    MapLayerOf::OnDestroy();
}

void GridModelLayer::Update()
{
    MapLayerBase::Update();
    if (mLayerData) {
        // Comes before the view's update, so that data finished in this frame is in place when the
        // view runs.
        mLayerData->FinishLoading();
    }
    if (mLayerView) {
        mLayerView->Update();
    }
}

} // namespace QEL::Map
