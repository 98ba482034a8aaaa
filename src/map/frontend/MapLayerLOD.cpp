#include "map/frontend/MapLayerLOD.h"

#include "core/log/D.h"
#include "core/scene/Hierarchy.h"
#include "map/camera/MapCameraMgr.h"
#include "map/frontend/MapMgr.h"
#include "map/layers/MapLayerBase.h"

#include <cmath>

namespace QEL::Map {

void MapLayerLOD::Construct(std::string name, const Ref<Node>& layerRootNode)
{
    LayerName = std::move(name);
    mLayerNode = layerRootNode ? FindDeepChild(layerRootNode, LayerName) : nullptr;
    D::I().Assert(bool(mLayerNode), "地图 LOD 层 {0} 丢失.", LayerName);
}

bool MapLayerLOD::Load(const Ptr<config::MapLayerData>& /*layerData*/)
{
    DirtyFlag = true;
    return true;
}

void MapLayerLOD::Update()
{
    const Ptr<Map> map = Map::currentMap();
    if (!map || !DirtyFlag) {
        return;
    }
    DirtyFlag = false;
    const Ptr<MapLayerBase> lodLayer = map->lodLayer();
    if (!lodLayer) {
        return;
    }
    if (lodLayer->UpdateViewport(MapMgr::viewport(), MapMgr::GetZoom()) && OnLODChanged.size() > 0) {
        OnLODChanged.Invoke(lodLayer->GetCurrentLOD(), MapCameraMgr::currentCameraHeight());
    }
}

int32_t MapLayerLOD::GetCurrentLOD() const
{
    const Ptr<Map> map = Map::currentMap();
    const Ptr<MapLayerBase> lodLayer = map ? map->lodLayer() : nullptr;
    return lodLayer ? lodLayer->GetCurrentLOD() : 0;
}

int32_t MapLayerLOD::GetLODFromCameraHeight(float height) const
{
    const Ptr<Map> map = Map::currentMap();
    if (!map) {
        return 0;
    }
    // TODO(feature): the level from the detail-level layer's own table of zooms, once the map layers keep it. Until
    // then the map's zoom, whose whole part is the level whose camera height was reached.
    return static_cast<int32_t>(std::floor(map->CalculateCameraZoom(height)));
}

} // namespace QEL::Map
