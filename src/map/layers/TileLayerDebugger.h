#pragma once

#include "engine/scene/Component.h"
#include "map/Fwd.h"

#include <vector>

namespace QEL::Map {

class MapLayerData;

/// Labels every tile of a layer with its index, for looking at a layer's grid while debugging. Main thread.
class TileLayerDebugger final : public Component
{
public:
    static void RegisterType();

    /// Once: a label a tile, rows outer, each above the tile's centre and tilted towards the camera.
    void Create(const Ptr<MapLayerData>& layerData);
    void OnDestroy() override;

    const std::vector<Ref<Node>>& labels() const { return mGameObjects; }

private:
    std::vector<Ref<Node>> mGameObjects;
    Ptr<MapLayerData> mLayerData;
};

/// Marks a front layer template's root; nothing reads it.
class FrontLayerObjectSetting final : public Component
{
public:
    static void RegisterType();
};

} // namespace QEL::Map
