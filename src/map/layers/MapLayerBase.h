#pragma once

#include "base/math/Rect.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QEL::Map {

class Map;
class MapLayerData;
class MapLayerView;
class MapSetting;
class ModelLODGroupManager;
class MapStreams;

namespace config {
class MapLayerData;
} // namespace config

/// One layer of a map: terrain, objects, borders, fog and the rest. The map creates layers by their kind's name
/// through the type registry, hands each its record, and updates and unloads them. Main thread, but for `LoadData`,
/// which the loading thread may run.
class MapLayerBase : public Object
{
public:
    MapLayerBase() = default;
    explicit MapLayerBase(const Ref<Map>& map) : mMap(map) {}

    /// The type registry makes layers without their map; the map gives it before anything else.
    void SetMap(const Ref<Map>& map) { mMap = map; }
    const Ref<Map>& map() const { return mMap; }

    virtual void OnDestroy() = 0;
    /// Builds data and view, then adds the layer to the map.
    virtual void Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                      bool async) = 0;
    /// Data only, from the preloaded streams; on the loading thread.
    virtual void LoadData(const Ptr<config::MapLayerData>& /*layerData*/,
                          const std::shared_ptr<MapSetting>& /*setting*/, bool /*async*/,
                          const std::shared_ptr<const MapStreams>& /*streams*/)
    {}
    /// The engine objects after `LoadData`; main thread.
    virtual void LoadView() {}
    virtual void PostLoad() {}
    /// Removes the layer from its map by id, which destroys it.
    virtual void Unload() = 0;
    virtual int32_t id() const = 0;

    bool active() const { return DoGetActive(); }
    void SetActive(bool value) { DoSetActive(value); }
    virtual void DoSetActive(bool active);
    virtual bool DoGetActive() const;

    virtual int32_t GetCurrentLOD() const = 0;
    virtual Ptr<MapLayerData> GetLayerData() const = 0;
    virtual Ptr<MapLayerView> GetLayerView() const = 0;
    /// Whether the layer's detail level changed.
    virtual bool UpdateViewport(const Rect& newViewport, float newCameraZoom) = 0;
    virtual void Update() {}
    virtual std::string name() const { return {}; }
    virtual int32_t horizontalTileCount() const = 0;
    virtual int32_t verticalTileCount() const = 0;
    virtual Vector3 layerOffset() const = 0;

protected:
    /// The record's origin moved by the map setting's; the setting may be missing.
    static Vector3 LayerOrigin(const config::MapLayerData& record, const std::shared_ptr<MapSetting>& setting);
    /// The record's detail-level groups of models, each registered in the map; an empty manager without any.
    std::shared_ptr<ModelLODGroupManager> CreateLODGroupManager(const config::MapLayerData& record) const;
    /// Ends the view's scene objects and hands the data to the map, which destroys it in its next update; either may
    /// be missing.
    void DestroyDataAndView(const Ptr<MapLayerData>& data, const Ptr<MapLayerView>& view) const;
    /// Leaves the map by the layer's id, which destroys the layer.
    void RemoveFromMap();

    Ref<Map> mMap;
    bool mActiveState = true;
};

} // namespace QEL::Map
