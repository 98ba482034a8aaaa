/*
 * Runs a one-cell layer whose changing state is its detail level. `Load` performs the data and
 * view steps back to back; a caller that splits them must run `LoadData` first, because `LoadView`
 * builds on the data. Later viewport updates pass just the zoom to `SetZoom`, whose result says
 * whether the level changed.
 */
#include "map/layers/LODLayer.h"

#include "core/log/D.h"
#include "engine/reflect/Reflect.h"
#include "map/core/Map.h"
#include "map/data/LayerData.h"
#include "map/layers/MapLayerLODConfig.h"
#include "map/layers/MapLayerView.h"

namespace QEL::Map {

bool LODLayerData::UpdateViewport(const Rect& /*newViewport*/, float newZoom)
{
    // Without a map, or with switching off, `SetZoom` is not reached, so the current level stays
    // and no change is reported.
    return mMap && mMap->enableLOD && SetZoom(newZoom);
}

void LODLayer::RegisterType()
{
    Reflect<LODLayer, MapLayerBase>("LODLayer");
}

void LODLayer::Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting, bool async)
{
    LoadData(layerData, setting, async, nullptr);
    LoadView();
}

void LODLayer::LoadData(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                        bool /*async*/, const std::shared_ptr<const MapStreams>& /*streams*/)
{
    const auto* record = dynamic_cast<const config::LODLayerData*>(layerData.Get());
    if (!record) {
        D::Error("the detail-level layer {0} has no record of its kind", layerData ? layerData->name : "");
        return;
    }
    // One row and one column, so the cell takes the map's full width and height.
    const MapLayerDataHeader header(record->id(), record->name, 1, 1, record->mapWidth, record->mapHeight,
                                    config::GridType::Rectangle, LayerOrigin(*record, setting), record->yRotation);
    mLayerData = New<LODLayerData>(header, MapLayerLODConfig::Create(mMap, record->config), mMap, record->bindingIDs);
    mMap->AddMapLayer(Ptr<MapLayerBase>(this));
    mActiveState = record->active;
}

void LODLayer::LoadView()
{
    // Still unset when the record was of the wrong kind; the map is then not told of a loaded
    // layer.
    if (!mLayerData) {
        return;
    }
    mLayerView = New<DummyLayerView>(Ptr<MapLayerData>(mLayerData));
    mMap->OnMapLayerLoaded(Ptr<MapLayerBase>(this));
}

} // namespace QEL::Map
