/*
 * Loads the front tile file, holds its tables, and keeps the books on the objects that are live
 * per tile. LoadTiles picks a path and gets the stream, ReadTiles parses it on whichever thread
 * runs the task, and FinishLoading moves the result over through mReadContents, so that TakeOver
 * fills the tables on the owner's thread. The children of a tile are described either by records
 * that carry their own placement or by one shared proxy that looks an object index up in the
 * layer's parallel arrays. AddTileObject and RemoveTileObject keep the tile lists, the map by id
 * and the cull registration in step. The tables can be relied on only after inited() has turned
 * true.
 */
#include "map/layers/TileGridObjectLayerData.h"

#include "base/math/Scalar.h"
#include "core/log/D.h"
#include "map/core/Map.h"
#include "map/core/MapStreams.h"
#include "map/data/MapCoreDef.h"
#include "map/data/MapDataBinding.h"
#include "map/geometry/RotateRect.h"
#include "map/layers/FrontLayerFrameActions.h"
#include "map/loading/LoadingTaskManager.h"
#include "map/lod/KeepScaleUpdater.h"
#include "map/meshes/MeshGroup.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/utils/ObjectPool.h"
#include "map/utils/QualityControl.h"

#include <cmath>
#include <limits>

namespace QEL::Map {
namespace {

// Both go to the cull manager's Init in TakeOver.
constexpr float kCullGridSize = 100;
constexpr float kCullUpdateDistance = 2;

/// The tile lists of every front layer, emptied when given back, so that their storage is reused.
class TileLists
{
public:
    using List = std::vector<Ptr<TileObjectData>>;

    // Moves a list out with the storage it has grown; without a free one the caller gets a new
    // list, which allocates on its first push.
    List Require()
    {
        if (mFree.empty()) {
            return {};
        }
        List list = std::move(mFree.back());
        mFree.pop_back();
        return list;
    }
    void Release(List list)
    {
        // Clearing drops the references to the objects but keeps the capacity, so a waiting list
        // holds no object alive.
        list.clear();
        mFree.push_back(std::move(list));
    }

private:
    std::vector<List> mFree;
};

TileLists& TileListPool()
{
    // Allocated once and never deleted, so the pool outlives every static object that might still
    // give a list back at exit. It has no lock: all layers must use it from one thread.
    static auto* const pool = new TileLists();
    return *pool;
}

/// Toward zero; what lies beyond every int, +infinity included, gives the smallest.
int32_t Truncate(float value)
{
    // The test is written as a negation so that NaN, which fails every comparison, takes this
    // branch too. Casting such a value to int32_t would be undefined behaviour. 2147483648 is 2 to
    // the power of 31, one more than the largest int32_t.
    if (!(std::fabs(value) < 2147483648.0f)) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

} // namespace

// ---- ChildPrefabTransform2

Vector3 ChildPrefabTransform2::GetPosition(const PrefabInfoTable& table, int32_t) const
{
    // A child stores only its x and z; the height is shared by all children of the same template.
    return {posX, Template(table).y, posZ};
}

Vector3 ChildPrefabTransform2::GetScale(const PrefabInfoTable& table, int32_t) const
{
    return Template(table).scale;
}

Quaternion ChildPrefabTransform2::GetRotation(const PrefabInfoTable& table, int32_t) const
{
    return Template(table).rotation;
}

Rect ChildPrefabTransform2::GetLocalBoundsInPrefab(const PrefabInfoTable& table, int32_t) const
{
    const PrefabInitInfo1& info = Template(table);
    // The template's bounds are relative to the child, so only the minimum corner moves. With posX
    // 10, boundsMinX -2 and boundsWidth 4 the rectangle runs from 8 to 12.
    return {posX + info.boundsMinX, posZ + info.boundsMinZ, info.boundsWidth, info.boundsHeight};
}

int32_t ChildPrefabTransform2::GetMeshGroupIndex(const PrefabInfoTable& table, int32_t) const
{
    return Template(table).meshGroupIndex;
}

int32_t ChildPrefabTransform2::GetMeshShadowGroupIndex(const PrefabInfoTable& table, int32_t) const
{
    return Template(table).shadowGroupIndex;
}

// ---- ChildPrefabTransformProxy

Vector3 ChildPrefabTransformProxy::GetPosition(const PrefabInfoTable&, int32_t objectIndex) const
{
    // The proxy stands for every object of the layer and keeps no index of its own, so the answer
    // depends on the objectIndex passed in. The table argument is ignored, because the layer looks
    // in its own.
    return mLayerData.GetTileObjectPosition(objectIndex);
}

Vector3 ChildPrefabTransformProxy::GetScale(const PrefabInfoTable&, int32_t objectIndex) const
{
    return mLayerData.GetTileObjectScale(objectIndex);
}

Quaternion ChildPrefabTransformProxy::GetRotation(const PrefabInfoTable&, int32_t objectIndex) const
{
    return mLayerData.GetTileObjectRotation(objectIndex);
}

Rect ChildPrefabTransformProxy::GetLocalBoundsInPrefab(const PrefabInfoTable&, int32_t objectIndex) const
{
    return mLayerData.GetTileObjectLocalBoundsInPrefab(objectIndex);
}

int32_t ChildPrefabTransformProxy::GetMeshGroupIndex(const PrefabInfoTable&, int32_t objectIndex) const
{
    return mLayerData.GetTileObjectMeshGroupIndex(objectIndex);
}

int32_t ChildPrefabTransformProxy::GetMeshShadowGroupIndex(const PrefabInfoTable&, int32_t objectIndex) const
{
    return mLayerData.GetTileObjectMeshShadowGroupIndex(objectIndex);
}

uint16_t ChildPrefabTransformProxy::GetPrefabInitInfoIndex(int32_t objectIndex) const
{
    return mLayerData.GetTileObjectPrefabInfoIndex(objectIndex);
}

TileObjectType ChildPrefabTransformProxy::GetObjectType(int32_t objectIndex) const
{
    return mLayerData.GetTileObjectType(objectIndex);
}

// ---- Tile records

int32_t OptimizedTileData::GetChildObjectCount(int32_t lod) const
{
    // A level outside the tile's range counts as having no children, so a loop over the count
    // simply does nothing there.
    return lod >= 0 && lod < lodCount()
               ? static_cast<int32_t>(objectsOfEachLOD[static_cast<size_t>(lod)].childPrefabs.size())
               : 0;
}

const IRuntimeChildPrefabTransform& OptimizedTileData::GetChildObject(int32_t lod, int32_t index,
                                                                      int32_t& objectIndex) const
{
    // These children carry their own placement, so there is no index into the layer's arrays; -1
    // says so.
    objectIndex = -1;
    // Unlike the count, this does not tolerate a bad level or index: at() throws
    // std::out_of_range.
    return objectsOfEachLOD.at(static_cast<size_t>(lod)).childPrefabs.at(static_cast<size_t>(index));
}

int32_t OptimizedTileData2::GetChildObjectCount(int32_t lod) const
{
    return lod >= 0 && lod < lodCount()
               ? static_cast<int32_t>(objectsOfEachLOD[static_cast<size_t>(lod)].childPrefabIndices.size())
               : 0;
}

const IRuntimeChildPrefabTransform& OptimizedTileData2::GetChildObject(int32_t lod, int32_t index,
                                                                       int32_t& objectIndex) const
{
    // The returned reference is the same proxy for every child, so only the reference together
    // with objectIndex names one. A caller that keeps the reference must keep the index as well.
    // TakeOver has to have set mProxy before this is called.
    objectIndex = objectsOfEachLOD.at(static_cast<size_t>(lod)).childPrefabIndices.at(static_cast<size_t>(index));
    return *mProxy;
}

// ---- TileObjectData and its pool

void TileObjectData::Set(const TileObjectSetting& setting)
{
    // Objects are pooled and reused, so each value of the previous use has to be overwritten here;
    // a new field needs its line too.
    mID = setting.id;
    mTransform = setting.prefabTransform;
    mPrefabPath = setting.prefabPath;
    mWorldBounds = setting.worldBounds;
    mPosition = setting.position;
    mScale = setting.scaling;
    mRotation = setting.rotation;
    mLocalIndex = setting.localIndex;
    mTileIndex = setting.tileIndex;
    mObjectIndex = setting.objectIndex;
    mLOD = setting.lod;
    mMeshGroupIndex = setting.meshGroupIndex;
    mMeshShadowGroupIndex = setting.meshShadowGroupIndex;
    mBaseScale = setting.baseScale;
    mOnObjectScaleChangeCallback = setting.onObjectScaleChangeCallback;
    mObjectType = setting.objectType;
    mUseCullManager = setting.useCullManager;
    mMaskResult = setting.maskResult;
    // The setting does not carry these two. A reused object starts unregistered and inactive, so
    // its first activation counts as a change and is reported.
    mCullObjectID = 0;
    mIsActive = false;
}

bool TileObjectData::SetObjActive(bool active)
{
    // The result tells whether the state really changed; SetObjectActiveFromAction notifies the
    // view only on true.
    if (mIsActive == active) {
        return false;
    }
    mIsActive = active;
    return true;
}

void TileObjectData::SetUniformScale(float s)
{
    mScale = {s, s, s};
    // Runs on each call, even when the scale is the same as before.
    if (mOnObjectScaleChangeCallback) {
        mOnObjectScaleChangeCallback(*this);
    }
}

// ---- TileGridObjectLayerData

TileGridObjectLayerData::TileGridObjectLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> lodConfig,
                                                 const Ref<Map>& map, std::vector<int32_t> bindingIDs,
                                                 bool asyncLoading, std::shared_ptr<const MapStreams> streams,
                                                 bool newVersion, bool enableFrustumCullMeshInstance)
    : MapLayerData(header, std::move(lodConfig), map, std::move(bindingIDs)),
      mTileObjectCullManager(New<CullManager>()),
      mEnableFrustumCullMeshInstance(enableFrustumCullMeshInstance),
      mNewVersion(newVersion)
{
    mTileChildren.reserve(1600);
    mActiveTileChildren.reserve(2000);
    const Vector3 mapOrigin = mMap ? mMap->origin() : Vector3::Zero;
    // Until the first update the last view is an empty one far from the map: with the origin at 0,
    // 0 it lies at -10000, -10000.
    mLastViewport = {mapOrigin.x - 10000, mapOrigin.z - 10000, 0, 0};
    // The proxy must exist before LoadTiles, because a read that completes inside that call
    // already runs TakeOver, which hands the proxy to the tile records.
    mProxy = std::make_unique<ChildPrefabTransformProxy>(*this);
    LoadTiles(asyncLoading, streams);
}

void TileGridObjectLayerData::StartFrameActions()
{
    // A queue index of 0 or more means that this has run before, so repeated calls do not queue
    // the cull twice.
    if (!mMap || mActionQueueIndex >= 0) {
        return;
    }
    mActionQueueIndex = mMap->AddFrameActionQueue("front tile queue");
    mUpdateActionQueueIndex = mMap->AddFrameActionQueue("update tile object queue");
    mOverlapActionQueueIndex = mMap->AddFrameActionQueue("front tile overlap check queue");
    mMap->AddFrameAction(mUpdateActionQueueIndex, Ptr<FrameAction>(FrameActionUpdateTileObjectCull::Require(*this)),
                         false);
}

void TileGridObjectLayerData::StopFrameActions()
{
    // Nothing to take out when StartFrameActions never ran. The indices are left as they are, so
    // starting again after this does nothing.
    if (!mMap || mActionQueueIndex < 0) {
        return;
    }
    // The map has one front layer: these kinds of work are all its own, whereas the queues are shared.
    mMap->RemoveFrameActionsOfType(mActionQueueIndex, FrameActionType::UpdateFrontLayerViewport);
    mMap->RemoveFrameActionsOfType(mUpdateActionQueueIndex, FrameActionType::UpdateTileObjects);
    // The cull action is found by the key made from this layer's id, the counterpart of the one
    // queued in StartFrameActions.
    mMap->RemoveFrameAction(mUpdateActionQueueIndex, FrameActionUpdateTileObjectCull::MakeActionKey(mID));
}

// Defined here rather than in the header, where KeepScaleUpdater is only declared: the unique_ptr
// needs the complete type to delete it.
TileGridObjectLayerData::~TileGridObjectLayerData() = default;

void TileGridObjectLayerData::SetScaleConfig(const std::vector<Ptr<KeepScaleConfig>>& configs)
{
    mScaleUpdater = std::make_unique<KeepScaleUpdater>(configs);
}

void TileGridObjectLayerData::LoadTiles(bool asyncLoading, const std::shared_ptr<const MapStreams>& streams)
{
    const Ptr<MapDataBinding> binding = mMap ? mMap->GetActiveBinding() : nullptr;
    const std::string bindingName = binding ? binding->pathName() : std::string();
    const std::string folder = mMap ? mMap->dataFolder() : std::string();
    // mNewVersion chooses the path here and the format in ReadTiles, so the two must go by the
    // same flag.
    const std::string path = mNewVersion ? MapCoreDef::GetOptimizedFrontTileDataV2Path(folder, bindingName)
                                         : MapCoreDef::GetOptimizedFrontTileDataPath(folder, bindingName);
    const Ptr<TileGridObjectLayerData> self(this);
    const auto read = [self](const TextStream& stream) {
        if (!stream) {
            // Without a stream no task is made, and the layer stays uninitialised with empty
            // tables.
            D::Error("Stream is null!");
            return;
        }
        LoadingTaskManager::AddTask(New<LoadingTaskManager::LoadingTask>([self, stream] { self->ReadTiles(stream); }));
        // A read that ran inside the call is taken over at once, on the thread that builds the layer.
        self->FinishLoading();
    };
    // Streams handed in by the caller win over asyncLoading: the file is then taken from them at
    // once. Only the fetch differs between the branches; the parsing goes through the same task.
    if (asyncLoading && !streams) {
        MapModuleResourceMgr::LoadTextStreamAsync(path, read);
    } else {
        read(streams ? streams->Get(path) : MapModuleResourceMgr::LoadTextStream(path, true));
    }
}

void TileGridObjectLayerData::ReadTiles(const TextStream& stream)
{
    try {
        ByteReader reader(*stream);
        // Parsed into a local, outside the lock, so that the lock is held just for the move.
        FrontTileContents contents = ReadFrontTileFile(reader, mNewVersion, mRows, mCols);
        std::lock_guard lock(mReadLock);
        mReadContents = std::move(contents);
        // Set after the contents are in place. The release pairs with the acquire in
        // FinishLoading, which can then skip the lock while nothing has arrived.
        mHasReadContents.store(true, std::memory_order_release);
    } catch (const std::exception& error) {
        // An exception must not leave the loading task. The flag stays false, so FinishLoading
        // finds nothing and inited() never turns true for this read.
        D::Error("the front tiles of the layer {0} do not read: {1}", mName, error.what());
    }
}

void TileGridObjectLayerData::FinishLoading()
{
    if (!mHasReadContents.load(std::memory_order_acquire)) {
        return;
    }
    std::optional<FrontTileContents> contents;
    {
        std::lock_guard lock(mReadLock);
        // The swap leaves mReadContents empty, so the same contents cannot be taken over twice.
        contents.swap(mReadContents);
        mHasReadContents.store(false, std::memory_order_release);
    }
    // A layer destroyed during the read drops the contents; taking them over would fill the tables
    // and set up the cull manager again after OnDestroy. TakeOver runs outside the lock, so it
    // does not hold up the reading thread.
    if (contents && !HasObjectFlag(kObjectDestroyed)) {
        TakeOver(std::move(*contents));
    }
}

void TileGridObjectLayerData::TakeOver(FrontTileContents contents)
{
    // Negative dimensions count as zero, and each factor is widened before the multiplication so
    // that the product does not overflow an int.
    const size_t tiles = static_cast<size_t>(std::max(mRows, 0)) * static_cast<size_t>(std::max(mCols, 0));
    // One empty entry per tile; GetObjectID fills an entry when it first needs ids for that tile
    // and the file gave no per-tile maximum.
    mTileObjectIDs.assign(tiles, {});
    const Vector3 mapOrigin = mMap ? mMap->origin() : Vector3::Zero;
    // Has to come before the first AddTileObject, which registers objects with this manager.
    mTileObjectCullManager->Init(mMap, mapOrigin, kCullGridSize, GetLayerWidthInMeter(0), GetLayerHeightInMeter(0),
                                 kCullUpdateDistance, false, mMap ? mMap->cullObjectPool() : nullptr);
    const Ref<TileGridObjectLayerData> self(this);
    mOnTileObjectVisibilityChangeCallback = [self](int64_t id, const Ptr<Object>& object, bool visible) {
        if (self) {
            self->OnTileObjectVisibilityChange(id, object, visible);
        }
    };

    mPrefabInfos = std::move(contents.prefabInfos);
    mAllObjectsX = std::move(contents.allObjectsX);
    mAllObjectsZ = std::move(contents.allObjectsZ);
    mAllObjectsPrefabInfoIndex = std::move(contents.allObjectsPrefabInfoIndex);
    mAllObjectsType = std::move(contents.allObjectsType);
    mBigTileDatasV1 = std::move(contents.bigTilesV1);
    mBigTileDatasV2 = std::move(contents.bigTilesV2);
    // The ids in the file are offsets from here: with a first id of 500 the record numbered 3
    // becomes 503.
    const int32_t firstID = mMap ? mMap->nextCustomObjectID() : 0;
    for (const Ptr<Object>& record : contents.records) {
        if (auto* v2 = dynamic_cast<OptimizedTileData2*>(record.Get())) {
            v2->id += firstID;
            // Only the second kind of record refers to its children by index and needs the proxy
            // to resolve them.
            v2->SetProxy(mProxy.get());
        } else if (auto* v1 = dynamic_cast<OptimizedTileData*>(record.Get())) {
            v1->id += firstID;
        }
    }
    mDontUpdateTileBigObjectCulling = std::move(contents.dontUpdateTileBigObjectCulling);
    mMaxObjectCountInLOD0 = contents.maxObjectCountInLOD0;
    mMaxObjectCountInOneTile = contents.maxObjectCountInOneTile;
    mPrefabInfoIndexToObjectTypeMask = std::move(contents.prefabInfoIndexToObjectTypeMask);
    mTileObjectIDsInShape.clear();
    if (!contents.shapes.empty() && mMaxObjectCountInOneTile <= 0) {
        // Shape objects are named by computed ids, which a file without the per-tile maximum does not give.
        D::Error("the front tiles of the layer {0} have shapes but no object maxima: the shapes are left out", mName);
    } else {
        for (const auto& [key, objects] : contents.shapes) {
            std::vector<int32_t>& ids = mTileObjectIDsInShape[key];
            for (const FrontTileShapeObject& object : objects) {
                const int32_t lod = std::max(object.lod, 0);
                // Must stay the same formula as in GetObjectID, or the shapes would name objects
                // that do not exist. With 200 objects per tile and 120 in level 0, local index 5
                // of tile 3 at level 1 gives 5 + 600 + 120 + 10000000 = 10000725.
                ids.push_back(object.localIndex + object.tileIndex * mMaxObjectCountInOneTile +
                              mMaxObjectCountInLOD0 * lod + kObjectIDBase);
            }
        }
    }
    // Comes last: a thread that sees inited() return true through its acquire also sees all the
    // tables written above.
    mInited.store(true, std::memory_order_release);
}

void TileGridObjectLayerData::OnDestroy()
{
    // The objects are collected first because the lists go back to the shared pool in the same
    // loop, which empties them.
    std::vector<Ptr<TileObjectData>> objects;
    for (auto& [tile, list] : mTileChildren) {
        objects.insert(objects.end(), list.begin(), list.end());
        TileListPool().Release(std::move(list));
    }
    mTileChildren.clear();
    for (const Ptr<TileObjectData>& object : objects) {
        if (object->useCullManager()) {
            // Done while the cull manager is still up; its own OnDestroy follows below, after the
            // last object is unregistered.
            mTileObjectCullManager->UnregisterCullObject(object->cullObjectID());
        }
        object->OnDestroy();
        mPool.Release(object);
    }
    mActiveTileChildren.clear();
    mBigTileDatasV1.clear();
    mBigTileDatasV2.clear();
    mAllObjectsX.clear();
    mAllObjectsZ.clear();
    mAllObjectsPrefabInfoIndex.clear();
    mAllObjectsType.clear();
    mPool.Clear();
    mTileObjectCullManager->OnDestroy();
    // Dropping the callbacks releases whatever their owners captured in them.
    mOnActiveStateChangeCallback = nullptr;
    mOnObjectScaleChangeCallback = nullptr;
    mOnTileObjectVisibilityChangeCallback = nullptr;
}

bool TileGridObjectLayerData::SetZoom(float zoom)
{
    // With the map gone or its levels off, the base class is not called and the zoom step reports
    // no change.
    return mMap && mMap->enableLOD && MapLayerData::SetZoom(zoom);
}

// ---- Tiles and objects

const IOptimizedTileData* TileGridObjectLayerData::GetBigTileData(int32_t x, int32_t y) const
{
    // Checked per axis, since a wrong x could still give a valid index: with 10 columns, x 10 in
    // row 0 would land on x 0 of row 1.
    if (x < 0 || x >= mCols || y < 0 || y >= mRows) {
        return nullptr;
    }
    const auto index = static_cast<size_t>(x + y * mCols);
    if (!mBigTileDatasV2.empty()) {
        // The size is checked as well, because the lists are empty until TakeOver has run and the
        // grid size is known earlier.
        return index < mBigTileDatasV2.size() ? mBigTileDatasV2[index].Get() : nullptr;
    }
    return index < mBigTileDatasV1.size() ? mBigTileDatasV1[index].Get() : nullptr;
}

Ptr<TileObjectData> TileGridObjectLayerData::GetTileObject(int32_t id) const
{
    const auto found = mActiveTileChildren.find(id);
    return found == mActiveTileChildren.end() ? nullptr : found->second;
}

int32_t TileGridObjectLayerData::GetObjectID(int32_t lod, const IOptimizedTileData& tileData, int32_t tileIndex,
                                             int32_t localIndex)
{
    lod = std::max(lod, 0);
    if (mMaxObjectCountInOneTile > 0) {
        // Computed ids need no storage and are the same on each call. They stay distinct as long
        // as localIndex is below mMaxObjectCountInLOD0 and localIndex plus the level's offset is
        // below mMaxObjectCountInOneTile.
        return localIndex + tileIndex * mMaxObjectCountInOneTile + mMaxObjectCountInLOD0 * lod + kObjectIDBase;
    }
    if (tileIndex < 0 || static_cast<size_t>(tileIndex) >= mTileObjectIDs.size()) {
        return 0;
    }
    std::vector<std::vector<int32_t>>& ids = mTileObjectIDs[static_cast<size_t>(tileIndex)];
    // The first request gives ids to all levels of the tile at once, and later calls return the
    // same ones. The sizes come from the tileData of that first call, so tileIndex and tileData
    // must belong together.
    if (ids.empty()) {
        ids.resize(static_cast<size_t>(tileData.lodCount()));
        for (int32_t level = 0; level < tileData.lodCount(); ++level) {
            std::vector<int32_t>& level_ids = ids[static_cast<size_t>(level)];
            level_ids.resize(static_cast<size_t>(tileData.GetChildObjectCount(level)));
            for (int32_t& id : level_ids) {
                id = mMap ? mMap->nextCustomObjectID() : 0;
            }
        }
    }
    // A tile without levels keeps an empty entry and ends here with 0.
    if (static_cast<size_t>(lod) >= ids.size() || localIndex < 0 ||
        static_cast<size_t>(localIndex) >= ids[static_cast<size_t>(lod)].size()) {
        return 0;
    }
    return ids[static_cast<size_t>(lod)][static_cast<size_t>(localIndex)];
}

DecorationObjectHidingFilterMask TileGridObjectLayerData::GetDecorationHidingFilterMask(int32_t prefabInfoIndex) const
{
    const auto found = mPrefabInfoIndexToObjectTypeMask.find(prefabInfoIndex);
    return found == mPrefabInfoIndexToObjectTypeMask.end() ? DecorationObjectHidingFilterMask::None : found->second;
}

Vector2Int TileGridObjectLayerData::FromWorldPositionToCoordinate(Vector3 position) const
{
    // With the origin at 0 and tiles 100 wide, x 250 gives 2 but x -50 gives 0 as well: a position
    // less than one tile before the origin is counted to the first tile. The division is not
    // guarded; an infinite or NaN quotient becomes the smallest int, which GetBigTileData answers
    // with none.
    return {Truncate((position.x - mLayerOrigin.x) / mTileWidth),
            Truncate((position.z - mLayerOrigin.z) / mTileHeight)};
}

Vector3 TileGridObjectLayerData::GetTileObjectPosition(int32_t objectIndex) const
{
    // A negative index, such as the -1 of a child with its own placement, turns into a huge
    // size_t, so at() throws instead of reading outside the array.
    const auto i = static_cast<size_t>(objectIndex);
    // Two lookups: the object gives its x, z and template index, and the template gives the
    // height.
    return {mAllObjectsX.at(i), mPrefabInfos.at(mAllObjectsPrefabInfoIndex.at(i)).y, mAllObjectsZ.at(i)};
}

Vector3 TileGridObjectLayerData::GetTileObjectScale(int32_t objectIndex) const
{
    return mPrefabInfos.at(GetTileObjectPrefabInfoIndex(objectIndex)).scale;
}

Quaternion TileGridObjectLayerData::GetTileObjectRotation(int32_t objectIndex) const
{
    return mPrefabInfos.at(GetTileObjectPrefabInfoIndex(objectIndex)).rotation;
}

Rect TileGridObjectLayerData::GetTileObjectLocalBoundsInPrefab(int32_t objectIndex) const
{
    const auto i = static_cast<size_t>(objectIndex);
    const PrefabInitInfo1& info = mPrefabInfos.at(mAllObjectsPrefabInfoIndex.at(i));
    // The same shift as in ChildPrefabTransform2, with the object's position taken from the
    // arrays.
    return {mAllObjectsX.at(i) + info.boundsMinX, mAllObjectsZ.at(i) + info.boundsMinZ, info.boundsWidth,
            info.boundsHeight};
}

int32_t TileGridObjectLayerData::GetTileObjectMeshGroupIndex(int32_t objectIndex) const
{
    return mPrefabInfos.at(GetTileObjectPrefabInfoIndex(objectIndex)).meshGroupIndex;
}

int32_t TileGridObjectLayerData::GetTileObjectMeshShadowGroupIndex(int32_t objectIndex) const
{
    return mPrefabInfos.at(GetTileObjectPrefabInfoIndex(objectIndex)).shadowGroupIndex;
}

uint16_t TileGridObjectLayerData::GetTileObjectPrefabInfoIndex(int32_t objectIndex) const
{
    // The x, z, template index and type arrays run in parallel: one object index is valid for all
    // four or for none.
    return mAllObjectsPrefabInfoIndex.at(static_cast<size_t>(objectIndex));
}

TileObjectType TileGridObjectLayerData::GetTileObjectType(int32_t objectIndex) const
{
    return mAllObjectsType.at(static_cast<size_t>(objectIndex));
}

// ---- Bookkeeping

void TileGridObjectLayerData::AddTileObject(const Ptr<TileObjectData>& object)
{
    auto list = mTileChildren.find(object->tileIndex());
    if (list == mTileChildren.end()) {
        // A tile has an entry only while it has objects; RemoveTileObject takes it out again with
        // the last one.
        list = mTileChildren.emplace(object->tileIndex(), TileListPool().Require()).first;
    }
    list->second.push_back(object);
    // An object with an id already in use replaces the earlier one here, though both stay in their
    // tile lists.
    mActiveTileChildren[object->id()] = object;
    if (object->useCullManager()) {
        const Rect bounds = object->GetWorldBounds();
        const float halfWidth = bounds.width * 0.5f;
        // The cull manager takes half sizes and a centre rather than a corner: bounds at 10, 20 of
        // size 4 by 6 are registered as 2, 3 around 12, 23.
        const float halfHeight = bounds.height * 0.5f;
        // The cull starts from the state that the add step gave the object, so that it says when that changes.
        object->SetCullObjectID(mTileObjectCullManager->RegisterRectangleWithState(
            halfWidth, halfHeight, bounds.x + halfWidth, bounds.y + halfHeight, mOnTileObjectVisibilityChangeCallback,
            Ptr<Object>(object), object->IsObjActive()));
    }
}

void TileGridObjectLayerData::RemoveTileObject(const Ptr<TileObjectData>& object)
{
    const auto list = mTileChildren.find(object->tileIndex());
    if (list != mTileChildren.end()) {
        std::erase(list->second, object);
    }
    const auto live = mActiveTileChildren.find(object->id());
    // Compares the object too, so that removing one whose id has since been given to another
    // leaves the newer entry alone.
    if (live != mActiveTileChildren.end() && live->second == object) {
        mActiveTileChildren.erase(live);
    }
    if (object->useCullManager()) {
        mTileObjectCullManager->UnregisterCullObject(object->cullObjectID());
        // The object may go on living or be reused, so it must not keep the id of a registration
        // that is gone.
        object->SetCullObjectID(0);
    }
    if (list != mTileChildren.end() && list->second.empty()) {
        // The storage goes back to the shared pool before the entry is erased. The object itself
        // is not returned to mPool here; that is left to the caller.
        TileListPool().Release(std::move(list->second));
        mTileChildren.erase(list);
    }
}

bool TileGridObjectLayerData::SetObjectActiveFromAction(TileObjectData& object, bool active)
{
    // An unchanged state ends here, so the view hears of each change once and not of repeated
    // requests.
    if (!object.SetObjActive(active)) {
        return false;
    }
    if (mOnActiveStateChangeCallback) {
        mOnActiveStateChangeCallback(object);
    }
    return true;
}

void TileGridObjectLayerData::SetObjectActiveOnly(TileObjectData& object, bool active)
{
    // Only the result is dropped; the view's callback still runs on a change.
    SetObjectActiveFromAction(object, active);
}

bool TileGridObjectLayerData::UsesCullManager(Vector3 position, float width, float height, TileObjectType type) const
{
    // Without a map both sizes are 0, no position passes the test below, and the result is false.
    const float mapWidth = mMap ? mMap->mapWidth() : 0;
    const float mapHeight = mMap ? mMap->mapHeight() : 0;
    // The position's range excludes the far edge while the size limit includes its value: on a map
    // 1000 wide, x 0 passes and x 1000 does not, and a width of exactly 100 passes. Only the
    // position is tested, so an object near the edge may reach beyond the map.
    return position.x >= 0 && position.x < mapWidth && position.z >= 0 && position.z < mapHeight &&
           width <= kMaxCulledObjectSize && height <= kMaxCulledObjectSize && type != TileObjectType::AlwaysVisible;
}

} // namespace QEL::Map
