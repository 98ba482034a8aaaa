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
    const MapLayerDataHeader header(record->id(), record->name, 1, 1, record->mapWidth, record->mapHeight,
                                    config::GridType::Rectangle, LayerOrigin(*record, setting), record->yRotation);
    mLayerData = New<LODLayerData>(header, MapLayerLODConfig::Create(mMap, record->config), mMap, record->bindingIDs);
    mMap->AddMapLayer(Ptr<MapLayerBase>(this));
    mActiveState = record->active;
}

void LODLayer::LoadView()
{
    if (!mLayerData) {
        return;
    }
    mLayerView = New<DummyLayerView>(Ptr<MapLayerData>(mLayerData));
    mMap->OnMapLayerLoaded(Ptr<MapLayerBase>(this));
}

void LODLayer::OnDestroy()
{
    if (mLayerData) {
        if (mMap) {
            mMap->DestroyObject(Ptr<BaseObject>(mLayerData));
        }
        mLayerData = nullptr;
    }
    if (mLayerView) {
        mLayerView->OnDestroy();
        mLayerView = nullptr;
    }
}

void LODLayer::Unload()
{
    const Ref<Map> map = mMap;
    if (map) {
        map->RemoveMapLayerByID(id());
    }
}

int32_t LODLayer::id() const
{
    return mLayerData ? mLayerData->id() : 0;
}

int32_t LODLayer::GetCurrentLOD() const
{
    return mLayerData ? mLayerData->currentLOD() : 0;
}

Ptr<MapLayerData> LODLayer::GetLayerData() const
{
    return Ptr<MapLayerData>(mLayerData);
}

Ptr<MapLayerView> LODLayer::GetLayerView() const
{
    return Ptr<MapLayerView>(mLayerView);
}

bool LODLayer::UpdateViewport(const Rect& newViewport, float newCameraZoom)
{
    return mLayerData && mLayerData->UpdateViewport(newViewport, newCameraZoom);
}

std::string LODLayer::name() const
{
    return mLayerData ? mLayerData->name() : std::string();
}

Vector3 LODLayer::layerOffset() const
{
    return mLayerData ? mLayerData->layerOffset() : Vector3::Zero;
}

} // namespace QEL::Map
