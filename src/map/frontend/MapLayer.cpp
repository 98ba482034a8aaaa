/*
 * Gives front-end layers a default name and a node to switch on and off, and folds a plug-in
 * layer's changes into one refresh per Update.
 */
#include "map/frontend/MapLayer.h"

#include "core/log/D.h"
#include "engine/scene/Node.h"

namespace QEL::Map {

void MapLayer::Construct(std::string name, const Ref<Node>& /*layerRootNode*/)
{
    LayerName = std::move(name);
}

bool MapLayer::LayerEnable() const
{
    D::I().Assert(bool(mLayerNode), "MapLayer 没有 mLayerNode");
    return mLayerNode->ActiveInHierarchy();
}

void MapLayer::SetLayerEnable(bool enable)
{
    D::I().Assert(bool(mLayerNode), "MapLayer 没有 mLayerNode");
    mLayerNode->SetActive(enable);
}

void MapLayerPlugin::Update()
{
    if (DirtyFlag) {
        // Cleared first, so that a change marked during the refresh brings another one.
        DirtyFlag = false;
        UpdateImpl();
    }
}

} // namespace QEL::Map
