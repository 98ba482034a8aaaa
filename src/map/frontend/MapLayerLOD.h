#pragma once

#include "map/core/Map.h"
#include "map/frontend/MapLayer.h"

namespace QEL::Map {

/// Turns the map's detail-level layer into an event: once per frame, after a change of view or zoom, it updates that
/// layer and raises `OnLODChanged` with the new level and the camera height when the level changed. Main thread.
class MapLayerLOD final : public MapLayer
{
public:
    MapLayerLOD() = default;
    MapLayerLOD(std::string name, const Ref<Node>& layerRootNode) { Construct(std::move(name), layerRootNode); }

    /// The layer's node is the descendant of the root with the layer's name.
    void Construct(std::string name, const Ref<Node>& layerRootNode) override;

    bool Load(const Ptr<config::MapLayerData>& layerData) override;
    void Unload() override {}
    void SetLookAtPosition(Vector3 /*pos*/) override { DirtyFlag = true; }
    void SetZoom(float /*value*/) override { DirtyFlag = true; }
    void Update() override;
    /// The current map's detail level; 0 without a map or without its detail-level layer.
    int32_t GetCurrentLOD() const override;
    /// The level that the current map's detail-level layer gives a camera height; that layer must exist.
    int32_t GetLODFromCameraHeight(float height) const;

    /// (level, camera height).
    MapEvent<int32_t, float> OnLODChanged;
};

} // namespace QEL::Map
