#pragma once

#include "base/math/Quaternion.h"
#include "base/math/Vector3.h"
#include "map/layers/MapLayerView.h"

#include <cstdint>
#include <unordered_map>

namespace QEL::Map {

class GameMessage;
class IMapObjectData;
class MapObjectLayerView;
class ModelBase;

/// The scene side of one object of an object layer: its model, made when the object is first shown and again when
/// its detail level changes. Main thread.
class MapObjectView : public Object
{
public:
    /// Registers with the map's view under the object's id.
    MapObjectView(const IMapObjectData& data, const Ref<MapObjectLayerView>& layerView);

    virtual void OnDestroy();
    virtual void CreateModel(IMapObjectData& data, int32_t newLOD);
    virtual void SetScale(Vector3 scale);
    virtual void SetActive(bool active);
    virtual void SetZoom(float zoom, bool lodChanged) = 0;
    /// Destroys the model and makes it again for the level.
    void Refresh(IMapObjectData& data, int32_t lod);
    void SetPosition(Vector3 pos);
    void SetRotation(Quaternion rot);

    const Ptr<ModelBase>& model() const { return mModel; }
    const Ref<MapObjectLayerView>& layerView() const { return mLayerView; }
    int32_t objectDataID() const { return mObjectDataID; }
    /// The model's node, or none.
    Ref<Node> transform() const;

    /// Lets go of the model.
    virtual void DestroyModelImpl() = 0;

protected:
    virtual Ptr<ModelBase> CreateModelInternal(IMapObjectData& data, int32_t newLOD) = 0;
    virtual void PostCreateModel(IMapObjectData& /*data*/) {}

    Ptr<ModelBase> mModel;
    Ref<MapObjectLayerView> mLayerView;
    int32_t mObjectDataID = 0;
};

/// The view of an object layer: a view for every object shown so far, kept for reuse while the object is away, and
/// those of the objects in view. It hears of moved objects through the map's messages. Main thread.
class MapObjectLayerView : public MapLayerView
{
public:
    MapObjectLayerView(const Ptr<MapLayerData>& layerData, bool asyncLoading);

    void OnDestroy() override;
    void SetZoom(float zoom, bool lodChanged) override;
    void ReloadVisibleViews() override;
    virtual void ShowObject(IMapObjectData& obj, int32_t lod);
    virtual void HideObject(IMapObjectData& obj, int32_t lod);

    Ptr<MapObjectView> GetObjectView(int32_t id) const;
    /// The data's active-state callback.
    void OnObjectActiveStateChange(IMapObjectData& data, int32_t lod);
    void OnObjectScaleChange(IMapObjectData& data);
    void OnObjectTransformChange(const GameMessage& message);
    void AddVisibleView(const Ptr<MapObjectView>& view);
    void RemoveVisibleView(const Ptr<MapObjectView>& view);

    size_t viewCount() const { return mViews.size(); }
    size_t visibleViewCount() const { return mVisibleViews.size(); }

protected:
    virtual Ptr<MapObjectView> CreateObjectView(IMapObjectData& data) = 0;

    std::unordered_map<int32_t, Ptr<MapObjectView>> mViews;
    std::unordered_map<int32_t, Ptr<MapObjectView>> mVisibleViews;
};

} // namespace QEL::Map
