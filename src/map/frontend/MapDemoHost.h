#pragma once

#include "engine/scene/Component.h"
#include "map/frontend/MapLayer.h"

#include <string>

namespace QEL::Map {

/// Shows one map with every layer that it carries, for the developer option and the tests. The game's own world map
/// hands viewports to a few layers only; this host does what the layers leave to their owner: it sets the front end up,
/// loads the map at once, places the camera from its position listener, gives every layer of the map the viewport and
/// the zoom whenever either changed, runs the detail-level handlers and groups, and updates every city and resource
/// site once a frame. Whatever layer kinds are registered, their layers are driven the same way. The map module must
/// have its configuration. Main thread.
class MapDemoHost final : public Component
{
public:
    static constexpr const char* kNodeName = "MapDemoHost";
    static constexpr const char* kViewportLayer = "LayerDemoViewport";

    /// Loads the map with its ground point (x, z) in the middle of the view; none when it did not load, which is
    /// logged. A host already running is stopped first.
    static Ref<MapDemoHost> Start(const std::string& mapName, float lookAtX, float lookAtZ);
    /// Unloads the map and takes the front end down; nothing when no host runs.
    static void Stop();
    static Ref<MapDemoHost> Current();

    static void RegisterType();

    /// The front end's frame: touches, camera, map, layers.
    void LateUpdate() override;
    void OnDestroy() override;

    const std::string& mapName() const { return m_MapName; }
    /// How often every layer was given the viewport.
    int viewportUpdates() const { return m_ViewportUpdates; }

private:
    friend class MapDemoViewportLayer;
    void UpdateLayers();
    void TearDown();

    std::string m_MapName;
    int m_ViewportUpdates = 0;
    bool m_Running = false;
};

/// The front-end layer through which the demo host reaches the map's own layers in the frame, after the camera and
/// before the map's frame actions.
class MapDemoViewportLayer final : public MapLayer
{
public:
    void Construct(std::string name, const Ref<Node>& layerRootNode) override;
    bool LayerEnable() const override { return true; }
    void SetLayerEnable(bool /*enable*/) override {}
    bool Load(const Ptr<config::MapLayerData>& /*layerData*/) override
    {
        DirtyFlag = true;
        return true;
    }
    void Unload() override {}
    void SetLookAtPosition(Vector3 /*pos*/) override { DirtyFlag = true; }
    void SetZoom(float /*value*/) override { DirtyFlag = true; }
    int32_t GetCurrentLOD() const override { return 0; }
    void Update() override;
};

} // namespace QEL::Map
