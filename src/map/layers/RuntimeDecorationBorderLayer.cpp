/*
 * Shows the decoration objects of the border tiles under the viewport, creating and releasing them
 * as tiles enter and leave or the level changes. The data object reads the templates, then the
 * tile file, and publishes the result through mInited; until then viewport updates do nothing.
 * Each update compares the new viewport and zoom with the last ones and adds or removes a tile's
 * objects at one level. The view counts the live objects per view id, so several objects can share
 * one scene node. LoadData must come before LoadView, which builds the view and links it to the
 * data.
 */
#include "map/layers/RuntimeDecorationBorderLayer.h"

#include "base/math/Scalar.h"
#include "core/log/D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "map/core/Map.h"
#include "map/core/MapStreams.h"
#include "map/data/LayerData.h"
#include "map/data/MapCoreDef.h"
#include "map/layers/GameObjectPool.h"
#include "map/layers/GridModelLayer2.h"
#include "map/layers/MapLayerLODConfig.h"
#include "map/loading/LoadingTaskManager.h"
#include "map/resource/MapModuleResourceMgr.h"

#include <cmath>

namespace QEL::Map {
// ---- RuntimeDecorationBorderLayerData

RuntimeDecorationBorderLayerData::RuntimeDecorationBorderLayerData(
    const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> lodConfig, const Ref<Map>& map,
    std::vector<int32_t> bindingIDs, const Rect& realLayerBounds, const std::vector<bool>& /*tileIsNotEmpty*/,
    bool asyncLoading, std::shared_ptr<const MapStreams> streams)
    : DecorationGridLayerData(header, std::move(lodConfig), map, std::move(bindingIDs), realLayerBounds,
                              std::move(streams))
{
    // Clamping comes before the cast, as a negative count turned into size_t would ask for a huge
    // array. The per-tile arrays share this size and the index x + y * mCols.
    const size_t cells = static_cast<size_t>(std::max(mRows, 0)) * static_cast<size_t>(std::max(mCols, 0));
    mTileObjectIDs.assign(cells, {});
    mTileObjectIDsMade.assign(cells, false);
    mBigTileDatas.resize(cells);
    mDontUpdateTileBigObjectCulling.assign(cells, false);
    const std::string folder = mMap ? mMap->dataFolder() : std::string();
    const std::string binding = ActiveBindingPathName(mMap);
    // The templates first, so that the tiles can be checked against them wherever they are read.
    LoadHeader(MapCoreDef::GetDecorationBorderLayerHeaderFilePath(folder, binding));
    const std::string tiles = MapCoreDef::GetMapBorderBigTileDataPath(folder, binding);
    // Without a tile file nothing sets mInited here, and UpdateViewport keeps returning false.
    if (MapModuleResourceMgr::Exists(tiles)) {
        LoadAllTiles(tiles, asyncLoading);
    }
}

RuntimeDecorationBorderLayerData::~RuntimeDecorationBorderLayerData() = default;

// A missing or damaged header leaves the template list empty and does not stop construction. The
// tile file is then checked against a template count of zero.
void RuntimeDecorationBorderLayerData::LoadHeader(const std::string& path)
{
    const TextStream stream = MapStreams::Open(mStreams.get(), path);
    if (!stream) {
        D::Error("invalid header {0}", path);
        return;
    }
    try {
        DecorationLayerHeader header = DecorationLayerFiles::ReadHeader(*stream, mRows, mCols, false);
        mPrefabInfos = std::move(header.templates);
        // An empty list in the header keeps the all-false flags that the constructor made, one for
        // each cell.
        if (!header.dontUpdateTileBigObjectCulling.empty()) {
            mDontUpdateTileBigObjectCulling = std::move(header.dontUpdateTileBigObjectCulling);
        }
        // Every border template is a scene object.
        for (PrefabInitInfo2& info : mPrefabInfos) {
            info.meshGroupIndex = -1;
            info.meshShadowGroupIndex = -1;
        }
    } catch (const std::exception& error) {
        D::Error("the border header {0} is damaged: {1}", path, error.what());
        mPrefabInfos.clear();
    }
}

// The direct path may be served from mStreams and finishes before the constructor returns. The
// asynchronous path asks the resource manager for the stream and parses it in a later task.
void RuntimeDecorationBorderLayerData::LoadAllTiles(const std::string& path, bool asyncLoading)
{
    if (asyncLoading) {
        const Ptr<RuntimeDecorationBorderLayerData> self(this);
        MapModuleResourceMgr::LoadTextStreamAsync(
            path, [self](TextStream stream) { self->DoLoadAllTiles(std::move(stream), true); });
        return;
    }
    LoadTask(MapStreams::Open(mStreams.get(), path));
}

// Runs when the stream has arrived and only queues the parsing. The lambda holds its own copy of
// the stream and a pointer to this object until the task has run.
void RuntimeDecorationBorderLayerData::DoLoadAllTiles(TextStream stream, bool /*asyncLoading*/)
{
    const Ptr<RuntimeDecorationBorderLayerData> self(this);
    LoadingTaskManager::AddTask(New<LoadingTaskManager::LoadingTask>([self, stream] { self->LoadTask(stream); }));
}

// Parses into a local file object and checks it as a whole before touching any member, so a
// damaged file leaves no tile half filled. On each early return mInited keeps its value and the
// border stays empty.
void RuntimeDecorationBorderLayerData::LoadTask(const TextStream& stream)
{
    if (!stream) {
        return;
    }
    BorderBigTileFile file;
    try {
        file = DecorationLayerFiles::ReadBorderBigTiles(*stream);
    } catch (const std::exception& error) {
        D::Error("the border tiles of the layer {0} are damaged: {1}", mName, error.what());
        return;
    }
    // The template count is passed in because AddChildren later uses each object's
    // prefabInitInfoIndex to look up mPrefabInfos, where an index past the end would throw.
    if (const std::optional<std::string> damage = DecorationLayerFiles::FindDamage(file, mPrefabInfos.size())) {
        D::Error("the border tiles of the layer {0} are damaged: {1}", mName, *damage);
        return;
    }
    for (BorderBigTileFile::BigTile& tile : file.bigTiles) {
        // A tile outside the grid would land on another tile's index: with mCols 4, x 4 and y 0
        // give index 4, which belongs to the tile at x 0, y 1.
        if (tile.x < 0 || tile.x >= mCols || tile.y < 0 || tile.y >= mRows) {
            continue;
        }
        const int32_t index = tile.x + tile.y * mCols;
        auto data = std::make_unique<ComplexGridBigTileData2>();
        data->objectsOfEachLOD = std::move(tile.objectsOfEachLOD);
        // Indexing also creates the tile's entry in the map. The reserved size is the object count
        // of the first level, only a starting capacity, as other levels may hold more.
        mTileChildren[index].reserve(data->objectsOfEachLOD.empty() ? 0 : data->objectsOfEachLOD.front().size());
        // If the file names the same tile twice, the later one replaces the earlier.
        mBigTileDatas[static_cast<size_t>(index)] = std::move(data);
    }
    // This store must stay last. Its release order makes the tile data written above visible to a
    // thread that sees the flag through an acquire load.
    mInited.store(true, std::memory_order_release);
}

// Live objects go back to the pool before the pool itself is cleared. No object is switched off
// here, so the scene nodes are left to the view's own OnDestroy. Resetting mInited turns later
// viewport updates into no-ops.
void RuntimeDecorationBorderLayerData::OnDestroy()
{
    for (auto& [tileIndex, children] : mTileChildren) {
        for (const Ptr<TileObjectData2>& object : children) {
            mPool.Release(object);
        }
    }
    mTileChildren.clear();
    mActiveTileChildren.clear();
    mPool.Clear();
    mOnActiveStateChangeCallback = nullptr;
    mOnObjectScaleChangeCallback = nullptr;
    mInited.store(false, std::memory_order_release);
}

// Handles zoom before movement, because a level change already switches the tiles of both the old
// and the new viewport. The movement step then only has to remember the new viewport.
bool RuntimeDecorationBorderLayerData::UpdateViewport(const Rect& newViewport, float newZoom)
{
    if (!inited()) {
        return false;
    }
    const bool zoomChanged = !Approximately(newZoom, mLastCameraZoom);
    const bool viewportChanged = newViewport != mLastViewport;
    if (!zoomChanged && !viewportChanged) {
        return false;
    }
    // The short circuit keeps SetZoom from being called when only the viewport moved.
    // mLastViewport still holds the old viewport here, which the level switch needs to find the
    // tiles to empty.
    const bool lodChanged = zoomChanged && SetZoomFromAction(mLastCameraZoom, mLastViewport, newZoom, newViewport);
    if (viewportChanged) {
        UpdateViewportFromAction(lodChanged, mLastViewport, newViewport);
    }
    return false;
}

// The viewport is a flat rectangle whose y axis is the world's z axis, so YMin and YMax go into
// the third coordinate. The two opposite corners give the range of tiles.
Rect2D RuntimeDecorationBorderLayerData::GetViewRect(const Rect& viewport) const
{
    const Vector2Int min = FromWorldPositionToCoordinate({viewport.XMin(), 0, viewport.YMin()});
    const Vector2Int max = FromWorldPositionToCoordinate({viewport.XMax(), 0, viewport.YMax()});
    return {min.x, min.y, max.x, max.y};
}

// On a level change every tile of the old viewport that has data drops its old-level objects, then
// every such tile of the new viewport gets the new level's. Going from level 1 to 2, a tile inside
// both viewports loses its level 1 objects and gains its level 2 objects.
bool RuntimeDecorationBorderLayerData::SetZoomFromAction(float /*oldZoom*/, const Rect& oldViewport, float newZoom,
                                                         const Rect& newViewport)
{
    const bool lodChanged = MapLayerData::SetZoom(newZoom);
    if (lodChanged) {
        const auto switchTiles = [&](const Rect& viewport, bool active) {
            ForEachTileIn(GetViewRect(viewport), [&](int32_t x, int32_t y) {
                if (GetBigTileData(x + y * mCols)) {
                    // Set only around the call, the flag makes SetObjectActiveTop use mLastLOD as
                    // the old level if it is reached from there.
                    mIsLODChanged = true;
                    SetObjectActiveFromAction(mLastLOD, mCurrentLOD, active, x, y);
                    mIsLODChanged = false;
                }
            });
        };
        // Hiding comes first. The view gives a node back when its count reaches zero, so a view id
        // used at both levels gets a fresh node from the new level's prefab instead of keeping the
        // old one.
        switchTiles(oldViewport, false);
        switchTiles(newViewport, true);
    }
    mLastCameraZoom = newZoom;
    return lodChanged;
}

void RuntimeDecorationBorderLayerData::UpdateViewportFromAction(bool lodChanged, const Rect& oldViewport,
                                                                const Rect& newViewport)
{
    // After a level change the tiles have been switched already, so a second pass is left out and
    // only the viewport is stored.
    if (!lodChanged) {
        UpdateViewRect(GetViewRect(oldViewport), GetViewRect(newViewport));
    }
    mLastViewport = newViewport;
}

// Touches only the difference between the two ranges. Moving from columns 0 to 3 to columns 1 to 4
// in the same rows hides column 0 and shows column 4, while columns 1 to 3 keep their objects.
bool RuntimeDecorationBorderLayerData::UpdateViewRect(const Rect2D& oldRect, const Rect2D& newRect)
{
    if (oldRect == newRect) {
        return false;
    }
    const auto switchTiles = [&](const Rect2D& from, const Rect2D& other, bool active) {
        ForEachTileIn(from, [&](int32_t x, int32_t y) {
            if (!other.Contains(x, y) && GetBigTileData(x + y * mCols)) {
                SetObjectActiveTop(active, false, false, x, y);
            }
        });
    };
    switchTiles(oldRect, newRect, false);
    switchTiles(newRect, oldRect, true);
    return true;
}

void RuntimeDecorationBorderLayerData::SetObjectActiveTop(bool active, bool /*changeLODInCurrentFrame*/,
                                                          bool /*updateZoom*/, int32_t x, int32_t y)
{
    // Outside a level change both levels are the current one, so a tile that leaves is searched
    // for objects of the level now shown.
    SetObjectActiveFromAction(mIsLODChanged ? mLastLOD : mCurrentLOD, mCurrentLOD, active, x, y);
}

// Adding reads only the new level and removing only the old one, so the caller has to pass the
// level at which the live objects were made as oldLOD.
void RuntimeDecorationBorderLayerData::SetObjectActiveFromAction(int32_t oldLOD, int32_t newLOD, bool active, int32_t x,
                                                                 int32_t y)
{
    const ComplexGridBigTileData2* tile = GetBigTileData(x + y * mCols);
    if (active) {
        AddChildren(oldLOD, newLOD, x, y, tile);
    } else {
        RemoveChildren(oldLOD, newLOD, x, y, tile);
    }
}

void RuntimeDecorationBorderLayerData::AddChildren(int32_t /*lastLOD*/, int32_t newLOD, int32_t tileX, int32_t tileY,
                                                   const ComplexGridBigTileData2* bigTile)
{
    // Tiles may have fewer levels than the layer: a tile with levels 0 and 1 shows nothing at
    // level 2.
    if (!bigTile || newLOD < 0 || static_cast<size_t>(newLOD) >= bigTile->objectsOfEachLOD.size()) {
        return;
    }
    const Vector3 bigTilePos = FromCoordinateToWorldPosition(tileX, tileY);
    const int32_t tileIndex = tileX + tileY * mCols;
    const std::vector<BigTileChildPrefabData2>& children = bigTile->objectsOfEachLOD[static_cast<size_t>(newLOD)];
    for (size_t index = 0; index < children.size(); ++index) {
        const int32_t id = GetObjectID(newLOD, bigTile, tileIndex, static_cast<int32_t>(index));
        // Ids are fixed by tile, level and list position, so adding a tile twice does not
        // duplicate objects that are still live.
        if (mActiveTileChildren.contains(id)) {
            continue;
        }
        const BigTileChildPrefabData2& child = children[index];
        const PrefabInitInfo2& info = mPrefabInfos.at(static_cast<size_t>(child.prefabInitInfoIndex));
        // A template without a prefab path has nothing to show. Otherwise the first path is the
        // one used, whatever else the list holds.
        if (info.prefabPathForEachCustomType.empty()) {
            continue;
        }
        AddTileObject(bigTilePos, child, info.prefabPathForEachCustomType.front(), id, 0, newLOD);
    }
}

// Fills the shared record from the child, its template and the tile corner, takes an object from
// the pool, switches it on and lists it. The static record makes this method unfit for concurrent
// or nested calls.
void RuntimeDecorationBorderLayerData::AddTileObject(Vector3 bigTilePos, const BigTileChildPrefabData2& child,
                                                     const std::string& prefabPath, int32_t objectID, int32_t /*idx*/,
                                                     int32_t lod)
{
    const Rect local = child.GetLocalBoundsInPrefab(mPrefabInfos, 0, 0);
    const PrefabInitInfo2& info = mPrefabInfos.at(static_cast<size_t>(child.prefabInitInfoIndex));
    // One record fills every object that the border makes; no object keeps it.
    static TileObject2Setting setting;
    // Because the record is reused, a field that is not assigned here carries over the value of
    // the previous object.
    setting.id = objectID;
    setting.map = mMap;
    setting.prefabPath = prefabPath;
    setting.viewID = child.viewID;
    setting.tileObjectType = child.objectType;
    // Local bounds are flat, with their y added to the world's z: a corner at x 100, z 200 and
    // local minimums of -2 and 3 give a rectangle that starts at (98, 203).
    setting.worldBounds = Rect(bigTilePos.x + local.XMin(), bigTilePos.z + local.YMin(), local.width, local.height);
    // Height comes from the template, while x and z come from the child.
    setting.position = {bigTilePos.x + child.x, bigTilePos.y + info.y, bigTilePos.z + child.z};
    setting.scaling = info.scale;
    setting.rotation = info.rotation;
    setting.baseScale = 0;
    setting.prefabInfo = info;
    // The corner of a tile lies on whole tiles from the grid's origin.
    const auto tileX =
        static_cast<int32_t>(std::lround((bigTilePos.x - mLayerOrigin.x - mRealLayerBounds.x) / mTileWidth));
    // Rounding absorbs float error: a quotient of 1.9999 gives row 2, where truncation would give
    // 1. The index has to match the one in AddChildren, because RemoveChildren looks the objects
    // up by tile.
    const auto tileY =
        static_cast<int32_t>(std::lround((bigTilePos.z - mLayerOrigin.z - mRealLayerBounds.y) / mTileHeight));
    setting.tileIndex = tileX + tileY * mCols;
    setting.lod = lod;
    setting.useCullManager = false;
    setting.meshGroupIndex = -1;
    setting.meshShadowGroupIndex = -1;
    setting.onObjectScaleChangeCallback = mOnObjectScaleChangeCallback;
    const Ptr<TileObjectData2> object = mPool.Require(setting);
    // Clearing the map and the callback keeps the static record from holding on to this layer
    // between calls.
    setting.map = nullptr;
    setting.onObjectScaleChangeCallback = nullptr;
    SetObjectActiveOnly(*object, true, lod);
    AddTileObject(object);
}

void RuntimeDecorationBorderLayerData::AddTileObject(const Ptr<TileObjectData2>& object)
{
    // Two lists must agree: the one by tile serves removal, and the one by id stops AddChildren
    // from making a live object again.
    mTileChildren[object->tileIndex()].push_back(object);
    mActiveTileChildren.emplace(object->id(), object);
}

// Removes only objects made at the given level and leaves those of other levels in the tile. A
// tile without an entry is ignored.
void RuntimeDecorationBorderLayerData::RemoveChildren(int32_t currentLOD, int32_t /*nextLOD*/, int32_t tileX,
                                                      int32_t tileY, const ComplexGridBigTileData2* /*bigTile*/)
{
    const auto found = mTileChildren.find(tileX + tileY * mCols);
    if (found == mTileChildren.end()) {
        return;
    }
    // Last to first, as each removal takes its object out of this list.
    const std::vector<Ptr<TileObjectData2>> children = found->second;
    for (auto object = children.rbegin(); object != children.rend(); ++object) {
        if ((*object)->lod() == currentLOD) {
            // Switching off comes before the release, since the view's HideObject reads the view
            // id and prefab path from the object.
            SetObjectActiveOnly(**object, false, currentLOD);
            mPool.Release(*object);
            RemoveTileObject(*object);
        }
    }
}

void RuntimeDecorationBorderLayerData::RemoveTileObject(const Ptr<TileObjectData2>& object)
{
    ForgetTileObject(object);
}

// Ids for all levels of a tile are drawn on its first request and kept, so a tile that leaves and
// returns gives its objects the same ids. With 2 objects at level 0 and 3 at level 1, that request
// draws five, the level 0 pair first.
int32_t RuntimeDecorationBorderLayerData::GetObjectID(int32_t lodLevel, const ComplexGridBigTileData2* bigTile,
                                                      int32_t tileIndex, int32_t index)
{
    if (tileIndex < 0 || static_cast<size_t>(tileIndex) >= mTileObjectIDs.size()) {
        return 0;
    }
    // A negative level is treated as level 0.
    const auto lod = static_cast<size_t>(std::max(lodLevel, 0));
    std::vector<std::vector<int32_t>>& ids = mTileObjectIDs[static_cast<size_t>(tileIndex)];
    // The tile is marked only when both its data and the map are present, so a call without them
    // leaves the drawing to a later one.
    if (!mTileObjectIDsMade[static_cast<size_t>(tileIndex)] && bigTile && mMap) {
        mTileObjectIDsMade[static_cast<size_t>(tileIndex)] = true;
        ids.resize(bigTile->objectsOfEachLOD.size());
        for (size_t l = 0; l < ids.size(); ++l) {
            ids[l].resize(bigTile->objectsOfEachLOD[l].size());
            for (int32_t& id : ids[l]) {
                id = mMap->nextCustomObjectID();
            }
        }
    }
    if (lod < ids.size() && index >= 0 && static_cast<size_t>(index) < ids[lod].size()) {
        return ids[lod][static_cast<size_t>(index)];
    }
    return 0;
}

// Null means an index outside the grid or a cell for which the file had no tile. The tile loops
// use this to skip empty cells.
const ComplexGridBigTileData2* RuntimeDecorationBorderLayerData::GetBigTileData(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= mBigTileDatas.size()) {
        return nullptr;
    }
    return mBigTileDatas[static_cast<size_t>(index)].get();
}

// ---- RuntimeDecorationBorderLayerView

RuntimeDecorationBorderLayerView::RuntimeDecorationBorderLayerView(
    const Ptr<RuntimeDecorationBorderLayerData>& layerData, bool asyncLoading)
    : MapLayerView(Ptr<MapLayerData>(layerData), asyncLoading),
      mTileObjectViewPool(3000, [] { return std::make_unique<TileObjectView>(); })
{}

// Nodes still in use are destroyed here and not returned to the map's pool.
void RuntimeDecorationBorderLayerView::OnDestroy()
{
    MapLayerView::OnDestroy();
    for (auto& [viewID, view] : mTileViews) {
        if (view->gameObject) {
            Destroy(view->gameObject);
        }
    }
    mTileViews.clear();
}

void RuntimeDecorationBorderLayerView::OnObjectActiveStateChange(TileObjectData2& data)
{
    if (data.IsObjActive()) {
        ShowObject(data);
    } else {
        HideObject(data);
    }
}

// The first object of a view id takes a node and sets its place; later ones only raise the count.
// Two tiles sharing one view id bring the count to 2, and the node goes back when the second of
// them is hidden.
void RuntimeDecorationBorderLayerView::ShowObject(TileObjectData2& data)
{
    const auto found = mTileViews.find(data.viewID());
    if (found != mTileViews.end()) {
        ++found->second->activeGridCount;
        return;
    }
    GameObjectPool* pool = GameObjectPool::Of(mLayerData ? mLayerData->map() : Ref<Map>());
    const Ref<Node> gameObject = pool ? pool->Require(data.prefabPath()) : nullptr;
    // No entry is stored on failure, so the HideObject that follows finds nothing and returns.
    if (!gameObject) {
        return;
    }
    std::unique_ptr<TileObjectView> view = mTileObjectViewPool.Require();
    view->activeGridCount = 1;
    view->gameObject = gameObject;
    gameObject->SetActive(true);
    // The layer's turn is not applied to the border.
    gameObject->SetLocalPosition(data.GetPosition());
    gameObject->SetLocalRotation(data.GetRotation());
    gameObject->SetLocalScale(data.GetScale());
    // Passing false keeps the local position, rotation and scale set above as they are under
    // mRoot.
    gameObject->SetParent(mRoot, false);
    mTileViews.emplace(data.viewID(), std::move(view));
}

void RuntimeDecorationBorderLayerView::HideObject(TileObjectData2& data)
{
    const auto found = mTileViews.find(data.viewID());
    // The count drops only if the entry exists, and the node stays while other objects still use
    // it.
    if (found == mTileViews.end() || --found->second->activeGridCount > 0) {
        return;
    }
    // The record is moved out first, as erasing the entry would otherwise destroy it along with
    // the node reference needed below.
    std::unique_ptr<TileObjectView> view = std::move(found->second);
    mTileViews.erase(found);
    if (GameObjectPool* pool = GameObjectPool::Of(mLayerData ? mLayerData->map() : Ref<Map>())) {
        // The node goes back under the path of the last object hidden, so objects that share a
        // view id must also share a prefab path.
        pool->Release(data.prefabPath(), view->gameObject);
    }
    // Emptied before pooling, so that a spare record does not refer to a node that someone else
    // may be using.
    view->gameObject = nullptr;
    mTileObjectViewPool.Release(std::move(view));
}

void RuntimeDecorationBorderLayerView::OnObjectScaleChange(TileObjectData2& data)
{
    const auto found = mTileViews.find(data.viewID());
    if (found != mTileViews.end() && found->second->gameObject) {
        found->second->gameObject->SetLocalScale(data.GetScale());
    }
}

Ref<Node> RuntimeDecorationBorderLayerView::GetGameObject(int32_t viewID) const
{
    const auto found = mTileViews.find(viewID);
    return found == mTileViews.end() ? nullptr : found->second->gameObject;
}

// ---- RuntimeDecorationBorderLayer

void RuntimeDecorationBorderLayer::RegisterType()
{
    Reflect<RuntimeDecorationBorderLayer, MapLayerBase>("RuntimeDecorationBorderLayer");
}

void RuntimeDecorationBorderLayer::Load(const Ptr<config::MapLayerData>& layerData,
                                        const std::shared_ptr<MapSetting>& setting, bool async)
{
    // No prepared streams are passed here; the data then opens its files with a null stream set.
    LoadData(layerData, setting, async, nullptr);
    LoadView();
}

void RuntimeDecorationBorderLayer::LoadData(const Ptr<config::MapLayerData>& layerData,
                                            const std::shared_ptr<MapSetting>& setting, bool async,
                                            const std::shared_ptr<const MapStreams>& streams)
{
    const auto* record = dynamic_cast<const config::GridModelLayerData2*>(layerData.Get());
    MapLayerDataHeader header;
    // On failure mLayerData stays unset, the layer is not added to the map, and LoadView returns
    // at once.
    if (!record || !mMap || !MakeDecorationGridHeader(*record, setting, header)) {
        return;
    }
    mLayerData = New<RuntimeDecorationBorderLayerData>(header, MapLayerLODConfig::Create(mMap, record->config), mMap,
                                                       record->bindingIDs, record->realLayerBounds,
                                                       record->tileIsNotEmpty, async, streams);
    mMap->AddMapLayer(Ptr<MapLayerBase>(this));
}

void RuntimeDecorationBorderLayer::LoadView()
{
    // The second test makes a repeated call harmless: the view is built and the map told only
    // once.
    if (!mLayerData || mLayerView) {
        return;
    }
    mLayerView = New<RuntimeDecorationBorderLayerView>(mLayerData, true);
    mLayerView->SetActive(true);
    mLayerData->TellView(Ref<RuntimeDecorationBorderLayerView>(mLayerView.Get()));
    mMap->OnMapLayerLoaded(Ptr<MapLayerBase>(this));
}

} // namespace QEL::Map
