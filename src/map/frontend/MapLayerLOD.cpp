/*
 * Finds the layer's node by name, then turns changes of view and zoom, gathered in `DirtyFlag`,
 * into at most one update of the current map's detail-level layer per Update, with an event when
 * the level changed.
 */
#include "map/frontend/MapLayerLOD.h"

#include "core/log/D.h"
#include "core/scene/Hierarchy.h"
#include "map/camera/MapCameraMgr.h"
#include "map/frontend/MapMgr.h"
#include "map/layers/LODLayer.h"
#include "map/layers/MapLayerData.h"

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
    // Without a map the flag stays set, so the change waits until there is one.
    if (!map || !DirtyFlag) {
        return;
    }
    DirtyFlag = false;
    const Ptr<LODLayer> lodLayer = map->lodLayer();
    if (!lodLayer) {
        return;
    }
    // The update stands first in the condition, so the layer follows the view even when nobody
    // listens.
    if (lodLayer->UpdateViewport(MapMgr::viewport(), MapMgr::GetZoom()) && OnLODChanged.size() > 0) {
        OnLODChanged.Invoke(lodLayer->GetCurrentLOD(), MapCameraMgr::currentCameraHeight());
    }
}

int32_t MapLayerLOD::GetCurrentLOD() const
{
    const Ptr<Map> map = Map::currentMap();
    const Ptr<LODLayer> lodLayer = map ? map->lodLayer() : nullptr;
    return lodLayer ? lodLayer->GetCurrentLOD() : 0;
}

int32_t MapLayerLOD::GetLODFromCameraHeight(float height) const
{
    return Map::currentMap()->lodLayer()->GetLayerData()->GetLODFromCameraHeight(height);
}

} // namespace QEL::Map
