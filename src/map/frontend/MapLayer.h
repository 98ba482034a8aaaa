#pragma once

#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <cstdint>
#include <string>

namespace QEL::Map {

namespace config {
class MapLayerData;
} // namespace config

/// A layer of the map front end, beside the map engine's own layers: the front end makes it by name from its layer
/// type table, loads and unloads it with the map, and hands it the look-at position, the zoom, the frame and the change
/// of current map. Main thread.
class MapLayer : public Object
{
public:
    /// The type table makes layers without arguments; the front end then names each and gives it the layer root.
    virtual void Construct(std::string name, const Ref<Node>& layerRootNode);

    /// Whether the layer's node is shown; an assertion is logged when the layer has no node.
    virtual bool LayerEnable() const;
    virtual void SetLayerEnable(bool enable);
    virtual bool dirtyFlag() const { return DirtyFlag; }
    virtual void SetDirtyFlag(bool dirty) { DirtyFlag = dirty; }

    /// The front end passes no record.
    virtual bool Load(const Ptr<config::MapLayerData>& layerData) = 0;
    virtual void Unload() = 0;
    virtual void SetLookAtPosition(Vector3 pos) = 0;
    virtual void SetZoom(float value) = 0;
    virtual int32_t GetCurrentLOD() const = 0;
    virtual void Update() {}
    virtual void OnCurrentMapChange() {}

    std::string LayerName;
    Ref<Node> mLayerNode;
    bool DirtyFlag = false;
};

/// The base of the front-end proxies of map plug-in layers: it refreshes its plug-in once per frame, after a change.
class MapLayerPlugin : public MapLayer
{
public:
    bool Load(const Ptr<config::MapLayerData>& /*layerData*/) override { return true; }
    void Unload() override {}
    void SetLookAtPosition(Vector3 /*pos*/) override { DirtyFlag = true; }
    void SetZoom(float /*value*/) override { DirtyFlag = true; }
    void Update() override;

protected:
    virtual void UpdateImpl() = 0;
};

} // namespace QEL::Map
