/*
 * Turns the rivers of a map record into quadtree objects and shows each as a model that a detail
 * level can hide. Load creates the data and the view, links them, then adds the rivers, so the
 * view is already in place when objects arrive. Each river view applies the visibility rule twice,
 * when its model is ready and when the level changes, from the layer's level settings and the
 * river's own hidden level.
 */
#include "map/layers/RiverLayer.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "map/core/Map.h"
#include "map/data/ObjectData.h"
#include "map/layers/MapLayerLODConfig.h"
#include "map/models/ModelBase.h"
#include "map/templates/ModelTemplate.h"

namespace QEL::Map {

// ---- RiverData

RiverData::RiverData(int32_t id, const Ref<Map>& map, Vector3 position, Quaternion rotation, Vector3 scale,
                     Ptr<ModelTemplate> modelTemplate, int32_t hideLOD)
    : ModelData(id, map, position, rotation, scale, std::move(modelTemplate), true, Rect(), true), mHideLOD(hideLOD)
{}

// ---- RiverView

bool RiverView::CheckRiverVisibility(ModelBase& model)
{
    const Ptr<MapLayerData> layer = mLayerView ? mLayerView->layerData() : nullptr;
    const int32_t lod = LayerLOD();
    bool hideObject = false;
    // The range test guards the array access below. Without settings or with a level out of range,
    // only the river's own hideLOD can hide it.
    if (layer && layer->lodConfig() && lod >= 0 && lod < layer->lodConfig()->lodCount()) {
        hideObject = layer->lodConfig()->lodConfigs()[static_cast<size_t>(lod)].hideObject;
    }
    const auto* river = dynamic_cast<const RiverData*>(FindData());
    const int32_t hideLOD = river ? river->hideLOD() : -1;
    // With hideLOD 2 the river is hidden at level 2 and visible at level 1; with -1 only the
    // level's hideObject can hide it.
    const bool visible = !hideObject && (hideLOD == -1 || hideLOD != lod);
    model.SetActive(visible);
    return !visible;
}

void RiverView::OnModelReady(const Ptr<ModelBase>& model)
{
    ModelView::OnModelReady(model);
    const Ptr<MapLayerData> layer = mLayerView ? mLayerView->layerData() : nullptr;
    const int32_t lod = LayerLOD();
    if (layer && layer->lodConfig() && lod >= 0 && lod < layer->lodConfig()->lodCount() && model->gameObject()) {
        const int32_t shaderLOD = layer->lodConfig()->lodConfigs()[static_cast<size_t>(lod)].shaderLOD;
        const Ref<MeshRenderer> renderer = model->gameObject()->GetComponentInChildren<MeshRenderer>(true);
        // A shaderLOD of 0 leaves the shader alone. Otherwise the limit is set on the shader
        // behind the shared material, not on this river alone.
        if (shaderLOD != 0 && renderer && renderer->SharedMaterial()) {
            renderer->SharedMaterial()->GetShader()->SetMaximumLOD(shaderLOD);
        }
    }
    CheckRiverVisibility(*model);
}

void RiverView::OnLODChanged()
{
    // A hidden river skips the base class's level change. Without a model yet, the base still
    // runs.
    if (mModel && CheckRiverVisibility(*mModel)) {
        return;
    }
    ModelView::OnLODChanged();
}

// ---- RiverLayerView

Ptr<MapObjectView> RiverLayerView::CreateObjectView(IMapObjectData& data)
{
    const Ptr<RiverView> view = New<RiverView>(data, Ref<MapObjectLayerView>(this));
    view->CreateModel(data, mLayerData ? mLayerData->currentLOD() : 0);
    return view;
}

// ---- RiverLayer

void RiverLayer::RegisterType()
{
    Reflect<RiverLayer, MapLayerBase>("RiverLayer");
}

void RiverLayer::Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                      bool /*asyncLoading*/)
{
    const auto* record = dynamic_cast<const config::RiverLayerData*>(layerData.Get());
    if (!record) {
        return;
    }
    const MapLayerDataHeader header = CreateHeader(*record, setting);
    mLayerData = New<QuadTreeObjectLayerData>(header, MapLayerLODConfig::Create(mMap, record->config), mMap,
                                              record->bindingIDs, nullptr, GetScaleConfig());
    mLayerView = New<RiverLayerView>(Ptr<MapLayerData>(mLayerData), true);
    mLayerView->SetActive(record->active);
    mActiveState = record->active;
    // The link comes before the adding loop, so that the data knows its view when the first river
    // goes in.
    mLayerData->TellView(Ref<MapObjectLayerView>(mLayerView.Get()));
    mLayerData->isLoading = true;
    for (const Ptr<config::MapObjectData>& object : record->objects) {
        const auto* river = dynamic_cast<const config::RiverData*>(object.Get());
        // Objects of another type, null entries and rivers whose template is not found are
        // skipped; the rest still load.
        const Ptr<ModelTemplate> modelTemplate =
            river ? mMap->FindObject(river->modelTemplateID).As<ModelTemplate>() : nullptr;
        if (!modelTemplate) {
            continue;
        }
        // Positions in the record are relative to the layer's origin: an origin of (100, 0, 50)
        // and a position of (5, 0, 5) give (105, 0, 55).
        mLayerData->AddObjectData(
            Ptr<MapObjectData>(New<RiverData>(river->id(), mMap, river->position + header.origin, river->rotation,
                                              river->scale, modelTemplate, river->hideLOD)),
            false);
    }
    mLayerData->isLoading = false;
    mMap->AddMapLayer(Ptr<MapLayerBase>(this));
    mMap->OnMapLayerLoaded(Ptr<MapLayerBase>(this));
}

} // namespace QEL::Map
