/*
 * Loads two kinds of region layer: one that shows region meshes with optional border lines, and
 * one that keeps colours and properties per region as data. For the first, Load builds the region
 * data, links data and view through callbacks, then adds the regions. An active region gets a
 * pooled model, whose nodes come from the map's object pool and return there on release. For the
 * second, LoadData builds the sub-layers and attaches properties from a binary file, and LoadView
 * must follow it.
 */
#include "map/layers/RuntimeRegionLayer.h"

#include "core/log/D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "map/core/Map.h"
#include "map/core/MapStreams.h"
#include "map/data/TerritoryLayerData.h"
#include "map/layers/GameObjectPool.h"
#include "map/models/PooledModels.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/utils/ObjectPool.h"
#include "map/utils/PropertyData.h"
#include "map/utils/Readers.h"

namespace QEL::Map {
namespace {

// Path of the node that serves as parent for a region's objects. Taking and releasing must use the
// same path.
constexpr const char* kDummy = "_Dummy";

// Created on first use and shared by all region layers, so a model may serve different maps in
// turn and must hold nothing of the last one when it is returned.
ObjectPool<Ptr<RuntimeRegionModel>>& ModelPool()
{
    static ObjectPool<Ptr<RuntimeRegionModel>> pool(100, [] { return New<RuntimeRegionModel>(); });
    return pool;
}

/// An object of the path from the map's pool at the origin of its parent, which keeps its place in the world.
Ref<Node> Placed(GameObjectPool& pool, const std::string& path, const Ref<Node>& parent)
{
    const Ref<Node> object = pool.Require(path, Vector3::Zero, Vector3::One, Quaternion::Identity);
    if (object && parent) {
        object->SetParent(parent, true);
    }
    return object;
}

} // namespace

// ---- RuntimeRegionData

RuntimeRegionData::RuntimeRegionData(int32_t id, const Ref<Map>& map, Ptr<ModelTemplate> modelTemplate,
                                     const Rect& worldBounds, int32_t number, std::string borderLinePrefabPath)
    : ModelData(id, map, Vector3::Zero, Quaternion::Identity, Vector3::One, std::move(modelTemplate), false, Rect(),
                true),
      mNumber(number),
      mBorderLinePrefabPath(std::move(borderLinePrefabPath))
{
    // The base constructor is given an empty rectangle, so the record's bounds have to be set
    // afterwards.
    mWorldBounds = worldBounds;
}

// ---- RuntimeRegionModel

Ptr<RuntimeRegionModel> RuntimeRegionModel::Require(const Ref<Map>& map, const RuntimeRegionData& data)
{
    const Ptr<RuntimeRegionModel> model = ModelPool().Require();
    model->Init(map, data);
    return model;
}

// Takes up to three nodes: a parent, the region mesh under it and, if a path is given, the border
// line. Without a pool the model stays empty, which OnDestroy accepts.
void RuntimeRegionModel::Init(const Ref<Map>& map, const RuntimeRegionData& data)
{
    // Stored before anything is taken, because OnDestroy finds the pool again through this map.
    mMap = map;
    GameObjectPool* pool = GameObjectPool::Of(map);
    if (!pool) {
        return;
    }
    mGameObject = pool->Require(kDummy, Vector3::Zero, Vector3::One, Quaternion::Identity);
    mRegionPrefabPath = data.GetAssetPath(0);
    mRegionObject = Placed(*pool, mRegionPrefabPath, mGameObject);
    if (mRegionObject) {
        // Visibility is copied from the data only at this point; a later change in the data does
        // not reach the node through this method.
        mRegionObject->SetActive(data.regionMeshVisible());
    }
    mBorderLinePrefabPath = data.borderLinePrefabPath();
    if (!mBorderLinePrefabPath.empty()) {
        mBorderLineObject = Placed(*pool, mBorderLinePrefabPath, mGameObject);
        if (mBorderLineObject) {
            mBorderLineObject->SetActive(data.borderLineVisible());
        }
    }
}

// Returns the two children before their parent, each under the path it was taken with. If the pool
// is gone, the parent is destroyed instead. Clearing the pointers makes a second call do nothing
// to the nodes.
void RuntimeRegionModel::OnDestroy()
{
    GameObjectPool* pool = GameObjectPool::Of(mMap);
    if (mGameObject && pool) {
        if (mBorderLineObject) {
            pool->Release(mBorderLinePrefabPath, mBorderLineObject, mMap);
        }
        if (mRegionObject) {
            pool->Release(mRegionPrefabPath, mRegionObject, mMap);
        }
        pool->Release(kDummy, mGameObject, mMap);
    } else if (mGameObject) {
        Destroy(mGameObject);
    }
    mGameObject = nullptr;
    mRegionObject = nullptr;
    mBorderLineObject = nullptr;
    mBorderLinePrefabPath.clear();
}

void RuntimeRegionModel::Release()
{
    // The nodes go back first because that step needs mMap. Only then is the map dropped and the
    // model offered for reuse, to be filled again by the next Init.
    OnDestroy();
    mMap = nullptr;
    ModelPool().Release(Ptr<RuntimeRegionModel>(this));
}

// ---- RuntimeRegionView

Ptr<ModelBase> RuntimeRegionView::CreateModelInternal(IMapObjectData& data, int32_t /*newLOD*/)
{
    const auto* region = dynamic_cast<const RuntimeRegionData*>(&data);
    // An inactive region, or data of another type, gets a placeholder with the same placement, so
    // no pooled region nodes are taken for it.
    if (!region || !data.IsObjActive()) {
        const Ptr<ModelBase> placeholder =
            Ptr<ModelBase>(ModelPlaceholder::Require(data.GetPosition(), data.GetScale(), data.GetRotation()));
        OnModelPlaceholderReady(placeholder);
        return placeholder;
    }
    const Ref<Map> map = mLayerView && mLayerView->layerData() ? mLayerView->layerData()->map() : Ref<Map>();
    const Ptr<ModelBase> model = Ptr<ModelBase>(RuntimeRegionModel::Require(map, *region));
    if (model->gameObject() && mLayerView) {
        // With false the model keeps its local placement and so follows the layer's root. The
        // children were attached with true, which kept their place in the world.
        model->gameObject()->SetParent(mLayerView->root(), false);
    }
    return model;
}

// ---- RuntimeRegionLayerView

RuntimeRegionLayerView::RuntimeRegionLayerView(const Ptr<MapLayerData>& layerData, bool asyncLoading,
                                               const std::string& borderPrefabPath)
    : ModelLayerView(layerData, asyncLoading)
{
    // An empty path means that the layer has no overall border. If loading yields nothing, the
    // pointer stays null and OnDestroy skips it.
    if (!borderPrefabPath.empty()) {
        mBorderGameObject = MapModuleResourceMgr::LoadGameObject(borderPrefabPath);
        if (mBorderGameObject) {
            mBorderGameObject->SetParent(mRoot, true);
        }
    }
}

Ptr<MapObjectView> RuntimeRegionLayerView::CreateObjectView(IMapObjectData& data)
{
    const Ptr<RuntimeRegionView> view = New<RuntimeRegionView>(data, Ref<MapObjectLayerView>(this));
    view->CreateModel(data, mLayerData ? mLayerData->currentLOD() : 0);
    return view;
}

void RuntimeRegionLayerView::OnDestroy()
{
    ModelLayerView::OnDestroy();
    // This node was loaded directly and did not come from the map's pool, so it is destroyed and
    // not released.
    if (mBorderGameObject) {
        Destroy(mBorderGameObject);
    }
    mBorderGameObject = nullptr;
}

// ---- RuntimeRegionLayer

void RuntimeRegionLayer::RegisterType()
{
    Reflect<RuntimeRegionLayer, MapLayerBase>("RuntimeRegionLayer");
}

void RuntimeRegionLayer::Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                              bool /*asyncLoading*/)
{
    const auto* record = dynamic_cast<const config::RuntimeRegionLayerData*>(layerData.Get());
    if (!record) {
        return;
    }
    // The layer is described as a single cell, 1 by 1, with the record's whole width and height.
    const MapLayerDataHeader header(record->id(), record->name, 1, 1, record->layerWidth, record->layerHeight,
                                    config::GridType::Rectangle, LayerOrigin(*record, setting), record->yRotation);
    std::vector<Ptr<RuntimeRegionData>> regions;
    for (const Ptr<config::RuntimeRegionData>& source : record->regions) {
        if (!source) {
            continue;
        }
        // A fresh id comes from the map's counter and is used for both the region and its
        // template. The record's own number is kept separately.
        const int32_t id = mMap->nextCustomObjectID();
        const Ptr<ModelTemplate> modelTemplate =
            mMap->GetOrCreateModelTemplate(false, id, source->assetPath, Rect(), false, false);
        regions.push_back(New<RuntimeRegionData>(id, mMap, modelTemplate, source->worldBounds, source->number,
                                                 source->borderLinePrefabPath));
    }
    // No level settings are passed, so hiding by level as the rivers do has no source here.
    mLayerData = New<QuadTreeObjectLayerData>(header, nullptr, mMap, record->bindingIDs, nullptr);
    const Ptr<RuntimeRegionLayerView> view =
        New<RuntimeRegionLayerView>(Ptr<MapLayerData>(mLayerData), false, record->borderPrefabPath);
    mLayerView = view;
    mLayerView->SetActive(record->active);
    mActiveState = record->active;
    const Ref<ModelLayerView> target(mLayerView.Get());
    // The callbacks are set before any region is added, so an activation during the adding loop
    // can reach the view. Each call tests the view and the data and ignores a null one.
    mLayerData->SetObjectActiveStateChangeCallback([target](IMapObjectData* data, int32_t lod) {
        if (target && data) {
            target->OnObjectActiveStateChange(*data, lod);
        }
    });
    mLayerData->SetObjectScaleChangeCallback([target](IMapObjectData* data) {
        if (target && data) {
            target->OnObjectScaleChange(*data);
        }
    });
    mLayerData->isLoading = true;
    for (const Ptr<RuntimeRegionData>& region : regions) {
        mLayerData->AddObjectData(Ptr<MapObjectData>(region), false);
    }
    mLayerData->isLoading = false;
    mMap->AddMapLayer(Ptr<MapLayerBase>(this));
    mMap->OnMapLayerLoaded(Ptr<MapLayerBase>(this));
}

bool RuntimeRegionLayer::UpdateViewport(const Rect& newViewport, float newCameraZoom)
{
    // An inactive layer reports no change and does not pass the viewport on to the base class.
    return active() && ModelLayer::UpdateViewport(newViewport, newCameraZoom);
}

// ---- RuntimeRegionColorLayerData

void RuntimeRegionColorLayerData::Layer::SetRegionProperties(int32_t regionID, Ptr<PropertyDatas> properties)
{
    // Only the first region with the id is changed. If two regions share id 7, the second keeps
    // the set it had; an unknown id changes nothing and the passed set is dropped.
    for (RuntimeRegionColorData& region : regions) {
        if (region.id == regionID) {
            region.properties = std::move(properties);
            return;
        }
    }
}

RuntimeRegionColorLayerData::RuntimeRegionColorLayerData(const MapLayerDataHeader& header, const Ref<Map>& map,
                                                         std::vector<int32_t> bindingIDs, std::vector<Layer> layers)
    : MapLayerData(header, nullptr, map, std::move(bindingIDs)), mLayers(std::move(layers))
{}

RuntimeRegionColorLayerData::Layer* RuntimeRegionColorLayerData::GetLayer(int32_t index)
{
    // The pointer refers into mLayers, so it holds only as long as that vector is not resized. An
    // index outside the range, negative ones included, gives null.
    return index >= 0 && static_cast<size_t>(index) < mLayers.size() ? &mLayers[static_cast<size_t>(index)] : nullptr;
}

// A missing file is accepted silently and leaves the regions with the empty sets they were created
// with; a damaged one is logged with the same result.
void RuntimeRegionColorLayerData::LoadProperties(const MapStreams* streams)
{
    const std::string path = (mMap ? mMap->dataFolder() : std::string()) + "/regionColorLayerData.bytes";
    const TextStream stream = MapStreams::Open(streams, path);
    if (!stream) {
        return;
    }
    // Read whole before anything is attached, so that a damaged file changes nothing.
    std::vector<std::vector<std::pair<int32_t, Ptr<PropertyDatas>>>> read;
    try {
        ByteReader reader(*stream);
        // The first integer is not used, but it has to be read to move on to the layer count.
        reader.ReadInt32();
        const size_t layerCount = reader.ReadCount(4);
        for (size_t i = 0; i < layerCount; ++i) {
            const size_t entries = reader.ReadCount(8);
            auto& layer = read.emplace_back();
            for (size_t e = 0; e < entries; ++e) {
                // Read in a statement of its own because C++ does not fix the order in which
                // function arguments are evaluated, and the id precedes its properties in the
                // stream.
                const int32_t regionID = reader.ReadInt32();
                layer.emplace_back(regionID, Utils::ReadProperties(reader));
            }
        }
    } catch (const std::exception& error) {
        D::Error("the region colour file {0} is damaged: {1}", path, error.what());
        return;
    }
    // Entries of a sub-layer or region that the map does not have are read and dropped.
    for (size_t i = 0; i < read.size() && i < mLayers.size(); ++i) {
        // Sub-layers are matched by position and regions by id. With three sub-layers in the file
        // and two in the map, the third is left out.
        for (auto& [regionID, properties] : read[i]) {
            mLayers[i].SetRegionProperties(regionID, std::move(properties));
        }
    }
}

// ---- RuntimeRegionColorLayer

void RuntimeRegionColorLayer::RegisterType()
{
    Reflect<RuntimeRegionColorLayer, MapLayerBase>("RuntimeRegionColorLayer");
}

void RuntimeRegionColorLayer::Load(const Ptr<config::MapLayerData>& layerData,
                                   const std::shared_ptr<MapSetting>& setting, bool asyncLoading)
{
    LoadData(layerData, setting, asyncLoading, nullptr);
    LoadView();
}

void RuntimeRegionColorLayer::LoadData(const Ptr<config::MapLayerData>& layerData,
                                       const std::shared_ptr<MapSetting>& /*setting*/, bool /*asyncLoading*/,
                                       const std::shared_ptr<const MapStreams>& streams)
{
    const auto* record = dynamic_cast<const config::RuntimeRegionColorLayerData*>(layerData.Get());
    if (!record) {
        return;
    }
    // Grid sizes are zero here because each sub-layer brings its own tile counts and sizes.
    const MapLayerDataHeader header(record->id(), record->name, 0, 0, 0, 0, config::GridType::Rectangle, record->origin,
                                    record->yRotation);
    std::vector<RuntimeRegionColorLayerData::Layer> layers;
    for (const Ptr<config::RuntimeRegionColorSubLayerData>& source : record->layers) {
        if (!source) {
            continue;
        }
        RuntimeRegionColorLayerData::Layer& layer = layers.emplace_back();
        layer.name = source->name;
        layer.horizontalTileCount = source->horizontalTileCount;
        layer.verticalTileCount = source->verticalTileCount;
        layer.tileWidth = source->tileWidth;
        layer.tileHeight = source->tileHeight;
        layer.regionIDs = source->regionIDs;
        for (const config::RuntimeRegionColorData& region : source->regions) {
            // Each region starts with an empty set, so one that the file does not mention still
            // has a set and not null.
            layer.regions.push_back({region.color, New<PropertyDatas>(), region.id});
        }
    }
    mLayerData = New<RuntimeRegionColorLayerData>(header, mMap, record->bindingIDs, std::move(layers));
    // Needs the sub-layers in place to attach to, and runs before the layer is added to the map,
    // so the map receives it with its properties.
    mLayerData->LoadProperties(streams.get());
    mMap->AddMapLayer(Ptr<MapLayerBase>(this));
}

void RuntimeRegionColorLayer::LoadView()
{
    // A record of the wrong type leaves no data, and the map is then not told that the layer has
    // loaded.
    if (!mLayerData) {
        return;
    }
    mLayerView = New<DummyLayerView>(Ptr<MapLayerData>(mLayerData));
    mLayerView->SetActive(true);
    mMap->OnMapLayerLoaded(Ptr<MapLayerBase>(this));
}

void RuntimeRegionColorLayer::OnDestroy()
{
    // The data is shut down while the pointer is still set, before the base class does its own
    // cleanup.
    if (mLayerData) {
        mLayerData->OnDestroy();
    }
    MapLayerOf::OnDestroy();
}

} // namespace QEL::Map
