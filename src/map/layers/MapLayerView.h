#pragma once

#include "map/Fwd.h"

namespace QEL::Map {

class MapLayerData;

/// The scene side of a map layer: one root node under the map view's root, named after the layer, under which the
/// layer's visible objects live. Destroying the view destroys them all. Main thread.
class MapLayerView : public Object
{
public:
    MapLayerView(const Ptr<MapLayerData>& layerData, bool asyncLoading);
    ~MapLayerView() override;

    virtual void OnDestroy();
    virtual void SetZoom(float zoom, bool lodChanged) = 0;
    /// Makes the visible objects again, after a template's asset changed.
    virtual void ReloadVisibleViews() = 0;
    virtual void PostLoad() {}
    virtual void SetActive(bool active);
    /// The root's own flag, whatever its parents'.
    virtual bool active() const;

    const Ref<Node>& root() const { return mRoot; }
    const Ptr<MapLayerData>& layerData() const { return mLayerData; }
    bool asyncLoading() const { return mAsyncLoading; }
    void SetAsyncLoading(bool value) { mAsyncLoading = value; }

protected:
    Ref<Node> mRoot;
    Ptr<MapLayerData> mLayerData;
    bool mAsyncLoading = false;
};

/// The view of a layer that shows nothing.
class DummyLayerView final : public MapLayerView
{
public:
    explicit DummyLayerView(const Ptr<MapLayerData>& layerData) : MapLayerView(layerData, false) {}

    void SetZoom(float, bool) override {}
    void ReloadVisibleViews() override {}
};

} // namespace QEL::Map
