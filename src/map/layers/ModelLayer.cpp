/*
 * Loads a layer of placed models and gives the objects in view a model for the layer's detail
 * level. Load builds the data and then the view, Fill joins them and adds the objects, and after
 * that the layer is handed to the map. UpdateViewport then lets the data work out what is in view
 * and at which level, and passes a change of level on to the views. On a change of level or state
 * a ModelView releases its model and makes another from the object's data.
 */
#include "map/layers/ModelLayer.h"

#include "engine/scene/Node.h"
#include "map/core/Map.h"
#include "map/layers/MapLayerLODConfig.h"
#include "map/models/PooledModels.h"
#include "map/templates/ModelTemplate.h"

#include <algorithm>

namespace QEL::Map {

// ---- ModelView

IMapObjectData* ModelView::FindData() const
{
    const Ptr<MapLayerData> layer = mLayerView ? mLayerView->layerData() : nullptr;
    if (!layer || !layer->map()) {
        return nullptr;
    }
    // Looked up at each call rather than kept, so an object that has left the map gives null
    // instead of a stale pointer. Callers have to test for it.
    return dynamic_cast<IMapObjectData*>(layer->map()->FindObject(mObjectDataID).Get());
}

int32_t ModelView::LayerLOD() const
{
    const Ptr<MapLayerData> layer = mLayerView ? mLayerView->layerData() : nullptr;
    return layer ? layer->currentLOD() : 0;
}

int32_t ModelView::LastLayerLOD() const
{
    const Ptr<MapLayerData> layer = mLayerView ? mLayerView->layerData() : nullptr;
    return layer ? layer->lastLOD() : 0;
}

// CreateModel stores the result only after this returns, so the two ready hooks run before mModel
// holds the new model; an override has to use its argument instead.
Ptr<ModelBase> ModelView::CreateModelInternal(IMapObjectData& data, int32_t newLOD)
{
    if (!data.IsObjActive()) {
        const Ptr<ModelBase> placeholder =
            Ptr<ModelBase>(ModelPlaceholder::Require(data.GetPosition(), data.GetScale(), data.GetRotation()));
        OnModelPlaceholderReady(placeholder);
        return placeholder;
    }
    if (data.HasFlag(kUseRenderTextureModel)) {
        return nullptr;
    }
    const Ptr<MapLayerData> layer = mLayerView ? mLayerView->layerData() : nullptr;
    // A level below 0 is raised to 0, so a request for -1 loads level 0.
    const Ptr<ModelBase> model = Ptr<ModelBase>(
        ReusableModel::Require(layer ? layer->map() : Ref<Map>(), data.GetModelTemplateID(), std::max(newLOD, 0),
                               data.GetPosition(), data.GetScale(), data.GetRotation()));
    if (model && model->transform() && mLayerView) {
        model->transform()->SetParent(mLayerView->root(), false);
    }
    if (model) {
        OnModelReady(model);
    }
    return model;
}

void ModelView::OnModelReady(const Ptr<ModelBase>& model)
{
    if (IMapObjectData* data = FindData()) {
        data->OnInit(model->gameObject());
    }
}

void ModelView::DestroyModelImpl()
{
    if (mModel) {
        // The member is emptied before Release, so code reached from there sees no model, and a
        // second call does nothing.
        const Ptr<ModelBase> model = std::move(mModel);
        mModel = nullptr;
        model->Release();
    }
}

void ModelView::DestroyModel()
{
    // The hook runs while mModel is still set, and also when there is no model. OnDestroy, Refresh
    // and ReloadVisibleViews call DestroyModelImpl directly and skip it.
    OnWillDestroyModel();
    DestroyModelImpl();
}

bool ModelView::CheckLODExistence(int32_t newLOD) const
{
    const IMapObjectData* data = FindData();
    const Ptr<ModelTemplate> modelTemplate = data ? data->GetModelTemplate() : nullptr;
    return modelTemplate && modelTemplate->ExistLOD(newLOD);
}

int32_t ModelView::GetNearestLODSmallerThan(int32_t newLOD) const
{
    const IMapObjectData* data = FindData();
    const Ptr<ModelTemplate> modelTemplate = data ? data->GetModelTemplate() : nullptr;
    return modelTemplate ? modelTemplate->GetNearestLODSmallerThan(newLOD) : -1;
}

// Compares the layer's level with the one chosen last. Take a template with levels 0 and 2: from
// 0, a target of 1 is missing and the view stays at 0, while a target of 2 is taken.
int32_t ModelView::CalculateLOD() const
{
    const int32_t target = LayerLOD();
    const int32_t current = mCurrentLOD;
    // No level has been chosen yet. Making the model does not set mCurrentLOD, so the first level
    // change after an object appears comes through here.
    if (current == -1) {
        return CheckLODExistence(target) ? target : GetNearestLODSmallerThan(target);
    }
    if (target > current) {
        return CheckLODExistence(target) ? target : current;
    }
    if (target == current) {
        return target;
    }
    // On the way down the search starts from the current level, not from the target: at 2 with 1
    // missing, the template is asked for the nearest level below 2.
    return CheckLODExistence(target) ? target : GetNearestLODSmallerThan(current);
}

void ModelView::SetZoom(float /*newZoom*/, bool lodChanged)
{
    if (!lodChanged) {
        return;
    }
    const int32_t lod = CalculateLOD();
    // With no fitting level (-1) the present model stays, and an unchanged level saves a rebuild.
    if (lod >= 0 && lod != mCurrentLOD) {
        mCurrentLOD = lod;
        OnLODChanged();
    }
}

void ModelView::OnLODChanged()
{
    DestroyModel();
    if (IMapObjectData* data = FindData()) {
        CreateModel(*data, mCurrentLOD);
    }
}

void ModelView::SetActive(bool active)
{
    if (!active) {
        // Forgets the level, so the next CalculateLOD chooses afresh instead of comparing with one
        // from before the object went away.
        mCurrentLOD = -1;
    }
    DestroyModel();
    if (IMapObjectData* data = FindData()) {
        // Whether this makes a placeholder or the template's model depends on the data's
        // IsObjActive, so the data has to change state before the view is told.
        CreateModel(*data, LayerLOD());
    }
}

void ModelView::OnLoadFinish(const Ptr<ModelBase>& model, bool /*success*/)
{
    if (!model || !model->gameObject()) {
        // A failed load shows as a missing model or game object, and the present model then stays.
        return;
    }
    if (mModel) {
        DestroyModel();
    }
    // Set directly and not through CreateModel, so the model keeps the position, rotation and
    // scale it came with, and PostCreateModel does not run.
    mModel = model;
    if (mLayerView) {
        model->transform()->SetParent(mLayerView->root(), false);
    }
    OnModelReady(model);
}

// ---- ModelLayerView

Ptr<MapObjectView> ModelLayerView::CreateObjectView(IMapObjectData& data)
{
    const Ptr<ModelView> view = New<ModelView>(data, Ref<MapObjectLayerView>(this));
    view->CreateModel(data, mLayerData ? mLayerData->currentLOD() : 0);
    return view;
}

// ---- ModelLayer

MapLayerDataHeader ModelLayer::CreateHeader(const config::MapObjectLayerData& record,
                                            const std::shared_ptr<MapSetting>& setting)
{
    return {record.id(),
            record.name,
            1,
            1,
            record.width,
            record.height,
            config::GridType::Rectangle,
            LayerOrigin(record, setting),
            record.yRotation};
}

void ModelLayer::Fill(
    const config::MapObjectLayerData& record,
    const std::function<Ptr<ModelData>(const config::MapObjectData&, const Ptr<ModelTemplate>&)>& make)
{
    // Joined before the first object is added, so the view misses no switch; mLayerView must
    // therefore exist by now.
    mLayerData->TellView(Ref<MapObjectLayerView>(mLayerView.Get()));
    mLayerData->isLoading = true;
    for (const Ptr<config::MapObjectData>& object : record.objects) {
        const auto* model = dynamic_cast<const config::ModelData*>(object.Get());
        if (!model) {
            continue;
        }
        const Ptr<ModelTemplate> modelTemplate =
            Ptr<ModelTemplate>(dynamic_cast<ModelTemplate*>(mMap->FindObject(model->modelTemplateID).Get()));
        // Objects whose template the map does not have are left out without notice, so the
        // templates must be in the map before the layer is filled.
        if (!modelTemplate) {
            continue;
        }
        if (const Ptr<ModelData> data = make(*object, modelTemplate)) {
            mLayerData->AddObjectData(Ptr<MapObjectData>(data), false);
        }
    }
    mLayerData->isLoading = false;
}

void ModelLayer::Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                      bool /*asyncLoading*/)
{
    const auto* record = dynamic_cast<const config::MapObjectLayerData*>(layerData.Get());
    // A record of another kind leaves the layer without data or view, and the map is not told of
    // it.
    if (!record) {
        return;
    }
    mLayerData =
        New<QuadTreeObjectLayerData>(CreateHeader(*record, setting), MapLayerLODConfig::Create(mMap, record->config),
                                     mMap, record->bindingIDs, nullptr, GetScaleConfig());
    mLayerView = New<ModelLayerView>(Ptr<MapLayerData>(mLayerData), true);
    mLayerView->SetActive(record->active);
    mActiveState = record->active;
    const Ref<Map> map = mMap;
    Fill(*record, [map](const config::MapObjectData& object, const Ptr<ModelTemplate>& modelTemplate) {
        return New<ModelData>(object.id(), map, object.position, object.rotation, object.scale, modelTemplate, true,
                              Rect(), true);
    });
    // The map gets the layer only once it is filled, and hears that it is loaded after it has been
    // added.
    mMap->AddMapLayer(Ptr<MapLayerBase>(this));
    mMap->OnMapLayerLoaded(Ptr<MapLayerBase>(this));
}

bool ModelLayer::UpdateViewport(const Rect& newViewport, float newCameraZoom)
{
    if (!mLayerData) {
        return false;
    }
    // The data goes first, because the views read the new level back from it in CalculateLOD.
    const bool lodChanged = mLayerData->UpdateViewport(newViewport, newCameraZoom);
    if (lodChanged && mLayerView) {
        mLayerView->SetZoom(newCameraZoom, true);
    }
    return lodChanged;
}

} // namespace QEL::Map
