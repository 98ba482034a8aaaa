/*
 * Keeps the scene side of an object layer in step with its data. When an object first comes into
 * view, the layer view makes a view for it and stores it by id in mViews; mVisibleViews holds
 * those now shown. Hiding takes a view out of the second map only, so a later showing finds it
 * again. Zoom and reload go to the visible views, while scale and movement reach hidden ones too.
 * Each object view holds a model that its subclass makes and releases, and puts it in place
 * through the layer's rotation.
 */
#include "map/layers/MapObjectLayerView.h"

#include "engine/scene/Node.h"
#include "map/core/Map.h"
#include "map/core/MapView.h"
#include "map/layers/IMapObjectData.h"
#include "map/layers/MapLayerData.h"
#include "map/loading/ModelLoadingTaskManager.h"
#include "map/models/ModelBase.h"
#include "map/utils/GameMessageQueue.h"

namespace QEL::Map {
namespace {

// Gives an empty Ref when the layer view or its data is gone, so the constructor and OnDestroy
// below need only one test.
Ref<Map> MapOf(const Ref<MapObjectLayerView>& layerView)
{
    return layerView && layerView->layerData() ? layerView->layerData()->map() : Ref<Map>();
}

} // namespace

// ---- MapObjectView

MapObjectView::MapObjectView(const IMapObjectData& data, const Ref<MapObjectLayerView>& layerView)
    : mLayerView(layerView), mObjectDataID(data.GetEntityID())
{
    const Ref<Map> map = MapOf(layerView);
    if (map && map->view()) {
        map->view()->AddMapObjectView(mObjectDataID, Ptr<Object>(this));
    }
}

void MapObjectView::OnDestroy()
{
    DestroyModelImpl();
    mModel = nullptr;
    const Ref<Map> map = MapOf(mLayerView);
    if (map) {
        // The task is known by the object's id alone, so the view needs no handle of its own to
        // cancel it.
        map->loadingTaskManager().CancelTask(mObjectDataID);
        if (map->view()) {
            map->view()->RemoveMapObjectView(mObjectDataID, Ptr<Object>(this));
        }
    }
}

void MapObjectView::CreateModel(IMapObjectData& data, int32_t newLOD)
{
    mModel = CreateModelInternal(data, newLOD);
    if (mModel && mModel->transform()) {
        const Ptr<MapLayerData> layer = mLayerView ? mLayerView->layerData() : nullptr;
        // Position and rotation go through the layer's rotation, scale does not.
        // OnObjectTransformChange converts them the same way; if the two differed, an object would
        // jump at its first move.
        SetPosition(layer ? layer->ToRotatedSpace(data.GetPosition()) : data.GetPosition());
        SetScale(data.GetScale());
        SetRotation(layer ? layer->rotation() * data.GetRotation() : data.GetRotation());
    }
    // Runs even when no model was made, so an override must be ready for a null mModel.
    PostCreateModel(data);
}

void MapObjectView::Refresh(IMapObjectData& data, int32_t lod)
{
    // Has to come first: CreateModel overwrites mModel without releasing what was there.
    DestroyModelImpl();
    CreateModel(data, lod);
}

Ref<Node> MapObjectView::transform() const
{
    return mModel ? mModel->transform() : nullptr;
}

void MapObjectView::SetPosition(Vector3 pos)
{
    if (const Ref<Node> node = transform()) {
        node->SetLocalPosition(pos);
    }
}

void MapObjectView::SetRotation(Quaternion rot)
{
    if (const Ref<Node> node = transform()) {
        node->SetRotation(rot);
    }
}

void MapObjectView::SetScale(Vector3 scale)
{
    if (const Ref<Node> node = transform()) {
        node->SetLocalScale(scale);
    }
}

void MapObjectView::SetActive(bool active)
{
    if (mModel) {
        mModel->SetActive(active);
    }
}

// ---- MapObjectLayerView

MapObjectLayerView::MapObjectLayerView(const Ptr<MapLayerData>& layerData, bool asyncLoading)
    : MapLayerView(layerData, asyncLoading)
{
    const Ref<Map>& map = layerData ? layerData->map() : Ref<Map>();
    if (map) {
        const Ref<MapObjectLayerView> self(this);
        map->messageQueue().RegisterGameMessageHandler(GMMapObjectTransformChange::staticType(), this,
                                                       [self](const GameMessage& message) {
                                                           if (self) {
                                                               self->OnObjectTransformChange(message);
                                                           }
                                                       });
    }
}

void MapObjectLayerView::OnDestroy()
{
    MapLayerView::OnDestroy();
    // The views leave both maps before the first is destroyed, so a call back into this layer view
    // finds none of them and cannot disturb the loop, which runs over the local map.
    const std::unordered_map<int32_t, Ptr<MapObjectView>> views = std::move(mViews);
    mViews.clear();
    mVisibleViews.clear();
    for (const auto& [id, view] : views) {
        view->OnDestroy();
    }
    const Ref<Map>& map = mLayerData ? mLayerData->map() : Ref<Map>();
    if (map) {
        map->messageQueue().RemoveGameMessageHandler(GMMapObjectTransformChange::staticType(), this);
    }
}

Ptr<MapObjectView> MapObjectLayerView::GetObjectView(int32_t id) const
{
    const auto found = mViews.find(id);
    return found == mViews.end() ? nullptr : found->second;
}

void MapObjectLayerView::OnObjectActiveStateChange(IMapObjectData& data, int32_t lod)
{
    if (data.IsObjActive()) {
        ShowObject(data, lod);
    } else {
        HideObject(data, lod);
    }
}

void MapObjectLayerView::ShowObject(IMapObjectData& obj, int32_t /*lod*/)
{
    const int32_t id = obj.GetEntityID();
    // A repeated call for an object already shown ends here. Otherwise SetActive below would run
    // again, and in ModelView that rebuilds the model.
    if (mVisibleViews.contains(id)) {
        return;
    }
    Ptr<MapObjectView> view = GetObjectView(id);
    const bool existed = bool(view);
    if (!view) {
        view = CreateObjectView(obj);
        if (!view) {
            return;
        }
        // Stored before the listener is told, so the listener can already look the view up by id.
        // It hears of the first showing, not of a stored view's return.
        mViews[id] = view;
        const Ref<Map>& map = mLayerData ? mLayerData->map() : Ref<Map>();
        if (map && map->eventListener()) {
            map->eventListener()->OnAddMapObject(obj, mLayerData->id());
        }
    }
    if (obj.IsObjActive()) {
        AddVisibleView(view);
    }
    // A new view is left alone, as CreateObjectView is where it gets its first model. Take object
    // 7, shown, hidden and shown again: the first pass makes the view and skips this, HideObject
    // leaves it in mViews, and the second pass finds it there, so existed is true and
    // SetActive(true) brings the model back.
    if (existed) {
        view->SetActive(obj.IsObjActive());
    }
}

void MapObjectLayerView::HideObject(IMapObjectData& obj, int32_t /*lod*/)
{
    const Ptr<MapObjectView> view = GetObjectView(obj.GetEntityID());
    if (!view) {
        return;
    }
    // The data must be switched off before this call, because ModelView::SetActive picks the new
    // model by the data's state and not by this argument.
    view->SetActive(false);
    RemoveVisibleView(view);
}

void MapObjectLayerView::SetZoom(float zoom, bool lodChanged)
{
    // Loops over a copy, because a view or the listener could show or hide objects meanwhile, and
    // that would invalidate an iterator over mVisibleViews.
    const std::unordered_map<int32_t, Ptr<MapObjectView>> views = mVisibleViews;
    const Ref<Map>& map = mLayerData ? mLayerData->map() : Ref<Map>();
    for (const auto& [id, view] : views) {
        view->SetZoom(zoom, lodChanged);
        if (map && map->eventListener()) {
            map->eventListener()->OnMapObjectLODChange(view);
        }
    }
}

void MapObjectLayerView::ReloadVisibleViews()
{
    const Ref<Map>& map = mLayerData ? mLayerData->map() : Ref<Map>();
    if (!map) {
        return;
    }
    const std::unordered_map<int32_t, Ptr<MapObjectView>> views = mVisibleViews;
    for (const auto& [id, view] : views) {
        const Ptr<BaseObject> object = map->FindObject(view->objectDataID());
        // The cast gives null for a missing object as well as for one of another kind; such a view
        // keeps its present model.
        auto* data = dynamic_cast<IMapObjectData*>(object.Get());
        if (data) {
            view->DestroyModelImpl();
            view->CreateModel(*data, mLayerData->currentLOD());
        }
    }
}

void MapObjectLayerView::OnObjectScaleChange(IMapObjectData& data)
{
    // An object not shown yet has no view to scale; CreateModel reads the scale from the data
    // later.
    if (const Ptr<MapObjectView> view = GetObjectView(data.GetEntityID())) {
        view->SetScale(data.GetScale());
    }
}

void MapObjectLayerView::OnObjectTransformChange(const GameMessage& message)
{
    const auto* change = dynamic_cast<const GMMapObjectTransformChange*>(&message);
    // The handler is registered by message type, so moves in the map's other layers arrive here
    // too and are dropped by their layer id.
    if (!change || !change->data || !mLayerData || change->layerID != mLayerData->id()) {
        return;
    }
    const Ptr<MapObjectView> view = GetObjectView(change->data->GetEntityID());
    if (!view) {
        return;
    }
    view->SetPosition(mLayerData->ToRotatedSpace(change->data->GetPosition()));
    view->SetRotation(mLayerData->rotation() * change->data->GetRotation());
    view->SetScale(change->data->GetScale());
}

void MapObjectLayerView::AddVisibleView(const Ptr<MapObjectView>& view)
{
    mVisibleViews[view->objectDataID()] = view;
}

void MapObjectLayerView::RemoveVisibleView(const Ptr<MapObjectView>& view)
{
    mVisibleViews.erase(view->objectDataID());
}

} // namespace QEL::Map
