/*
 * Loads circular borders and picks what stands for each at a given level: a crossfade model, a
 * placeholder, or in the editor the plain model. Load builds the data, then the view, then the
 * borders. The view works out its fade heights once, from the level at which borders combine, and
 * hands that level to the border views it creates. Those use it to choose the model and read the
 * heights back from the layer view.
 */
#include "map/layers/CircleBorderLayer.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "map/core/Map.h"
#include "map/layers/MapLayerLODConfig.h"
#include "map/loading/ModelLoadingTaskManager.h"
#include "map/models/CrossfadeModel.h"
#include "map/models/PooledModels.h"

#include <algorithm>

namespace QEL::Map {
namespace {

constexpr float kCrossfadeBand = 400;
constexpr float kEverywhere = 1000000;

} // namespace

CircleBorderData::CircleBorderData(int32_t id, const Ref<Map>& map, Vector3 position, Quaternion rotation,
                                   Vector3 scale, Ptr<ModelTemplate> modelTemplate, bool isAlwaysVisibleAtHigherLODs)
    : ModelData(id, map, position, rotation, scale, std::move(modelTemplate), true, Rect(), true),
      mIsAlwaysVisibleAtHigherLODs(isAlwaysVisibleAtHigherLODs)
{}

Rect CircleBorderData::GetWorldBounds() const
{
    // The square runs from 0 to 1000000 on both axes, in place of the border's own bounds.
    return mIsAlwaysVisibleAtHigherLODs ? Rect(0, 0, kEverywhere, kEverywhere) : mWorldBounds;
}

// ---- CircleBorderView

Ptr<ModelBase> CircleBorderView::Placeholder(IMapObjectData& data)
{
    const Ptr<ModelBase> placeholder =
        Ptr<ModelBase>(ModelPlaceholder::Require(data.GetPosition(), data.GetScale(), data.GetRotation()));
    OnModelPlaceholderReady(placeholder);
    return placeholder;
}

Ptr<ModelBase> CircleBorderView::CreateModelInternal(IMapObjectData& data, int32_t newLOD)
{
    const Ptr<MapLayerData> layer = mLayerView ? mLayerView->layerData() : nullptr;
    const Ref<Map> map = layer ? layer->map() : Ref<Map>();
    // The editor skips the crossfade and the combined level altogether and shows the model that
    // ModelView picks.
    if (map && map->isEditorMode()) {
        return ModelView::CreateModelInternal(data, newLOD);
    }
    const auto* border = dynamic_cast<const CircleBorderData*>(&data);
    // With a combined level of 3, levels 0 to 2 get a crossfade model, and level 3 gets one only
    // for a border marked to stay. Data of another type counts as not marked.
    if (newLOD < mSingleModelLOD || (border && border->isAlwaysVisibleAtHigherLODs())) {
        return CreateCrossfadeModel(data, newLOD);
    }
    if (map) {
        // Loading still queued under this object's id would be for a model that the placeholder
        // now replaces.
        map->loadingTaskManager().CancelTask(mObjectDataID);
    }
    return Placeholder(data);
}

Ptr<ModelBase> CircleBorderView::CreateCrossfadeModel(IMapObjectData& data, int32_t newLOD)
{
    const Ptr<MapLayerData> layer = mLayerView ? mLayerView->layerData() : nullptr;
    const Ref<Map> map = layer ? layer->map() : Ref<Map>();
    if (map) {
        map->loadingTaskManager().CancelTask(mObjectDataID);
    }
    // This test comes after the cancel, so an inactive border leaves no loading behind either.
    if (!data.IsObjActive()) {
        return Placeholder(data);
    }
    const int32_t lod = std::max(newLOD, 0);
    const int32_t single = mSingleModelLOD;
    const int32_t last = LastLayerLOD();
    // The level is capped at the layer's last one, except where both the last and the asked level
    // lie below the combined level. With last 5 and combined 3, level 6 gives current 5 and level
    // 1 gives 1. With last 2 and combined 5, level 4 stays 4. The model receives the uncapped
    // level too.
    const int32_t previous = last < single && lod < single ? lod : last;
    const int32_t current = std::min(lod, previous);
    const auto* view = dynamic_cast<const CircleBorderLayerView*>(mLayerView.Get());
    const Ptr<ModelBase> model = Ptr<ModelBase>(
        CrossfadeModel::Require(map, data.GetModelTemplateID(), current, lod, view ? view->crossFadeLowerHeight() : 0,
                                view ? view->crossFadeUpperHeight() : 0, lod < single, data.GetPosition(),
                                data.GetScale(), data.GetRotation()));
    // No ready call is made here, so the caller must cope with a null model.
    if (!model) {
        return nullptr;
    }
    if (model->transform() && mLayerView) {
        model->transform()->SetParent(mLayerView->root(), false);
    }
    OnModelReady(model);
    return model;
}

// ---- CircleBorderLayerView

CircleBorderLayerView::CircleBorderLayerView(const Ptr<CircleBorderLayerData>& layerData, bool asyncLoading)
    : ModelLayerView(Ptr<MapLayerData>(layerData), asyncLoading)
{
    const Ref<Map>& map = layerData ? layerData->map() : Ref<Map>();
    // Both fade heights then stay 0.
    if (!map || map->isEditorMode()) {
        return;
    }
    const float zoom =
        layerData->lodConfig() ? layerData->lodConfig()->GetLODChangeZoom(layerData->combineBorderLOD, false) : 0;
    // The heights are not worked out again later, so `combineBorderLOD` must be set on the data
    // before this view is built.
    mCrossfadeLowerHeight = map->CalculateCameraHeightFromZoom(zoom);
    mCrossfadeUpperHeight = mCrossfadeLowerHeight + kCrossfadeBand;
}

Ptr<MapObjectView> CircleBorderLayerView::CreateObjectView(IMapObjectData& data)
{
    const auto* layer = dynamic_cast<const CircleBorderLayerData*>(mLayerData.Get());
    const Ptr<CircleBorderView> view =
        New<CircleBorderView>(data, Ref<MapObjectLayerView>(this), layer ? layer->combineBorderLOD : 0);
    view->CreateModel(data, mLayerData ? mLayerData->currentLOD() : 0);
    return view;
}

void CircleBorderLayerView::SetZoom(float zoom, bool lodChanged)
{
    // The loop walks a copy, which keeps the views alive and lets `mViews` change while models are
    // swapped.
    const std::unordered_map<int32_t, Ptr<MapObjectView>> views = mViews;
    for (const auto& [id, view] : views) {
        if (auto* border = dynamic_cast<CircleBorderView*>(view.Get())) {
            border->ModelView::SetZoom(zoom, lodChanged);
        }
    }
}

// ---- CircleBorderLayer

void CircleBorderLayer::RegisterType()
{
    Reflect<CircleBorderLayer, MapLayerBase>("CircleBorderLayer");
}

void CircleBorderLayer::Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                             bool /*asyncLoading*/)
{
    const auto* record = dynamic_cast<const config::CircleBorderLayerData*>(layerData.Get());
    if (!record) {
        return;
    }
    // Stays null for a record without a config, and the layer view then takes its fade start from
    // zoom 0.
    Ptr<MapLayerLODConfig> lods;
    if (record->config) {
        std::vector<MapLayerLODConfig::LOD> levels;
        for (const config::MapLayerLODConfigItem& item : record->config->lodConfigs) {
            levels.emplace_back(item.name, item.changeZoom, item.changeZoomThreshold, item.hideObject, item.shaderLOD,
                                item.useRenderTexture, item.flag, 1);
        }
        lods = New<MapLayerLODConfig>(mMap, std::move(levels));
    }
    const Ptr<CircleBorderLayerData> data =
        New<CircleBorderLayerData>(CreateHeader(*record, setting), lods, mMap, record->bindingIDs, nullptr);
    // Must come before the view is made, since its constructor reads this level to place the fade.
    data->combineBorderLOD = record->combineBorderLOD;
    mLayerData = data;
    // The view starts with async loading on whatever the caller asked for. It is switched off
    // after Fill, before the map hears that the layer is loaded.
    mLayerView = New<CircleBorderLayerView>(data, true);
    mLayerView->SetActive(record->active);
    mActiveState = record->active;
    const Ref<Map> map = mMap;
    Fill(*record, [map](const config::MapObjectData& object, const Ptr<ModelTemplate>& modelTemplate) {
        const auto* border = dynamic_cast<const config::CircleBorderData*>(&object);
        return Ptr<ModelData>(New<CircleBorderData>(object.id(), map, object.position, object.rotation, object.scale,
                                                    modelTemplate, border && border->isAlwaysVisibleAtHigherLODs));
    });
    mMap->AddMapLayer(Ptr<MapLayerBase>(this));
    mLayerView->SetAsyncLoading(false);
    mMap->OnMapLayerLoaded(Ptr<MapLayerBase>(this));
}

} // namespace QEL::Map
