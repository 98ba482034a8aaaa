#pragma once

#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "map/layers/MapLayerOf.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace QEL::Map {

class OptimizedGameObjectPool;

/// An object whose data lives outside the map file, shown by a model of a template.
class IDynamicObjectData
{
public:
    virtual ~IDynamicObjectData() = default;
    virtual int32_t GetEntityID() const = 0;
    virtual int32_t GetModelTemplateID() const = 0;
    virtual Vector3 GetPosition() const = 0;
    virtual Vector3 GetScale() const = 0;
    virtual Quaternion GetRotation() const = 0;
    virtual bool IsObjActive() const = 0;
    /// True when the state changed.
    virtual bool SetObjActive(bool active) = 0;
};

struct DynamicObjectRegion
{
    std::vector<IDynamicObjectData*> objects;
};

/// Square regions of 60 m over the layer, each with the objects that lie in it. As the view moves, the objects of
/// the regions that enter it are switched on and those of the regions that leave it off; a new detail level switches
/// the whole old view off and the new one on. Main thread.
class DynamicObjectLayerData final : public MapLayerData
{
public:
    using ActiveStateChangeCallback = std::function<void(IDynamicObjectData& object, int32_t lod)>;

    DynamicObjectLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> lodConfig, const Ref<Map>& map,
                           std::vector<int32_t> bindingIDs);

    void OnDestroy() override;
    bool UpdateViewport(const Rect& newViewport, float newZoom) override;
    void SetObjectActiveStateChangeCallback(ActiveStateChangeCallback callback)
    {
        mObjectActionStateChangeCallback = std::move(callback);
    }
    void UpdateObjectActiveState(bool lodChanged, const Rect& oldViewport, const Rect& newViewport);
    void SetGridActive(int32_t gridIndex, bool active, int32_t lod);
    void SetObjectActive(IDynamicObjectData& obj, bool active, int32_t lod);
    /// Files the object in the region of its position, or apart when that lies outside the grid. The caller keeps it
    /// alive while it is filed.
    void AddObject(IDynamicObjectData& obj);

    const DynamicObjectRegion& invalidRegion() const { return mInvalidRegion; }

private:
    struct CellRange
    {
        int32_t x0 = 0;
        int32_t y0 = 0;
        int32_t x1 = 0;
        int32_t y1 = 0;
        bool Contains(int32_t x, int32_t y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    };

    CellRange RangeOf(const Rect& rect) const;
    /// The cells of `from` outside `without`, within the grid.
    void ListDifference(const CellRange& from, const CellRange& without, std::vector<int32_t>& cells) const;

    ActiveStateChangeCallback mObjectActionStateChangeCallback;
    std::vector<DynamicObjectRegion> mRegions;
    DynamicObjectRegion mInvalidRegion;
    float mLastZoom = 0;
    Rect mLastViewport;
    std::vector<int32_t> mNextVisibleGrids;
    std::vector<int32_t> mNextInvisibleGrids;
};

/// Gives each switched-on object an engine object from a pool by template and level.
class DynamicObjectLayerView final : public MapLayerView
{
public:
    DynamicObjectLayerView(const Ptr<DynamicObjectLayerData>& layerData, bool asyncLoading);
    ~DynamicObjectLayerView() override;

    void OnDestroy() override;
    void SetZoom(float, bool) override {}
    void ReloadVisibleViews() override {}
    void OnObjectActiveStateChange(IDynamicObjectData& data, int32_t lod);
    void ShowObject(IDynamicObjectData& data, int32_t lod);
    void HideObject(IDynamicObjectData& data, int32_t lod);
    Ref<Node> OnCreateGameObject(int32_t modelTemplateID, int32_t lod);

    size_t shownCount() const { return mViews.size(); }
    Ref<Node> GetView(int32_t id) const;

private:
    std::unordered_map<int32_t, Ref<Node>> mViews;
    std::unique_ptr<OptimizedGameObjectPool> mObjectPool;
};

/// The layer of objects placed at run time, in regions of 60 m.
class DynamicObjectLayer final : public MapLayerOf<DynamicObjectLayerData, DynamicObjectLayerView>
{
public:
    using MapLayerOf::MapLayerOf;

    void Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
              bool async) override;

    static void RegisterType();
};

} // namespace QEL::Map
