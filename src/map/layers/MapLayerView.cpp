/*
 * Creates the layer's root node at construction and hangs it under the map view's root if the data
 * leads to one. OnDestroy removes the node, after which SetActive does nothing and active()
 * answers false.
 */
#include "map/layers/MapLayerView.h"

#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "map/core/Map.h"
#include "map/core/MapView.h"
#include "map/layers/MapLayerData.h"

namespace QEL::Map {

MapLayerView::MapLayerView(const Ptr<MapLayerData>& layerData, bool asyncLoading)
    : mLayerData(layerData), mAsyncLoading(asyncLoading)
{
    mRoot = Node::Create(layerData ? layerData->name() : std::string());
    const Ref<Map>& map = layerData ? layerData->map() : Ref<Map>();
    if (map && map->view()) {
        mRoot->SetParent(map->view()->root(), true);
    }
}

MapLayerView::~MapLayerView() = default;

void MapLayerView::OnDestroy()
{
    if (mRoot) {
        Destroy(mRoot);
    }
    // Clearing the handle makes a second OnDestroy do nothing.
    mRoot = nullptr;
}

void MapLayerView::SetActive(bool active)
{
    if (mRoot) {
        mRoot->SetActive(active);
    }
}

bool MapLayerView::active() const
{
    return mRoot && mRoot->ActiveSelf();
}

} // namespace QEL::Map
