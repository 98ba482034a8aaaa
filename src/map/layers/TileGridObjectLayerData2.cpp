/*
 * Streams the decoration objects of a tiled map layer in and out as the camera moves and zooms.
 * Construction reads the templates, then the tiles, at once or through a loading task, and
 * viewport changes are ignored until the loader sets mInited. After that UpdateViewport queues an
 * action from the last applied view to the newest, and the FromAction methods turn it into tile
 * switches that end in AddChildren and RemoveChildren. Table objects are indices into parallel
 * arrays, live ones are kept by tile and by id. Removable objects and special areas are tied to
 * them by view ids and exact positions.
 */
#include "map/layers/TileGridObjectLayerData2.h"

#include "map/lod/KeepScaleUpdater.h"

#include "base/math/Scalar.h"
#include "core/log/D.h"
#include "map/core/Map.h"
#include "map/core/MapStreams.h"
#include "map/data/MapCoreDef.h"
#include "map/geometry/RotateRect.h"
#include "map/layers/CullManager.h"
#include "map/layers/DecorationFrameActions.h"
#include "map/loading/LoadingTaskManager.h"
#include "map/lod/KeepScaleConfig.h"
#include "map/meshes/MeshGroup.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/utils/QualityControl.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace QEL::Map {
namespace {

constexpr int32_t kCalculatedIDBase = 1000000;
// UpdateViewport counts mActionTimeStamp up to this value and then leaves it there.
constexpr int32_t kMaxActionTimeStamp = 10000;
constexpr float kCullGridSize = 100;

// Turns a coordinate into a key that compares by bits. Since 0.0f and -0.0f are equal but differ
// in their sign bit, both become 0; any other value keeps its own pattern, so 1.0f gives
// 0x3F800000 and the next larger float gives a different key.
uint32_t ExactBits(float value)
{
    return value == 0 ? 0 : std::bit_cast<uint32_t>(value);
}

} // namespace

// A level that the tile doesn't have counts as empty, so loops over the result simply do nothing
// and callers may index objectIndicesOfEachLOD once the count is above zero.
int32_t ComplexGridBigTileData3::GetLODObjectCount(int32_t lod) const
{
    return lod >= 0 && lod < lodCount() ? static_cast<int32_t>(objectIndicesOfEachLOD[static_cast<size_t>(lod)].size())
                                        : 0;
}

ExactPosition::ExactPosition(Vector3 p) : x(ExactBits(p.x)), y(ExactBits(p.y)), z(ExactBits(p.z)) {}

// Works on the normalised bits, so positions that compare equal hash equally, including those that
// differ just in the sign of a zero. The products are unsigned and may wrap without harm.
size_t ExactPositionHash::operator()(const ExactPosition& p) const
{
    return (static_cast<size_t>(p.x) * 73856093U) ^ (static_cast<size_t>(p.y) * 19349663U) ^
           (static_cast<size_t>(p.z) * 83492791U);
}

// ---- Construction and loading

TileGridObjectLayerData2::TileGridObjectLayerData2(
    const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> lodConfig, const Ref<Map>& map,
    std::vector<int32_t> bindingIDs, const Rect& realLayerBounds, bool asyncLoading, bool enableObjectMaterialChange,
    bool enableFrustumCullMeshInstance,
    std::vector<config::DecorationObjectModifierOption> decorationObjectModifierOptions,
    std::shared_ptr<const MapStreams> streams)
    : DecorationGridLayerData(header, std::move(lodConfig), map, std::move(bindingIDs), realLayerBounds,
                              std::move(streams)),
      mEnableObjectMaterialTypeChange(enableObjectMaterialChange),
      mDecorationObjectModifierOptions(std::move(decorationObjectModifierOptions)),
      mEnableFrustumCullMeshInstance(enableFrustumCullMeshInstance),
      mTileObjectCullManager(New<CullManager>()),
      mPool(std::make_unique<TileObjectDataPool2>())
{
    if (mMap) {
        mActionQueueIndex = mMap->AddFrameActionQueue("front tile queue");
        mUpdateActionQueueIndex = mMap->AddFrameActionQueue("update tile object queue");
        mOverlapActionQueueIndex = mMap->AddFrameActionQueue("front tile overlap check queue");
        mMap->AddFrameAction(mUpdateActionQueueIndex,
                             Ptr<FrameAction>(FrameActionUpdateTileObjectCull2::Require(Ptr(this))), false);
    }
    const std::string folder = mMap ? mMap->dataFolder() : std::string();
    const std::string binding = ActiveBindingPathName(mMap);
    // The templates come first, so that the tiles can be checked against them wherever they are read.
    mDontUpdateTileBigObjectCulling.assign(static_cast<size_t>(std::max(mRows, 0) * std::max(mCols, 0)), false);
    LoadPrefabInfos(MapCoreDef::GetGridModelLayerHeaderFilePath(folder, binding));
    // Opened before LoadAllTiles because the loader takes this stream over in LoadTileTask, which
    // in the synchronous case runs before the constructor returns.
    mRemovableObjectsStream =
        MapStreams::Open(mStreams.get(), MapCoreDef::GetRemovableObjectsFilePath(folder, binding));
    LoadAllTiles(MapCoreDef::GetMapBigTileDataPath(folder, binding), asyncLoading);
}

TileGridObjectLayerData2::~TileGridObjectLayerData2() = default;

// The asynchronous way takes two hops: the stream arrives in DoLoadAllTiles, which then hands the
// parsing to a loading task. The synchronous way does the same parsing here, before returning.
void TileGridObjectLayerData2::LoadAllTiles(const std::string& path, bool asyncLoading)
{
    if (asyncLoading) {
        // Captured by the callback so that the layer is still there when the stream arrives.
        const Ptr<TileGridObjectLayerData2> self(this);
        MapModuleResourceMgr::LoadTextStreamAsync(
            path, [self](TextStream stream) { self->DoLoadAllTiles(std::move(stream), true); });
        return;
    }
    LoadTileTask(MapStreams::Open(mStreams.get(), path));
}

void TileGridObjectLayerData2::DoLoadAllTiles(TextStream stream, bool /*asyncLoading*/)
{
    // Without a stream no task is started and mInited stays false, so UpdateViewport and
    // UpdateCulling keep returning early.
    if (!stream) {
        return;
    }
    const Ptr<TileGridObjectLayerData2> self(this);
    LoadingTaskManager::AddTask(New<LoadingTaskManager::LoadingTask>([self, stream] { self->LoadTileTask(stream); }));
}

// Parses and checks the whole file before it touches the layer, so a damaged file leaves the
// tables as they were and mInited false. The order of the later steps matters: InitLayer sizes the
// cells that FillTables writes to, and LoadRemovableObjects needs the finished tables to work out
// object ids.
void TileGridObjectLayerData2::LoadTileTask(const TextStream& stream)
{
    if (!stream) {
        return;
    }
    DecorationBigTileFile file;
    try {
        file = DecorationLayerFiles::ReadBigTiles(*stream);
    } catch (const std::exception& error) {
        D::Error("the decoration tiles of the layer {0} are damaged: {1}", mName, error.what());
        return;
    }
    if (!CheckTables(file)) {
        return;
    }
    InitLayer(file.HasTables());
    if (file.HasTables()) {
        FillTables(file);
    }
    // The exchange empties the member, so the stream is released when this call ends. Damage in
    // the removable objects is logged but doesn't stop the layer from becoming ready; it then has
    // no removable objects.
    LoadRemovableObjects(std::exchange(mRemovableObjectsStream, nullptr));
    // Last: the main thread reads nothing of the tables, the removable objects or the ids before it sees this.
    mInited.store(true, std::memory_order_release);
}

bool TileGridObjectLayerData2::CheckTables(const DecorationBigTileFile& file) const
{
    // The number of templates goes into the check because the tile tables refer to templates by
    // index. LoadPrefabInfos must therefore have run; after a damaged header that number is 0.
    if (const std::optional<std::string> damage = DecorationLayerFiles::FindDamage(file, mPrefabInfos.size())) {
        D::Error("the decoration tiles of the layer {0} are damaged: {1}", mName, *damage);
        return false;
    }
    return true;
}

// Makes one cell per tile, rows times columns. Without the optimized tables mBigTileDatas3 stays
// empty, so GetBigTileData returns null for any index and the layer is ready but shows nothing.
void TileGridObjectLayerData2::InitLayer(bool useOptimizedFormat)
{
    // Both factors are raised to zero before the cast, since a negative count turned into size_t
    // would ask for a huge allocation.
    const size_t cells = static_cast<size_t>(std::max(mRows, 0)) * static_cast<size_t>(std::max(mCols, 0));
    mTileObjectIDs.assign(cells, {});
    mTileObjectIDsMade.assign(cells, false);
    mBigTileDatas3.clear();
    if (useOptimizedFormat) {
        mBigTileDatas3.resize(cells);
    }
    const Vector3 origin = mMap ? mMap->origin() : Vector3::Zero;
    // The manager works in world coordinates, so the map origin is added to the layer's bounds
    // here.
    mTileObjectCullManager->Init(mMap, {origin.x + mRealLayerBounds.x, origin.y, origin.z + mRealLayerBounds.y},
                                 kCullGridSize, mRealLayerBounds.width, mRealLayerBounds.height, 2.0f, false,
                                 mMap ? mMap->cullObjectPool() : nullptr);
}

// Moves the tables out of the file, which must not be used for them afterwards. The objectX,
// objectZ, view id, template and type arrays run in parallel: one object index addresses the same
// object in each.
void TileGridObjectLayerData2::FillTables(DecorationBigTileFile& file)
{
    mGridObjectCountInLOD0 = file.gridObjectCountInLOD0;
    mMaxObjectCountInOneGrid = file.maxObjectCountInOneGrid;
    mCalculateObjectID = file.calculateObjectID;
    mAllTileObjectsX = std::move(file.objectX);
    mAllTileObjectsZ = std::move(file.objectZ);
    mAllTileObjectsViewID = std::move(file.objectViewID);
    mAllTileObjectsPrefabInitInfoIndex = std::move(file.objectPrefabInitInfoIndex);
    mAllTileObjectsType = std::move(file.objectType);
    for (DecorationBigTileFile::BigTile& tile : file.bigTiles) {
        if (!IsValidTile(tile.x, tile.y)) {
            continue;
        }
        auto data = std::make_unique<ComplexGridBigTileData3>();
        data->objectIndicesOfEachLOD = std::move(tile.objectIndicesOfEachLOD);
        // Tiles are stored row by row: with 10 columns, x = 3 and y = 2 land in cell 23.
        // CreateMissingObject undoes this with a remainder and a division, so both must use the
        // same layout. Cells that the file doesn't mention stay null.
        mBigTileDatas3[static_cast<size_t>(tile.x + tile.y * mCols)] = std::move(data);
    }
    for (SpecialAreaRecord& record : file.specialAreas) {
        auto area = std::make_shared<SpecialArea>();
        area->id = record.id;
        area->width = record.width;
        area->height = record.height;
        area->center = record.center;
        area->shape = record.shape;
        area->state = 1;
        // Both maps hold the same shared area, so a state set through the area id is also seen by
        // a lookup through a view id. On duplicates they differ: the last record with an area id
        // wins here, while a view id stays with the first area that claimed it.
        mSpecialAreas[record.id] = area;
        for (const int32_t viewID : record.viewIDs) {
            mViewIDToSpecialArea.try_emplace(viewID, area);
        }
    }
}

// Builds the lookup from exact position to the objects of each level. All records are checked
// before the first is stored, so damaged data adds none.
void TileGridObjectLayerData2::LoadRemovableObjects(const TextStream& stream)
{
    if (!stream) {
        return;
    }
    std::vector<RemovableObjectRecord> records;
    try {
        records = DecorationLayerFiles::ReadRemovableObjects(*stream);
    } catch (const std::exception& error) {
        D::Error("the removable objects of the layer {0} are damaged: {1}", mName, error.what());
        return;
    }
    if (const std::optional<std::string> damage = DecorationLayerFiles::FindDamage(records, mTileObjectIDs.size())) {
        D::Error("the removable objects of the layer {0} are damaged: {1}", mName, *damage);
        return;
    }
    for (const RemovableObjectRecord& record : records) {
        RemovableObjectData data;
        for (const RemovableObjectRecord::LOD& lod : record.lods) {
            RemovableLODObjectData entry;
            entry.viewID = lod.viewID;
            entry.pieces = lod.pieces;
            for (const RemovableObjectRecord::Piece& piece : lod.pieces) {
                // Asks for the ids by the same route as AddChildren. If ids are drawn from the
                // map, this may be the call that draws them for the tile; GetObjectID keeps them,
                // so the object later created for this piece carries the id stored here. Entry i
                // of tileObjectIDs belongs to entry i of pieces, which AddRemovableObject relies
                // on.
                entry.tileObjectIDs.push_back(
                    GetObjectID(lod.lodLevel, GetBigTileData(piece.tileIndex), piece.tileIndex, piece.index));
            }
            data.lods.push_back(std::move(entry));
        }
        // If two records have the same position, the later one replaces the earlier.
        mRemovableObjects.insert_or_assign(ExactPosition(record.position), std::move(data));
    }
}

void TileGridObjectLayerData2::LoadPrefabInfos(const std::string& path)
{
    const TextStream stream = MapStreams::Open(mStreams.get(), path);
    if (!stream) {
        D::Error("Null stream");
        return;
    }
    try {
        DecorationLayerHeader header = DecorationLayerFiles::ReadHeader(*stream, mRows, mCols, true);
        mPrefabInfos = std::move(header.templates);
        // A header without flags leaves the all-false list from the constructor in place.
        if (!header.dontUpdateTileBigObjectCulling.empty()) {
            mDontUpdateTileBigObjectCulling = std::move(header.dontUpdateTileBigObjectCulling);
        }
        for (const auto& [index, mask] : header.masks) {
            mPrefabInfoIndexToObjectTypeMask[index] = mask;
        }
    } catch (const std::exception& error) {
        D::Error("the decoration header {0} is damaged: {1}", path, error.what());
        // Drops the templates, so that the tiles are then checked against an empty list instead of
        // a partly read one.
        mPrefabInfos.clear();
    }
}

void TileGridObjectLayerData2::SetScaleConfig(std::vector<Ptr<KeepScaleConfig>> configs)
{
    mScaleUpdater = std::make_unique<KeepScaleUpdater>(configs);
}

// ---- Destruction

void TileGridObjectLayerData2::OnDestroy()
{
    // A map that unloads has dropped its queues already.
    const bool queued = mMap && mMap->frameActionManager().queueCount() > mUpdateActionQueueIndex &&
                        mMap->frameActionManager().queueCount() > mActionQueueIndex;
    if (queued) {
        mMap->RemoveFrameAction(mUpdateActionQueueIndex, FrameActionUpdateTileObjectCull2::MakeActionKey(mID));
        mMap->RemoveFrameActionsOfType(mActionQueueIndex, FrameActionType::UpdateFrontLayerViewport2);
    }
    // The objects are gathered in a list of their own and mTileChildren is emptied before the
    // first one is destroyed, so the loop below doesn't depend on that map and the pool gets each
    // object after its OnDestroy.
    std::vector<Ptr<TileObjectData2>> objects;
    for (auto& [tileIndex, children] : mTileChildren) {
        if (queued && !children.empty()) {
            const int32_t lod = children.front()->lod();
            mMap->RemoveFrameAction(mUpdateActionQueueIndex,
                                    FrameActionUpdateTileObjects2::MakeActionKey(tileIndex, lod));
        }
        objects.insert(objects.end(), children.begin(), children.end());
    }
    mTileChildren.clear();
    for (const Ptr<TileObjectData2>& object : objects) {
        object->OnDestroy();
        mPool->Release(object);
    }
    mActiveTileChildren.clear();
    mTileObjectCullManager->OnDestroy();
    mBigTileDatas3.clear();
    mAllTileObjectsX.clear();
    mAllTileObjectsZ.clear();
    mAllTileObjectsViewID.clear();
    mAllTileObjectsPrefabInitInfoIndex.clear();
    mAllTileObjectsType.clear();
    mPool->Clear();
    mOnActiveStateChangeCallback = nullptr;
    mOnObjectScaleChangeCallback = nullptr;
    mOnObjectMaterialChange = nullptr;
    mOnObjectTypeChange = nullptr;
    // From here on UpdateViewport and UpdateCulling return early and don't touch the emptied
    // tables.
    mInited.store(false, std::memory_order_release);
}

// ---- Coordinates

Vector2 TileGridObjectLayerData2::GetPositionOffset(int32_t x, int32_t y) const
{
    // Gives the minimum corner of a tile in layer coordinates, without the map origin. With tiles
    // 30 wide and bounds starting at -100, column 2 starts at 60 - 100 = -40.
    return {mTileWidth * static_cast<float>(x) + mRealLayerBounds.x,
            mTileHeight * static_cast<float>(y) + mRealLayerBounds.y};
}

Rect TileGridObjectLayerData2::UnrotatedMapViewport() const
{
    return mMap ? RotateRect::ToUnrotatedSpace(mMap->viewport, *this) : Rect();
}

// ---- Viewport

bool TileGridObjectLayerData2::UpdateViewport(const Rect& newViewport, float newZoom)
{
    if (!inited() || !mMap) {
        return false;
    }
    // Drops an action that is still waiting, so a newer view replaces it. Nothing is lost, because
    // mLastViewport and mLastCameraZoom change just when an action is applied: with A applied and
    // B waiting, a move to C queues A to C. If the camera is back at A, nothing is queued at all.
    mMap->RemoveFrameActionsOfType(mActionQueueIndex, FrameActionType::UpdateFrontLayerViewport2);
    mActionTimeStamp = std::min(mActionTimeStamp + 1, kMaxActionTimeStamp);
    if (!Approximately(newZoom, mLastCameraZoom) || newViewport != mLastViewport) {
        mMap->AddFrameAction(mActionQueueIndex,
                             Ptr<FrameAction>(FrameActionUpdateFrontLayerViewport2::Require(
                                 Ptr(this), mActionTimeStamp, mLastViewport, mLastCameraZoom, newViewport, newZoom)),
                             false);
    }
    // The return value is false on every path, since the tiles change later, when the action runs.
    return false;
}

// Converts two opposite corners into tile coordinates, after turning the rectangle into the
// layer's unrotated space. Both ends of the result are inclusive, and it isn't cut to the grid
// here, so a view beyond the edge can give coordinates below 0 or past the last column.
Rect2D TileGridObjectLayerData2::GetViewRect(const Rect& viewport) const
{
    const Rect view = RotateRect::ToUnrotatedSpace(viewport, *this);
    const Vector2Int min = FromWorldPositionToCoordinate({view.XMin(), 0, view.YMin()});
    const Vector2Int max = FromWorldPositionToCoordinate({view.XMax(), 0, view.YMax()});
    return {min.x, min.y, max.x, max.y};
}

bool TileGridObjectLayerData2::IsValidTile(int32_t x, int32_t y) const
{
    return x >= 0 && x < mCols && y >= 0 && y < mRows;
}

// Applies the new zoom and, if that changes the level, switches whole views instead of their
// difference: a tile seen in both is first hidden at the old level and then shown at the new one.
// The result tells UpdateViewportFromAction whether this has been done.
bool TileGridObjectLayerData2::SetZoomFromAction(FrameAction& parent, float /*oldZoom*/, const Rect& oldViewport,
                                                 float newZoom, const Rect& newViewport)
{
    const bool lodChanged = MapLayerData::SetZoom(newZoom);
    if (lodChanged) {
        const auto switchTiles = [&](const Rect& viewport, bool active) {
            ForEachTileIn(GetViewRect(viewport), [&](int32_t x, int32_t y) {
                if (IsValidBigTile(x + y * mCols)) {
                    // Raised just around the call, because SetObjectActiveTop reads it to choose
                    // mLastLOD as the level to hide. Left on, later plain moves would try to hide
                    // objects of the previous level and leave the visible ones behind.
                    mIsLODChanged = true;
                    SetObjectActiveTop(parent, active, true, x, y);
                    mIsLODChanged = false;
                }
            });
        };
        switchTiles(oldViewport, false);
        switchTiles(newViewport, true);
    }
    // Recorded even if the level stays the same, as UpdateViewport compares the next zoom with it.
    mLastCameraZoom = newZoom;
    return lodChanged;
}

void TileGridObjectLayerData2::UpdateViewportFromAction(FrameAction& parent, bool lodChanged, const Rect& oldViewport,
                                                        const Rect& newViewport)
{
    // After a change of level SetZoomFromAction has already switched all tiles of both views, so
    // the difference is worked out for plain moves alone.
    if (!lodChanged) {
        UpdateViewRect(parent, GetViewRect(oldViewport), GetViewRect(newViewport));
    }
    mLastViewport = newViewport;
}

// Touches just the tiles that are in one view and not in the other. If the columns go from 2..5 to
// 3..6 in the same rows, column 2 is hidden, column 6 is shown, and 3 to 5 stay as they are.
bool TileGridObjectLayerData2::UpdateViewRect(FrameAction& parent, const Rect2D& oldViewRect, const Rect2D& newViewRect)
{
    if (oldViewRect == newViewRect) {
        return false;
    }
    const auto switchTiles = [&](const Rect2D& from, const Rect2D& other, bool active) {
        ForEachTileIn(from, [&](int32_t x, int32_t y) {
            if (!other.Contains(x, y) && IsValidBigTile(x + y * mCols)) {
                SetObjectActiveTop(parent, active, false, x, y);
            }
        });
    };
    switchTiles(oldViewRect, newViewRect, false);
    switchTiles(newViewRect, oldViewRect, true);
    return true;
}

// Adds the switch of one tile to the parent as a child action, and on a change of level also runs
// a second, instant action at once. The queued one is told through changeLODInCurrentFrame that
// this second one exists, so it leaves the instant object types out and none is handled twice.
void TileGridObjectLayerData2::SetObjectActiveTop(FrameAction& parent, bool active, bool changeLODInCurrentFrame,
                                                  int32_t x, int32_t y)
{
    const int32_t newLOD = mCurrentLOD;
    const int32_t oldLOD = mIsLODChanged ? mLastLOD : mCurrentLOD;
    const FrameActionType type = active ? FrameActionType::ShowFrontTile2 : FrameActionType::HideFrontTile2;
    parent.AddChildAction(Ptr<FrameAction>(FrameActionSetFrontTileVisibility2::Require(
        Ptr(this), oldLOD, newLOD, active, type, false, changeLODInCurrentFrame, x, y)));
    if (mIsLODChanged && changeLODInCurrentFrame) {
        // Big and special-area objects switch in this frame; the queued action brings the rest.
        const Ptr<FrameActionSetFrontTileVisibility2> instant =
            FrameActionSetFrontTileVisibility2::Require(Ptr(this), oldLOD, newLOD, active, type, true, true, x, y);
        // Do is repeated until it reports that it is finished, which completes the instant part
        // within this call instead of spreading it over frames.
        while (!instant->Do()) {
        }
        instant->OnDestroy();
    }
}

void TileGridObjectLayerData2::SetObjectActiveFromAction(FrameAction& parent, int32_t oldLOD, int32_t newLOD,
                                                         bool active, bool instant, bool hasInstantAction, int32_t x,
                                                         int32_t y)
{
    // Showing needs the tile's table at the new level. Hiding works from the live objects at the
    // old level, so it takes no table.
    if (active) {
        AddChildren(parent, newLOD, instant, hasInstantAction, x, y, GetBigTileData(x + y * mCols));
    } else {
        RemoveChildren(parent, oldLOD, instant, hasInstantAction, x, y);
    }
}

// Creates an object immediately by running the add action here without queueing it. The action is
// used once and given back through OnDestroy.
void TileGridObjectLayerData2::RunAddAction(int32_t objectIndex, int32_t tileX, int32_t tileY, int32_t id, int32_t lod)
{
    const Ptr<FrameActionAddTileObject2> action = FrameActionAddTileObject2::Require(
        Ptr(this), objectIndex, {tileX, tileY}, id, lod, mOnObjectScaleChangeCallback);
    action->Do();
    action->OnDestroy();
}

// Goes through the tile's objects at one level and creates those that are missing, allowed and due
// in this pass. With instantAction set, the instant types are created right here and the others
// are skipped. Without it, objects are queued on the parent: all types on a plain move, or just
// the non-instant ones when hasInstantAction says that the instant pass covers the rest.
void TileGridObjectLayerData2::AddChildren(FrameAction& parent, int32_t newLOD, bool instantAction,
                                           bool hasInstantAction, int32_t tileX, int32_t tileY,
                                           const ComplexGridBigTileData3* bigTileData)
{
    if (!bigTileData) {
        return;
    }
    const int32_t tileIndex = tileX + tileY * mCols;
    const int32_t count = bigTileData->GetLODObjectCount(newLOD);
    const int32_t quality = QualityControl::GetCurrentQuality();
    for (int32_t index = 0; index < count; ++index) {
        const int32_t id = GetObjectID(newLOD, bigTileData, tileIndex, index);
        // An object that is already live is left alone, so showing a tile again doesn't create a
        // second object with the same id.
        if (mActiveTileChildren.contains(id)) {
            continue;
        }
        const int32_t objectIndex =
            bigTileData->objectIndicesOfEachLOD[static_cast<size_t>(newLOD)][static_cast<size_t>(index)];
        // Objects taken out by RemoveRemovableObject stay out when their tile shows again. The
        // quality test keeps an object up to its limit: with maxVisibleQuality 1 it appears at
        // quality 0 and 1 but not at 2.
        if (IsObjectRemoved(GetTileObjectViewID(objectIndex)) ||
            GetTileObjectPrefabInfo(objectIndex).maxVisibleQuality < quality) {
            continue;
        }
        const bool instantType = MapCoreDef::IsInstantSwitchObjectType(GetTileObjectType(objectIndex));
        if (!instantAction) {
            if (!(hasInstantAction && instantType)) {
                mSortedActions.push_back(Ptr<FrameAction>(FrameActionAddTileObject2::Require(
                    Ptr(this), objectIndex, {tileX, tileY}, id, newLOD, mOnObjectScaleChangeCallback)));
            }
        } else if (instantType) {
            RunAddAction(objectIndex, tileX, tileY, id, newLOD);
        }
    }
    // The member serves as a scratch list and must be empty again before the next tile, otherwise
    // that tile would queue these actions a second time.
    parent.AddChildActions(mSortedActions);
    mSortedActions.clear();
    // Left to the pass that isn't instant, so a tile that gets both passes gets a single update
    // action. It is given the raw tile pointer, which belongs to mBigTileDatas3, so the tables
    // must outlive it. RemoveChildren finds it again by tile index and level.
    if (count > 0 && !instantAction && !dontUpdateTileBigObjectCulling(tileIndex) && mMap) {
        mMap->AddFrameAction(
            mUpdateActionQueueIndex,
            Ptr<FrameAction>(FrameActionUpdateTileObjects2::Require(Ptr(this), bigTileData, newLOD, tileX, tileY)),
            false);
    }
}

// The counterpart of AddChildren, with the same split between instant and queued types, but based
// on the live objects of the tile. A tile without live objects still gets its update action
// removed at the end.
void TileGridObjectLayerData2::RemoveChildren(FrameAction& parent, int32_t currentLOD, bool instant,
                                              bool hasInstantAction, int32_t tileX, int32_t tileY)
{
    const int32_t tileIndex = tileX + tileY * mCols;
    const auto found = mTileChildren.find(tileIndex);
    if (found != mTileChildren.end()) {
        // A removal takes objects out of this list only when it runs, later.
        const std::vector<Ptr<TileObjectData2>> children = found->second;
        for (const Ptr<TileObjectData2>& object : children) {
            // Objects marked as removed are passed over and stay alive though hidden;
            // AddRemovableObject shows or releases them later. Objects of another level are
            // skipped as well, so the new level survives the hiding of the old one.
            if (IsObjectRemoved(object->viewID()) || object->lod() != currentLOD) {
                continue;
            }
            const bool instantType = MapCoreDef::IsInstantSwitchObjectType(object->objectType());
            if (instant) {
                if (instantType) {
                    mInstantActions.push_back(
                        Ptr<FrameAction>(FrameActionRemoveTileObject2::Require(nullptr, Ptr(this), object)));
                }
            } else if (!(hasInstantAction && instantType)) {
                // The parent is passed to Require, in contrast to the null of the instant case,
                // whose actions are run below.
                FrameActionRemoveTileObject2::Require(&parent, Ptr(this), object);
            }
        }
    }
    // The list is taken out of the member before the first action runs, so the member is empty
    // again whatever those actions do.
    for (const Ptr<FrameAction>& action : std::exchange(mInstantActions, {})) {
        action->Do();
        action->OnDestroy();
    }
    if (!instant && mMap) {
        mMap->RemoveFrameAction(mUpdateActionQueueIndex,
                                FrameActionUpdateTileObjects2::MakeActionKey(tileIndex, currentLOD));
    }
}

// Called back by the cull manager when an object enters or leaves its view. If the object already
// has the wanted state nothing happens, so repeated reports cost nothing.
void TileGridObjectLayerData2::OnTileObjectVisibilityChange(int64_t /*id*/, const Ptr<Object>& tileObj, bool visible)
{
    const Ptr<TileObjectData2> object = tileObj.As<TileObjectData2>();
    if (!object || object->IsObjActive() == visible) {
        return;
    }
    const bool wasActive = object->IsObjActive();
    SetObjectActiveOnly(*object, visible, object->lod());
    if (mHasScaleObject && visible && !wasActive && object->objectType() == TileObjectType::ScaleDecorationObject) {
        // On becoming visible the object takes the layer's current factor times its own base: a
        // factor of 1.5 on a base of 2 gives 3.
        object->SetScale(objectScale() * object->baseScale());
    }
}

void TileGridObjectLayerData2::UpdateCulling()
{
    // The cull manager is set up by InitLayer, during loading, so it must not be asked before that
    // is done.
    if (inited()) {
        mTileObjectCullManager->UpdateViewport(UnrotatedMapViewport());
    }
}

// ---- Live objects

std::vector<Ptr<TileObjectData2>>& TileGridObjectLayerData2::TileChildren(int32_t tileIndex)
{
    std::vector<Ptr<TileObjectData2>>& children = mTileChildren[tileIndex];
    if (children.capacity() == 0) {
        children.reserve(10);
    }
    return children;
}

// Enters the object both in the list of its tile and in the lookup by id, which must stay in step:
// hiding a tile uses the first, and the check for live objects uses the second.
void TileGridObjectLayerData2::AddTileObject(const Ptr<TileObjectData2>& object)
{
    TileChildren(object->tileIndex()).push_back(object);
    mActiveTileChildren.emplace(object->id(), object);
    if (object->useCullManager()) {
        RegisterObjectToCullManager(*object);
    }
}

void TileGridObjectLayerData2::RemoveTileObject(const Ptr<TileObjectData2>& object)
{
    ForgetTileObject(object);
    if (object->useCullManager()) {
        mTileObjectCullManager->UnregisterCullObject(object->cullObjectID());
        // Clears the number so that the object no longer refers to a registration that is gone.
        object->SetCullObjectID(0);
    }
}

// Hands the object to the cull manager as half sizes and a centre: bounds starting at 10 with
// width 4 become a half width of 2 around 12. The callback holds a Ref and tests it before use, so
// it does nothing once the layer is gone. Set the object's active state before calling this,
// because it is passed on as the starting state.
void TileGridObjectLayerData2::RegisterObjectToCullManager(TileObjectData2& object)
{
    const Rect& b = object.worldBounds;
    const Ref<TileGridObjectLayerData2> self(this);
    // The manager starts from the state that the object already has, judged by the layer's own view.
    object.SetCullObjectID(mTileObjectCullManager->RegisterRectangleWithState(
        b.width / 2, b.height / 2, b.x + b.width / 2, b.y + b.height / 2,
        [self](int64_t id, const Ptr<Object>& tileObj, bool visible) {
            if (self) {
                self->OnTileObjectVisibilityChange(id, tileObj, visible);
            }
        },
        Ptr<Object>(Ptr<TileObjectData2>(&object)), object.IsObjActive()));
}

// ---- The object table

int32_t TileGridObjectLayerData2::GetTileObjectViewID(int32_t objectIndex) const
{
    return mAllTileObjectsViewID.at(static_cast<size_t>(objectIndex));
}

// Goes through two tables, from object to template index and from there to the template. Both
// steps use at(), so a bad index throws std::out_of_range instead of reading foreign memory.
const PrefabInitInfo2& TileGridObjectLayerData2::GetTileObjectPrefabInfo(int32_t objectIndex) const
{
    return mPrefabInfos.at(
        static_cast<size_t>(mAllTileObjectsPrefabInitInfoIndex.at(static_cast<size_t>(objectIndex))));
}

TileObjectType TileGridObjectLayerData2::GetTileObjectType(int32_t objectIndex) const
{
    return mAllTileObjectsType.at(static_cast<size_t>(objectIndex));
}

Vector3 TileGridObjectLayerData2::GetTileObjectPosition(int32_t objectIndex) const
{
    // Height comes from the template and not from the object, so objects that share a template
    // stand at the same y.
    return {mAllTileObjectsX.at(static_cast<size_t>(objectIndex)), GetTileObjectPrefabInfo(objectIndex).y,
            mAllTileObjectsZ.at(static_cast<size_t>(objectIndex))};
}

Vector3 TileGridObjectLayerData2::GetTileObjectScale(int32_t objectIndex) const
{
    return GetTileObjectPrefabInfo(objectIndex).scale;
}

Quaternion TileGridObjectLayerData2::GetTileObjectRotation(int32_t objectIndex) const
{
    return GetTileObjectPrefabInfo(objectIndex).rotation;
}

Rect TileGridObjectLayerData2::GetTileObjectLocalBoundsInPrefab(int32_t objectIndex, float offsetX, float offsetZ) const
{
    const PrefabInitInfo2& info = GetTileObjectPrefabInfo(objectIndex);
    const Vector3 position = GetTileObjectPosition(objectIndex);
    // Moves the template's bounds to the object and then makes them relative to the offset: an
    // object at x = 100 with boundsMinX -5 and offsetX 60 starts at 35. The size is taken as it
    // is.
    return {position.x + info.boundsMinX - offsetX, position.z + info.boundsMinZ - offsetZ, info.boundsWidth,
            info.boundsHeight};
}

// Gives an object of a tile and level its id, either by arithmetic or from a list drawn from the
// map the first time the tile is asked for. Later calls for a tile must return the same ids, since
// live objects and removable pieces are matched by them. 0 means that there is no such object; a
// negative level is treated as level 0.
int32_t TileGridObjectLayerData2::GetObjectID(int32_t lodLevel, const ComplexGridBigTileData3* tileData,
                                              int32_t tileIndex, int32_t index)
{
    const int32_t lod = std::max(lodLevel, 0);
    if (mCalculateObjectID) {
        // With 50 objects in level 0 and at most 80 per tile, index 4 at level 1 of tile 3 gives 4
        // + 50 + 240 + 1000000 = 1000294. Levels can't collide while the index stays below the
        // first number, nor tiles while index plus level offset stays below the second.
        return index + mGridObjectCountInLOD0 * lod + tileIndex * mMaxObjectCountInOneGrid + kCalculatedIDBase;
    }
    if (tileIndex < 0 || static_cast<size_t>(tileIndex) >= mTileObjectIDs.size()) {
        return 0;
    }
    std::vector<std::vector<int32_t>>& ids = mTileObjectIDs[static_cast<size_t>(tileIndex)];
    // Ids are drawn for all levels of the tile together, and the flag prevents a second draw,
    // which would change ids already in use. Without tile data or a map the flag stays unset, so a
    // later call can still draw them.
    if (!mTileObjectIDsMade[static_cast<size_t>(tileIndex)] && tileData && mMap) {
        mTileObjectIDsMade[static_cast<size_t>(tileIndex)] = true;
        ids.resize(static_cast<size_t>(tileData->lodCount()));
        for (int32_t l = 0; l < tileData->lodCount(); ++l) {
            std::vector<int32_t>& level = ids[static_cast<size_t>(l)];
            level.resize(static_cast<size_t>(tileData->GetLODObjectCount(l)));
            for (int32_t& id : level) {
                id = mMap->nextCustomObjectID();
            }
        }
    }
    if (static_cast<size_t>(lod) < ids.size() && index >= 0 &&
        static_cast<size_t>(index) < ids[static_cast<size_t>(lod)].size()) {
        return ids[static_cast<size_t>(lod)][static_cast<size_t>(index)];
    }
    return 0;
}

// Null stands for three cases alike: an index outside the grid, a tile without data, and a layer
// without tables. Callers must test for it.
const ComplexGridBigTileData3* TileGridObjectLayerData2::GetBigTileData(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= mBigTileDatas3.size()) {
        return nullptr;
    }
    return mBigTileDatas3[static_cast<size_t>(index)].get();
}

bool TileGridObjectLayerData2::dontUpdateTileBigObjectCulling(int32_t tileIndex) const
{
    return tileIndex >= 0 && static_cast<size_t>(tileIndex) < mDontUpdateTileBigObjectCulling.size() &&
           mDontUpdateTileBigObjectCulling[static_cast<size_t>(tileIndex)];
}

DecorationObjectHidingFilterMask TileGridObjectLayerData2::GetDecorationHidingFilterMask(int32_t prefabInfoIndex) const
{
    const auto found = mPrefabInfoIndexToObjectTypeMask.find(prefabInfoIndex);
    return found == mPrefabInfoIndexToObjectTypeMask.end() ? DecorationObjectHidingFilterMask::None : found->second;
}

// ---- Removable objects

const RemovableObjectData* TileGridObjectLayerData2::FindRemovableObject(Vector3 position) const
{
    // The match is exact to the bit, so the caller must pass the position as stored. A value that
    // went through further arithmetic may miss by its last digit.
    const auto found = mRemovableObjects.find(ExactPosition(position));
    return found == mRemovableObjects.end() ? nullptr : &found->second;
}

// Hides the object's pieces at every level and marks its view ids as removed. The marks keep
// AddChildren from creating the pieces and RemoveChildren from releasing those that are live, so
// the removal holds across moves and changes of level.
void TileGridObjectLayerData2::RemoveRemovableObject(Vector3 position)
{
    const RemovableObjectData* record = FindRemovableObject(position);
    if (!record) {
        D::Error("RemoveRemovableObject failed, object at position {0} not found!", position.ToString());
        return;
    }
    // The levels share view ids, so the first tells whether the object is removed already.
    if (record->lods.empty() || IsObjectRemoved(record->lods.front().viewID)) {
        return;
    }
    for (const RemovableLODObjectData& lod : record->lods) {
        for (const int32_t id : lod.tileObjectIDs) {
            HideObject(id);
        }
        mRemovedViewIDs.insert(lod.viewID);
    }
}

// Undoes RemoveRemovableObject: it clears the marks, releases hidden leftovers of other levels,
// and brings the pieces of the current level back. The place of an entry in lods counts as its
// level here, so entry 2 is compared with level 2.
void TileGridObjectLayerData2::AddRemovableObject(Vector3 position)
{
    const RemovableObjectData* record = FindRemovableObject(position);
    if (!record || record->lods.empty() || !IsObjectRemoved(record->lods.front().viewID)) {
        return;
    }
    for (size_t lod = 0; lod < record->lods.size(); ++lod) {
        mRemovedViewIDs.erase(record->lods[lod].viewID);
        if (static_cast<int32_t>(lod) != mCurrentLOD) {
            ReleaseLeftOvers(record->lods[lod]);
        }
    }
    if (mCurrentLOD < 0 || static_cast<size_t>(mCurrentLOD) >= record->lods.size()) {
        return;
    }
    const RemovableLODObjectData& current = record->lods[static_cast<size_t>(mCurrentLOD)];
    for (size_t i = 0; i < current.tileObjectIDs.size(); ++i) {
        const int32_t id = current.tileObjectIDs[i];
        // A piece that is still live is shown again. One that isn't, perhaps because the level
        // changed while it was removed, has to be created, as its tile may already be on display
        // and won't be shown anew.
        if (GetTileObject(id)) {
            ShowObject(id);
        } else if (i < current.pieces.size()) {
            CreateMissingObject(current.pieces[i], mCurrentLOD, id);
        }
    }
}

void TileGridObjectLayerData2::ReleaseLeftOvers(const RemovableLODObjectData& lod)
{
    // Hidden while removed, they outlived their tile or their level; the next show of both makes them anew.
    for (const int32_t id : lod.tileObjectIDs) {
        const Ptr<TileObjectData2> object = GetTileObject(id);
        if (object && !object->IsObjActive() && object->lod() != mCurrentLOD) {
            mPool->Release(object);
            RemoveTileObject(object);
        }
    }
}

void TileGridObjectLayerData2::CreateMissingObject(const RemovableObjectRecord::Piece& piece, int32_t lod, int32_t id)
{
    const ComplexGridBigTileData3* tile = GetBigTileData(piece.tileIndex);
    // Rejects pieces that the tile doesn't have at this level before the table is indexed below.
    // The test of mCols also protects the remainder and the division.
    if (!tile || piece.index < 0 || piece.index >= tile->GetLODObjectCount(lod) || mCols <= 0) {
        return;
    }
    const int32_t x = piece.tileIndex % mCols;
    const int32_t y = piece.tileIndex / mCols;
    // Only a tile that the last applied view shows has its objects; the others make theirs when they show.
    if (!GetViewRect(mLastViewport).Contains(x, y)) {
        return;
    }
    const int32_t objectIndex =
        tile->objectIndicesOfEachLOD[static_cast<size_t>(lod)][static_cast<size_t>(piece.index)];
    // The same quality rule as in AddChildren, so an object that the tile would leave out doesn't
    // come back this way.
    if (GetTileObjectPrefabInfo(objectIndex).maxVisibleQuality < QualityControl::GetCurrentQuality()) {
        return;
    }
    RunAddAction(objectIndex, x, y, id, lod);
}

// Makes a live object inactive but keeps it in the lists, so ShowObject can bring it back. It also
// leaves the cull manager, whose callback would otherwise switch it on again when it comes into
// view.
void TileGridObjectLayerData2::HideObject(int32_t id)
{
    const Ptr<TileObjectData2> object = GetTileObject(id);
    if (!object) {
        return;
    }
    SetObjectActiveOnly(*object, false, mCurrentLOD);
    if (object->useCullManager() && mTileObjectCullManager->IsCullObjectRegistered(object->cullObjectID())) {
        mTileObjectCullManager->UnregisterCullObject(object->cullObjectID());
        object->SetCullObjectID(0);
    }
}

void TileGridObjectLayerData2::ShowObject(int32_t id)
{
    const Ptr<TileObjectData2> object = GetTileObject(id);
    if (!object) {
        return;
    }
    const Rect view = UnrotatedMapViewport();
    const Rect& b = object->worldBounds;
    // Touching edges count as overlap: with a view from 0 to 100, an object starting at 100 is
    // shown and one starting at 101 is not.
    const bool overlaps =
        !(b.XMin() > view.XMax() || b.YMin() > view.YMax() || b.XMax() < view.XMin() || b.YMax() < view.YMin());
    if (overlaps) {
        SetObjectActiveOnly(*object, true, mCurrentLOD);
    }
    // Comes after the activation, because registering passes on the current state. An object
    // outside the view is registered as hidden, and the manager reports it once it comes in.
    if (object->useCullManager() && !mTileObjectCullManager->IsCullObjectRegistered(object->cullObjectID())) {
        RegisterObjectToCullManager(*object);
    }
}

int32_t TileGridObjectLayerData2::AddDynamicObject(const std::vector<std::string>& /*paths*/, Vector3 /*position*/)
{
    return 0;
}

bool TileGridObjectLayerData2::HasDynamicObject(int32_t /*id*/) const
{
    return false;
}

// ---- Special areas and materials

const SpecialArea* TileGridObjectLayerData2::GetSpecialAreaByViewID(int32_t viewID) const
{
    const auto found = mViewIDToSpecialArea.find(viewID);
    return found == mViewIDToSpecialArea.end() ? nullptr : found->second.get();
}

const SpecialArea* TileGridObjectLayerData2::GetSpecialArea(int32_t areaID) const
{
    const auto found = mSpecialAreas.find(areaID);
    return found == mSpecialAreas.end() ? nullptr : found->second.get();
}

void TileGridObjectLayerData2::HideSpecialAreaObject(int32_t areaID)
{
    const auto found = mSpecialAreas.find(areaID);
    if (found == mSpecialAreas.end()) {
        D::Error("Special Area {0} not found!", areaID);
        return;
    }
    // State 0 marks the area as hidden; ShowSpecialAreaObject acts on no other state. The area is
    // linked to its removable object by its centre alone, which must equal the stored position
    // exactly.
    found->second->state = 0;
    RemoveRemovableObject(found->second->center);
}

void TileGridObjectLayerData2::ShowSpecialAreaObject(int32_t areaID)
{
    const auto found = mSpecialAreas.find(areaID);
    if (found == mSpecialAreas.end()) {
        D::Error("Special Area {0} not found!", areaID);
        return;
    }
    if (found->second->state != 0) {
        return;
    }
    found->second->state = 1;
    AddRemovableObject(found->second->center);
}

// Goes from area to centre, from there to the removable record, and then to the level's view id.
// The answer is 0 if any link is missing, but just an unknown area is logged.
int32_t TileGridObjectLayerData2::GetSpecialObjectViewID(int32_t areaID, int32_t lod) const
{
    const SpecialArea* area = GetSpecialArea(areaID);
    if (!area) {
        D::Error("Special Area {0} not found!", areaID);
        return 0;
    }
    const RemovableObjectData* record = FindRemovableObject(area->center);
    if (!record || lod < 0 || static_cast<size_t>(lod) >= record->lods.size()) {
        return 0;
    }
    return record->lods[static_cast<size_t>(lod)].viewID;
}

void TileGridObjectLayerData2::ChangeObjectsMaterialInSpecialArea(int32_t areaID, int32_t state)
{
    const auto found = mSpecialAreas.find(areaID);
    if (found == mSpecialAreas.end()) {
        return;
    }
    SpecialArea& area = *found->second;
    area.state = state;
    ChangeObjectsMaterialInRange(area.minX(), area.minZ(), area.maxX(), area.maxZ(), state);
}

void TileGridObjectLayerData2::ChangeObjectsMaterialInRange(float minX, float minZ, float maxX, float maxZ,
                                                            int32_t mtlType)
{
    if (mtlType < 0) {
        return;
    }
    // Fills mTemporaryObjectViewIDs, which the loop below walks. The callback must therefore not
    // start another range query on this layer, as that would clear the list in mid-walk.
    GetObjectsDataInRange({(minX + maxX) * 0.5f, 0, (minZ + maxZ) * 0.5f}, maxX - minX, maxZ - minZ);
    if (mOnObjectMaterialChange) {
        for (const int32_t viewID : mTemporaryObjectViewIDs) {
            mOnObjectMaterialChange(viewID, mtlType);
        }
    }
    mTemporaryObjectViewIDs.clear();
}

// Collects the view ids of objects from the tables, whether they are live or not, at all levels.
// An object shown at three levels with its own view id in each adds three entries.
void TileGridObjectLayerData2::GetObjectsDataInRange(Vector3 center, float width, float height)
{
    const Rect rect(center.x - width * 0.5f, center.z - height * 0.5f, width, height);
    mTemporaryObjectViewIDs.clear();
    // The clamp is needed because tiles are addressed by x + y * mCols: with 10 columns, x = -1 in
    // row 1 would give 9, the last tile of row 0.
    const Rect2D tiles = ClampToGrid(GetViewRect(rect));
    const int32_t lods = lodCount();
    for (int32_t y = tiles.minY; y <= tiles.maxY; ++y) {
        for (int32_t x = tiles.minX; x <= tiles.maxX; ++x) {
            const ComplexGridBigTileData3* tile = GetBigTileData(x + y * mCols);
            if (!tile) {
                continue;
            }
            for (int32_t lod = 0; lod < std::min(lods, tile->lodCount()); ++lod) {
                for (const int32_t objectIndex : tile->objectIndicesOfEachLOD[static_cast<size_t>(lod)]) {
                    const int32_t viewID = GetTileObjectViewID(objectIndex);
                    const float px = mAllTileObjectsX[static_cast<size_t>(objectIndex)];
                    const float pz = mAllTileObjectsZ[static_cast<size_t>(objectIndex)];
                    // The lower edges belong to the range and the upper ones don't. With a centre
                    // of 50 and a width of 20, an object at 40 is taken and one at 60 is not, so
                    // adjoining ranges don't both report it.
                    if (!IsObjectRemoved(viewID) && px >= rect.XMin() && px < rect.XMax() && pz >= rect.YMin() &&
                        pz < rect.YMax()) {
                        mTemporaryObjectViewIDs.push_back(viewID);
                    }
                }
            }
        }
    }
}

// A special area takes precedence with its own state. If the area is hidden or there is none, the
// count kept by SetObjectState decides, reduced to 1 or 0. With the feature switched off the
// answer is 0 throughout.
int32_t TileGridObjectLayerData2::GetObjectState(int32_t viewID) const
{
    if (!mEnableObjectMaterialTypeChange) {
        return 0;
    }
    const SpecialArea* area = GetSpecialAreaByViewID(viewID);
    if (area && area->state != 0) {
        return area->state;
    }
    const auto found = mViewIDToDynamicSpecialAreaState.find(viewID);
    return found != mViewIDToDynamicSpecialAreaState.end() && found->second > 0 ? 1 : 0;
}

// Counts the requests for the special material per view id, so overlapping users don't cancel each
// other. Two calls with true and one with false leave a count of 1 and return 1; another false
// removes the entry and returns 0. A false without an entry stores nothing, so the count can't go
// below zero.
int32_t TileGridObjectLayerData2::SetObjectState(int32_t viewID, bool specialMaterial)
{
    const auto found = mViewIDToDynamicSpecialAreaState.find(viewID);
    if (found == mViewIDToDynamicSpecialAreaState.end()) {
        if (!specialMaterial) {
            return 0;
        }
        mViewIDToDynamicSpecialAreaState.emplace(viewID, 1);
        return 1;
    }
    const int32_t count = found->second + (specialMaterial ? 1 : -1);
    if (count == 0) {
        mViewIDToDynamicSpecialAreaState.erase(found);
        return 0;
    }
    found->second = count;
    return 1;
}

void TileGridObjectLayerData2::ChangeObjectsMaterial(const std::vector<DecorationObjectInfo>& objects,
                                                     bool specialMaterial)
{
    for (const DecorationObjectInfo& info : objects) {
        ChangeObjectMaterial(info, specialMaterial);
    }
}

void TileGridObjectLayerData2::ChangeObjectMaterial(const DecorationObjectInfo& object, bool specialMaterial)
{
    for (const int32_t viewID : object.objectIDsInEachLOD) {
        const int32_t type = SetObjectState(viewID, specialMaterial);
        // The callback receives the resulting state and not the request, so a false that leaves
        // other requests standing still reports 1.
        if (mOnObjectMaterialChange) {
            mOnObjectMaterialChange(viewID, type);
        }
    }
}

// Merges the tables into one entry per exact position, gathering the view ids of the objects found
// there. Objects missing at some level leave no gap: one present at levels 0 and 2 gets two ids,
// so an id's place in objectIDsInEachLOD needn't be its level.
void TileGridObjectLayerData2::GetAllDecorationObjectsInfo(std::vector<DecorationObjectInfo>& list) const
{
    if (mBigTileDatas3.empty()) {
        return;
    }
    std::unordered_map<ExactPosition, size_t, ExactPositionHash> found;
    const int32_t lods = lodCount();
    for (const std::unique_ptr<ComplexGridBigTileData3>& tile : mBigTileDatas3) {
        if (!tile) {
            continue;
        }
        for (int32_t lod = 0; lod < std::min(lods, tile->lodCount()); ++lod) {
            for (const int32_t objectIndex : tile->objectIndicesOfEachLOD[static_cast<size_t>(lod)]) {
                const Vector3 position = GetTileObjectPosition(objectIndex);
                // The map stores indices into the list, because pointers would dangle when
                // push_back reallocates it. Counting starts at the list's current size, so entries
                // already there are kept and aren't merged with new ones. Height is part of the
                // key, so templates with different y give separate entries.
                const auto [entry, added] = found.try_emplace(ExactPosition(position), list.size());
                if (added) {
                    list.push_back({{}, position});
                }
                list[entry->second].objectIDsInEachLOD.push_back(GetTileObjectViewID(objectIndex));
            }
        }
    }
}

} // namespace QEL::Map
