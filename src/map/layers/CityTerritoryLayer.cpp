/*
 * Loads city territories with their edges, draws them, and answers queries by cell and by
 * territory id. At level 0 a territory has its own model, coloured through a property block; at
 * coarser levels the territories of a block share one model coloured through a mask. Loading has
 * two halves: LoadData prepares the data, then LoadView makes the view and registers the objects.
 * When loading is asynchronous, registration waits for both LoadView and a callback on the main
 * thread, in either order. Models get and return their nodes through functions from the layer
 * view, which uses the map's pool or its own lists of idle nodes.
 */
#include "map/layers/CityTerritoryLayer.h"

#include "core/log/D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "engine/tasks/MainThread.h"
#include "map/core/Map.h"
#include "map/core/MapView.h"
#include "map/data/TerritoryLayerData.h"
#include "map/layers/CityTerritoryLayerData.h"
#include "map/layers/GameObjectPool.h"
#include "map/layers/MapLayerLODConfig.h"
#include "map/loading/LoadingTaskManager.h"
#include "map/loading/PrefabLoadingQueue.h"
#include "map/resource/MapModuleResourceMgr.h"

namespace QEL::Map {
namespace {

Ref<MeshRenderer> RendererOf(const Ptr<ModelBase>& model)
{
    return model && model->gameObject() ? model->gameObject()->GetComponentInChildren<MeshRenderer>(true)
                                        : Ref<MeshRenderer>();
}

Ptr<Mesh> CreateMesh(const CityTerritoryLayerCustomAssets::CustomMeshData& meshData)
{
    const Ptr<Mesh> mesh = New<Mesh>();
    mesh->SetVertices(meshData.positions);
    if (!meshData.colors.empty()) {
        mesh->SetColors(meshData.colors);
    }
    // The two-component set wins when both are present. From the four-component set only x and y
    // are kept.
    if (!meshData.uvV2.empty()) {
        mesh->SetUvs(0, meshData.uvV2);
    } else if (!meshData.uvV4.empty()) {
        std::vector<Vector2> uvs;
        for (const Vector4& uv : meshData.uvV4) {
            uvs.emplace_back(uv.x, uv.y);
        }
        mesh->SetUvs(0, std::move(uvs));
    }
    // SetTriangles below addresses submeshes by index, so their number is set first.
    mesh->SetSubMeshCount(static_cast<int>(meshData.submeshIndices.size()));
    for (size_t i = 0; i < meshData.submeshIndices.size(); ++i) {
        mesh->SetTriangles({meshData.submeshIndices[i].begin(), meshData.submeshIndices[i].end()}, static_cast<int>(i));
    }
    return mesh;
}

} // namespace

// ---- CityTerritoryView

Ptr<ModelBase> CityTerritoryView::Placeholder(IMapObjectData& data, bool notify)
{
    const Ptr<ModelBase> placeholder =
        Ptr<ModelBase>(ModelPlaceholder::Require(data.GetPosition(), data.GetScale(), data.GetRotation()));
    // Callers ask for the notice when the territory is merely inactive. They stay silent when
    // something needed is missing: the layer view, the block's shared model or the prefab path.
    if (notify) {
        OnModelPlaceholderReady(placeholder);
    }
    return placeholder;
}

void CityTerritoryView::CreateModel(IMapObjectData& data, int32_t newLOD)
{
    // `mModel` changes only after CreateModelInternal returns. Code running inside that call must
    // therefore take the new model as an argument, as ApplyProperties does.
    mModel = CreateModelInternal(data, newLOD);
    PostCreateModel(data);
}

Ptr<ModelBase> CityTerritoryView::CreateModelInternal(IMapObjectData& data, int32_t newLOD)
{
    // A reference cast throws std::bad_cast if the object is neither a territory nor an edge of
    // this layer.
    auto& territory = dynamic_cast<CityTerritoryDataBase&>(data);
    auto* layerView = dynamic_cast<CityTerritoryLayerView*>(mLayerView.Get());
    if (!layerView) {
        return Placeholder(data, false);
    }
    Ptr<ModelBase> model;
    if (newLOD > 0) {
        if (!territory.IsObjActive()) {
            return Placeholder(data, true);
        }
        // Returns null when no block owns this object; a silent placeholder then takes the model's
        // place.
        const Ptr<SharedModel> shared = layerView->RequireSharedModel(territory.id());
        if (!shared) {
            return Placeholder(data, false);
        }
        model = Ptr<ModelBase>(shared);
        OnModelReady(model);
    } else {
        if (territory.prefabPath().empty()) {
            return Placeholder(data, false);
        }
        if (!territory.IsObjActive()) {
            return Placeholder(data, true);
        }
        model = Ptr<ModelBase>(ReusableModel::Require(
            layerView->layerData()->map(), territory.prefabPath(), 0, territory.GetPosition(), territory.GetScale(),
            territory.GetRotation(), layerView->requireFunc(), layerView->releaseFunc()));
        // A model without a node is handed back as it is, with no parent and no ready call.
        if (!model || !model->gameObject()) {
            return model;
        }
        model->transform()->SetParent(layerView->root(), false);
        OnModelReady(model);
    }
    const Ref<MeshRenderer> renderer = RendererOf(model);
    if (!renderer) {
        return model;
    }
    if (newLOD > 0) {
        // Every coarse level draws the block through its mask, which holds each territory's colour.
        if (const Ptr<Material> material = renderer->SharedMaterial()) {
            // The mask goes on the shared material itself, not into a property block, so it shows
            // wherever that material is used.
            if (CityTerritorySubLayerData* subLayer = territory.subLayer()) {
                material->SetTexture("_Mask", subLayer->maskTexture());
            }
        }
    } else {
        // A territory without a material of its own keeps the one its model came with.
        if (territory.material()) {
            renderer->SetSharedMaterial(territory.material());
        }
        ApplyProperties(model);
    }
    return model;
}

void CityTerritoryView::ApplyProperties(const Ptr<ModelBase>& model)
{
    // A shared model draws several territories at once, so the properties of one of them must not
    // be put on its renderer.
    if (dynamic_cast<const SharedModel*>(model.Get())) {
        return;
    }
    const Ref<MeshRenderer> renderer = RendererOf(model);
    const auto* territory = dynamic_cast<const CityTerritoryDataBase*>(FindData());
    if (!renderer || !territory) {
        return;
    }
    // The block is read from the renderer, changed and written back, so SetProperties adds to what
    // the renderer already had.
    mProps = renderer->GetPropertyBlock();
    territory->SetProperties(mProps);
    renderer->SetPropertyBlock(mProps);
}

// ---- CityTerritoryLayerView

CityTerritoryLayerView::CityTerritoryLayerView(const Ptr<CityTerritoryLayerData>& layerData, bool asyncLoading)
    : MapObjectLayerView(Ptr<MapLayerData>(layerData), asyncLoading)
{}

CityTerritoryLayerData& CityTerritoryLayerView::data() const
{
    // Needs `mLayerData` to be set. The cast holds because the constructor accepts only this type
    // of layer data.
    return static_cast<CityTerritoryLayerData&>(*mLayerData);
}

Ptr<MapObjectView> CityTerritoryLayerView::CreateObjectView(IMapObjectData& object)
{
    const Ptr<CityTerritoryView> view = New<CityTerritoryView>(object, Ref<MapObjectLayerView>(this));
    view->CreateModel(object, mLayerData ? mLayerData->currentLOD() : 0);
    return view;
}

ModelRequireFunc CityTerritoryLayerView::requireFunc()
{
    // Models keep this function and may call it after the layer view is gone, so it holds a Ref
    // and tests it on each call. Whether prefabs are used is fixed when the function is made.
    const Ref<CityTerritoryLayerView> self(this);
    const bool prefabs = data().generateTemplateAssets();
    return [self, prefabs](const std::string& path, int32_t lod, Vector3 position, Vector3 scale, Quaternion rotation) {
        if (!self) {
            return Ref<Node>();
        }
        return prefabs ? self->RequirePrefabModel(path, lod, position, scale, rotation)
                       : self->RequireCustomModel(path, lod, position, scale, rotation);
    };
}

ModelReleaseFunc CityTerritoryLayerView::releaseFunc()
{
    const Ref<CityTerritoryLayerView> self(this);
    const bool prefabs = data().generateTemplateAssets();
    return [self, prefabs](const std::string& path, const Ref<Node>& object, const Ref<Map>& map) {
        // With the view gone there are no idle lists to return the node to, so it is destroyed.
        if (!self) {
            Destroy(object);
        } else if (prefabs) {
            self->ReleasePrefabModel(path, object, map);
        } else {
            self->ReleaseCustomModel(path, object, map);
        }
    };
}

Ref<Node> CityTerritoryLayerView::RequirePrefabModel(const std::string& path, int32_t /*lod*/, Vector3 position,
                                                     Vector3 scale, Quaternion rotation)
{
    const Ref<Map>& map = mLayerData->map();
    // The pool belongs to the map's view, so without one there is no node to give and the caller
    // gets null.
    if (!map || !map->view()) {
        return nullptr;
    }
    return map->view()->reusableGameObjectPool().Require(path, position, scale, rotation);
}

void CityTerritoryLayerView::ReleasePrefabModel(const std::string& path, const Ref<Node>& object, const Ref<Map>& map)
{
    if (map && map->view()) {
        map->view()->reusableGameObjectPool().Release(path, object, map);
    } else {
        Destroy(object);
    }
}

Ref<Node> CityTerritoryLayerView::RequireCustomModel(const std::string& path, int32_t lod, Vector3 position,
                                                     Vector3 scale, Quaternion rotation)
{
    Ref<Node> object;
    std::vector<Ref<Node>>& idle = mGameObjects[path];
    // An idle node may have been destroyed in the meantime, which leaves an empty Ref in the list.
    // Such entries are dropped until a live node turns up or the list runs out; only then is a new
    // node built.
    while (!object && !idle.empty()) {
        object = idle.back();
        idle.pop_back();
    }
    if (!object) {
        object = LoadGameObject(path, lod);
    }
    if (!object) {
        return nullptr;
    }
    // ReleaseCustomModel switched a reused node off and left it where it was, so it is switched on
    // and placed afresh.
    object->SetActive(true);
    object->SetLocalPosition(position);
    object->SetLocalScale(scale);
    object->SetLocalRotation(rotation);
    return object;
}

void CityTerritoryLayerView::ReleaseCustomModel(const std::string& path, const Ref<Node>& object,
                                                const Ref<Map>& /*map*/)
{
    if (object) {
        object->SetActive(false);
        // The node is kept for the next request with the same path. OnDestroy destroys those still
        // waiting here.
        mGameObjects[path].push_back(object);
    }
}

Ref<Node> CityTerritoryLayerView::LoadGameObject(const std::string& path, int32_t lod)
{
    const CityTerritoryLayerCustomAssets::CustomPrefabData* prefab = data().GetCustomPrefabData(path, lod);
    if (!prefab || !prefab->meshData) {
        return nullptr;
    }
    const size_t slash = path.rfind('/');
    // The node is named after the file, up to the first dot: "a/b/Block_1.prefab" gives "Block_1",
    // and "x.y.prefab" gives "x". A path with no slash or dot is used whole.
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    const Ref<Node> object = Node::Create(name, mRoot);
    const Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMesh(CreateMesh(*prefab->meshData));
    renderer->SetSharedMaterial(MapModuleResourceMgr::LoadMaterial(prefab->materialPath));
    // Mesh and material have been taken from `prefab` by now; it must not be used after this call.
    data().RemoveCustomPrefabData(path, lod);
    return object;
}

Ptr<SharedModel> CityTerritoryLayerView::RequireSharedModel(int32_t objectID)
{
    const CityTerritoryDataBlock* block = data().GetOwnerBlock(objectID);
    if (!block) {
        return nullptr;
    }
    // There is one entry per block path, and `shared` refers to the table's slot, so the
    // assignment below fills it. If three territories of a block ask, the first makes the model
    // and the other two find it.
    Ptr<SharedModel>& shared = mSharedModels[block->mPrefabPath];
    if (!shared) {
        const Ref<CityTerritoryLayerView> self(this);
        shared = SharedModel::Require(
            mLayerData->map(), block->mPrefabPath, mLayerData->currentLOD(), block->position(), Vector3::One,
            Quaternion::Identity,
            [self](const Ptr<SharedModel>& model) {
                // Removing the entry makes the next request for this path build a new model. If
                // the layer view is already gone there is no table to tidy.
                if (self) {
                    self->mSharedModels.erase(model->prefabPath());
                }
            },
            requireFunc(), releaseFunc());
        if (shared->gameObject()) {
            shared->gameObject()->SetParent(mRoot, false);
            shared->gameObject()->SetLocalPosition(block->position());
        }
    }
    const Ptr<SharedModel> model = shared;
    // Counts one more user for each request, so every territory that got the model must release it
    // once.
    model->IncRef();
    return model;
}

void CityTerritoryLayerView::UpdateTerritoryProperties(int32_t objectID)
{
    // A territory without a view needs nothing here: its properties are applied when its level 0
    // model is created.
    if (const auto view = GetObjectView(objectID).As<CityTerritoryView>()) {
        view->ApplyProperties();
    }
}

void CityTerritoryLayerView::OnDestroy()
{
    // The base goes first, so that nodes returned to the idle lists during its teardown are still
    // destroyed by the loop below.
    MapObjectLayerView::OnDestroy();
    for (const auto& [path, objects] : mGameObjects) {
        for (const Ref<Node>& object : objects) {
            Destroy(object);
        }
    }
    mGameObjects.clear();
    mSharedModels.clear();
}

// ---- CityTerritoryLayer

void CityTerritoryLayer::RegisterType()
{
    Reflect<CityTerritoryLayer, MapLayerBase>("CityTerritoryLayer");
}

void CityTerritoryLayer::Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                              bool asyncLoading)
{
    LoadData(layerData, setting, asyncLoading, nullptr);
    LoadView();
}

void CityTerritoryLayer::LoadData(const Ptr<config::MapLayerData>& layerData,
                                  const std::shared_ptr<MapSetting>& setting, bool asyncLoading,
                                  const std::shared_ptr<const MapStreams>& /*streams*/)
{
    const Ptr<config::CityTerritoryLayerData> record = layerData.As<config::CityTerritoryLayerData>();
    // With a record of another type `mLayerData` stays unset, and LoadView then does nothing.
    if (!record) {
        return;
    }
    // The first sub-layer's grid serves as the grid of the whole layer. If there is none, or it is
    // null, counts and tile sizes are 0.
    const Ptr<config::CityTerritorySubLayerData> first =
        record->subLayers.empty() ? nullptr : record->subLayers.front();
    mOrigin = LayerOrigin(*record, setting);
    const MapLayerDataHeader header(record->id(), record->name, first ? first->zTileCount : 0,
                                    first ? first->xTileCount : 0, first ? first->tileWidth : 0,
                                    first ? first->tileHeight : 0, config::GridType::Rectangle, mOrigin,
                                    record->yRotation);
    mAsyncLoading = asyncLoading;
    if (record->generateEngineAssets) {
        mMap->prefabLoadingQueue().AddRange(record->preloadPrefabPaths);
    }
    // The data exists before any loading work looks for it.
    mLayerData = New<CityTerritoryLayerData>(header, MapLayerLODConfig::Create(mMap, record->config), mMap,
                                             record->bindingIDs, record->generateEngineAssets);
    if (asyncLoading) {
        // The records are read on the loading thread; the objects take map ids and enter the map's table, which only
        // the main thread may do, so they are made there.
        mPendingRecord = record;
        const Ref<CityTerritoryLayer> self(this);
        // The task only posts back to the main thread. The objects are built from the record in
        // RegisterPendingSubLayers.
        LoadingTaskManager::AddTask(New<LoadingTaskManager::LoadingTask>([self] {
            MainThread::Post(Action<>(Ref<const Object>(self.Get()), [self] {
                // If LoadView has not run yet, the call below returns at once and LoadView makes
                // it again.
                self->mPendingReady = true;
                self->RegisterPendingSubLayers();
            }));
        }));
    } else {
        // Kept here until LoadView hands them to the layer data.
        mSubLayers = LoadSubLayers(*record, mOrigin);
    }
    mMap->AddMapLayer(Ptr<MapLayerBase>(this));
}

std::vector<Ptr<CityTerritorySubLayerData>>
CityTerritoryLayer::LoadSubLayers(const config::CityTerritoryLayerData& record, Vector3 origin)
{
    std::vector<Ptr<CityTerritorySubLayerData>> result;
    for (const Ptr<config::CityTerritorySubLayerData>& source : record.subLayers) {
        if (!source) {
            continue;
        }
        const Ptr<CityTerritorySubLayerData> subLayer = New<CityTerritorySubLayerData>();
        std::vector<CityTerritoryDataBlock>& blocks = subLayer->blocks();
        // The list of blocks must be complete before blockOf is used: territories and edges keep
        // pointers into it, and a later push_back could move the elements.
        for (const config::CityTerritoryDataBlock& block : source->blocks) {
            blocks.push_back({block.prefabPath, block.bounds});
        }
        const auto blockOf = [&](int32_t index) -> const CityTerritoryDataBlock* {
            // An index outside the list, such as -1, means no block.
            return index >= 0 && static_cast<size_t>(index) < blocks.size() ? &blocks[static_cast<size_t>(index)]
                                                                            : nullptr;
        };
        const auto placed = [&](Vector3 position) {
            // Only x and z take the layer's origin. Its height is applied once, to the view's root
            // in LoadView, and adding it here as well would count it twice.
            return Vector3(origin.x + position.x, position.y, origin.z + position.z);
        };
        const auto territoryCount = static_cast<int32_t>(source->territories.size());
        // Edges are made before territories, so that each territory can be linked to its own edges
        // as soon as it exists.
        std::vector<Ptr<CityTerritoryEdgeData>> edges;
        for (const Ptr<config::CityTerritorySubLayerEdgeInfo>& edge : source->edgesInfo) {
            if (!edge) {
                continue;
            }
            edges.push_back(New<CityTerritoryEdgeData>(
                mMap->nextCustomObjectID(), mMap, placed(edge->position), edge->worldBounds, edge->leftRegionID,
                edge->rightRegionID, territoryCount + static_cast<int32_t>(edges.size()), blockOf(edge->blockIndex),
                subLayer.Get(), edge->prefabPath, edge->materialPath));
        }
        std::vector<Ptr<CityTerritoryData>> territories;
        for (const Ptr<config::CityTerritoryData>& territory : source->territories) {
            if (!territory) {
                continue;
            }
            const Ptr<CityTerritoryData> made = New<CityTerritoryData>(
                mMap->nextCustomObjectID(), mMap, placed(territory->position), territory->worldBounds,
                territory->territoryID, static_cast<int32_t>(territories.size()), blockOf(territory->blockIndex),
                subLayer.Get(), territory->assetPath, territory->materialPath, territory->buildingPosition,
                territory->color, territory->properties,
                CityTerritoryData::Tiles{territory->coordMinX, territory->coordMinY, territory->coordMaxX,
                                         territory->coordMaxY});
            // The territory stores plain pointers. The edges themselves are handed to the
            // sub-layer in Init, which has to keep them alive.
            for (const Ptr<CityTerritoryEdgeData>& edge : edges) {
                if (edge->territoryID() == made->territoryID()) {
                    made->edges().push_back(edge.Get());
                }
            }
            territories.push_back(made);
        }
        CityTerritorySubLayerData::Grid grid{source->xTileCount, source->zTileCount, source->tileWidth,
                                             source->tileHeight, source->shortGrids, source->byteGrids,
                                             source->offsetIndex};
        // `result.empty()` is true just for the first sub-layer made; null records before it do
        // not count.
        subLayer->Init(std::move(grid), std::move(territories), std::move(edges), result.empty(),
                       source->maskTextureWidth, source->maskTextureHeight, source->maskTextureData);
        result.push_back(subLayer);
    }
    return result;
}

void CityTerritoryLayer::InitSubLayers(std::vector<Ptr<CityTerritorySubLayerData>> subLayers, bool multithreading)
{
    // The argument is moved from here, so the loop below reads the list back from the layer data.
    mLayerData->SetSubLayers(std::move(subLayers));
    // The flag is up only while objects are being added, so code they trigger can tell loading
    // from later changes.
    mLayerData->isLoading = true;
    for (const Ptr<CityTerritorySubLayerData>& subLayer : mLayerData->subLayers()) {
        for (const Ptr<CityTerritoryData>& territory : subLayer->territories()) {
            mLayerData->AddObjectData(Ptr<MapObjectData>(territory), multithreading);
        }
        for (const Ptr<CityTerritoryEdgeData>& edge : subLayer->edges()) {
            mLayerData->AddObjectData(Ptr<MapObjectData>(edge), multithreading);
        }
    }
    mLayerData->isLoading = false;
}

void CityTerritoryLayer::LoadView()
{
    if (!mLayerData) {
        return;
    }
    mLayerView = New<CityTerritoryLayerView>(mLayerData, false);
    mLayerView->SetActive(true);
    // The root carries the height alone, since the objects' positions already include the origin's
    // x and z.
    mLayerView->root()->SetPosition({0, mOrigin.y, 0});
    // The data learns of its view before objects are added, so that it can report them.
    mLayerData->TellView(Ref<MapObjectLayerView>(mLayerView.Get()));
    // A record still waiting means asynchronous loading. The call registers the objects if the
    // main thread callback has already run; otherwise that callback does so later.
    if (mPendingRecord) {
        RegisterPendingSubLayers();
    } else {
        InitSubLayers(std::move(mSubLayers), false);
    }
    mSubLayers.clear();
    // With asynchronous loading this may be reached before any territory exists, so a listener
    // must not count on finding them.
    mMap->OnMapLayerLoaded(Ptr<MapLayerBase>(this));
}

void CityTerritoryLayer::RegisterPendingSubLayers()
{
    // Called from both LoadView and the posted callback. The first call finds a condition unmet
    // and leaves; the second gets through.
    if (!mPendingReady || !mPendingRecord || !mLayerData || !mLayerView) {
        return;
    }
    // Taking the record out of the member makes a further call stop at the test above, so the
    // objects are registered once.
    const Ptr<config::CityTerritoryLayerData> record = std::move(mPendingRecord);
    mPendingRecord = nullptr;
    InitSubLayers(LoadSubLayers(*record, mOrigin), false);
    // The objects came after the view began to move.
    mLayerData->ForceFirstViewportUpdate();
}

void CityTerritoryLayer::OnDestroy()
{
    // A callback that arrives after this finds no record and registers nothing.
    mPendingRecord = nullptr;
    MapLayerOf::OnDestroy();
}

bool CityTerritoryLayer::UpdateViewport(const Rect& viewport, float zoom)
{
    if (!mLayerData || !active()) {
        return false;
    }
    if (!mLayerData->UpdateViewport(viewport, zoom)) {
        return false;
    }
    if (mLayerView) {
        // Reached only when the data reports a change, hence the fixed true for a changed level.
        mLayerView->SetZoom(zoom, true);
    }
    return true;
}

CityTerritorySubLayerData* CityTerritoryLayer::GetSubLayer(int32_t layer) const
{
    return mLayerData ? mLayerData->GetSubLayer(layer) : nullptr;
}

CityTerritoryData* CityTerritoryLayer::GetTerritory(int32_t layer, int32_t x, int32_t y) const
{
    CityTerritorySubLayerData* subLayer = GetSubLayer(layer);
    // Within the layer's grid, which is the first sub-layer's, and within the asked sub-layer's own.
    if (!subLayer || x < 0 || y < 0 || x >= mLayerData->horizontalTileCount() || y >= mLayerData->verticalTileCount()) {
        return nullptr;
    }
    int32_t index = 0;
    return subLayer->GetIndex(x, y, index) ? subLayer->TerritoryAt(index) : nullptr;
}

int32_t CityTerritoryLayer::GetTerritoryID(int32_t layer, int32_t x, int32_t y) const
{
    const CityTerritoryData* territory = GetTerritory(layer, x, y);
    // 0 stands for no territory, whether the cell is empty or outside the grid.
    return territory ? territory->territoryID() : 0;
}

Vector3 CityTerritoryLayer::GetCityPosition(int32_t territoryID) const
{
    if (const CityTerritoryData* territory = mLayerData ? mLayerData->GetTerritory(territoryID) : nullptr) {
        return territory->cityPosition();
    }
    // The caller gets the zero vector, which looks like a real position; only the log tells the
    // two apart.
    D::Error("territory not found with {0}", territoryID);
    return Vector3::Zero;
}

void CityTerritoryLayer::SetTerritoryColor(int32_t territoryID, const Color& color)
{
    CityTerritoryData* territory = mLayerData ? mLayerData->GetTerritory(territoryID) : nullptr;
    if (!territory) {
        return;
    }
    // The colour is stored even for a territory that is not shown, and is used when its model is
    // next created. An active one is also redrawn at once.
    territory->ApplyColor(color);
    if (territory->IsObjActive() && mLayerView) {
        mLayerView->UpdateTerritoryProperties(territory->id());
    }
}

Color CityTerritoryLayer::GetTerritoryColor(int32_t territoryID) const
{
    const CityTerritoryData* territory = mLayerData ? mLayerData->GetTerritory(territoryID) : nullptr;
    return territory ? territory->color() : Color::White;
}

void CityTerritoryLayer::SetSubLayerVisibility(int32_t subLayerIdx, bool visible)
{
    CityTerritorySubLayerData* subLayer = GetSubLayer(subLayerIdx);
    if (!subLayer || subLayer->isActive() == visible) {
        return;
    }
    // The new state is set before the refresh, so that the visibility update sees it.
    subLayer->SetActive(visible);
    RefreshSubLayerDataVisibility(subLayerIdx);
}

void CityTerritoryLayer::RefreshSubLayerDataVisibility(int32_t subLayerIdx)
{
    CityTerritorySubLayerData* subLayer = GetSubLayer(subLayerIdx);
    if (!subLayer) {
        return;
    }
    // Objects are gathered first and updated afterwards, so that an update may change the table
    // without disturbing the walk over it. Edges are gathered along with territories.
    std::vector<MapObjectData*> objects;
    for (const auto& [id, object] : mLayerData->objects()) {
        const auto* territory = dynamic_cast<const CityTerritoryDataBase*>(object.Get());
        if (territory && territory->subLayer() == subLayer) {
            objects.push_back(object.Get());
        }
    }
    for (MapObjectData* object : objects) {
        mLayerData->ForceUpdateObjectVisibility(object, mLayerData->currentLOD());
    }
}

void CityTerritoryLayer::GetTerritoryCoordinates(int32_t territoryID, int32_t layer,
                                                 std::vector<Vector2Int>& result) const
{
    CityTerritorySubLayerData* subLayer = GetSubLayer(layer);
    if (!subLayer) {
        D::Error("Invalid layer: {0}", layer);
        return;
    }
    const CityTerritoryData* territory = subLayer->GetTerritory(territoryID);
    if (!territory) {
        D::Error("Invalid territory id {0} in layer: {1}", territoryID, layer);
        return;
    }
    // The bounds are inclusive and may take in cells of neighbours, so each cell's id is checked.
    // For x 3..5 and y 7..8, six cells are tested, row by row. Matches are appended; what `result`
    // already holds stays.
    for (int32_t y = territory->coordMinY(); y <= territory->coordMaxY(); ++y) {
        for (int32_t x = territory->coordMinX(); x <= territory->coordMaxX(); ++x) {
            if (GetTerritoryID(layer, x, y) == territoryID) {
                result.emplace_back(x, y);
            }
        }
    }
}

void CityTerritoryLayer::GetTerritoryCoordinates(const std::vector<int32_t>& territoryIDs, int32_t layer,
                                                 std::vector<Vector2Int>& result) const
{
    // An unknown id is logged and adds nothing, while the rest still run. An id listed twice adds
    // its cells twice.
    for (const int32_t territoryID : territoryIDs) {
        GetTerritoryCoordinates(territoryID, layer, result);
    }
}

} // namespace QEL::Map
