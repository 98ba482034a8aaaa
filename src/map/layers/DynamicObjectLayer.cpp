/*
 * Sorts run-time objects into square cells and shows models for those whose cells the view covers.
 * A viewport update works out which cells changed and flips the active flag of their objects. Each
 * real flip goes through a callback to the view, which takes a node from its pool or gives it
 * back. Load wires this up: data first, then the view, then the callback that joins them. The
 * detail level travels with each flip, because the pool files nodes by template and level.
 */
#include "map/layers/DynamicObjectLayer.h"

#include "base/math/Scalar.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "map/core/Map.h"
#include "map/core/MapView.h"
#include "map/data/LayerData.h"
#include "map/layers/MapLayerLODConfig.h"
#include "map/loading/OptimizedGameObjectPool.h"
#include "map/models/ModelLODGroup.h"
#include "map/templates/ModelTemplate.h"

#include <algorithm>
#include <cmath>

namespace QEL::Map {
namespace {

constexpr float kRegionSize = 60;
constexpr size_t kGridListCapacity = 2000;

} // namespace

// ---- DynamicObjectLayerData

DynamicObjectLayerData::DynamicObjectLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> lodConfig,
                                               const Ref<Map>& map, std::vector<int32_t> bindingIDs)
    : MapLayerData(header, std::move(lodConfig), map, std::move(bindingIDs))
{
    // Cells are stored row by row, at x + y * mCols. Negative counts are taken as zero, which
    // leaves a grid without cells.
    mRegions.resize(static_cast<size_t>(std::max(mRows, 0)) * static_cast<size_t>(std::max(mCols, 0)));
    mNextVisibleGrids.reserve(kGridListCapacity);
    mNextInvisibleGrids.reserve(kGridListCapacity);
}

// Only the pointers are dropped; the objects belong to whoever filed them.
void DynamicObjectLayerData::OnDestroy()
{
    mRegions.clear();
    mInvalidRegion.objects.clear();
}

// The cell follows from the position at the time of the call. Filing does not touch the active
// flag, which changes when the cell is next switched.
void DynamicObjectLayerData::AddObject(IDynamicObjectData& obj)
{
    const Vector2Int cell = FromWorldPositionToCoordinate(obj.GetPosition());
    if (cell.x < 0 || cell.x >= mCols || cell.y < 0 || cell.y >= mRows) {
        mInvalidRegion.objects.push_back(&obj);
        return;
    }
    mRegions[static_cast<size_t>(cell.x + cell.y * mCols)].objects.push_back(&obj);
}

// The result tells whether the detail level changed, not whether the view moved: a pure move
// updates the objects and still returns false.
bool DynamicObjectLayerData::UpdateViewport(const Rect& newViewport, float newZoom)
{
    bool lodChanged = false;
    if (!base::Approximately(newZoom, mLastZoom)) {
        mLastZoom = newZoom;
        lodChanged = SetZoom(newZoom);
    }
    // A new level is applied even where the view stayed, or objects would keep the old level's state.
    if (newViewport == mLastViewport && !lodChanged) {
        return lodChanged;
    }
    // The last viewport must still be the old one here, since the cells to switch off are worked
    // out from it.
    UpdateObjectActiveState(lodChanged, mLastViewport, newViewport);
    mLastViewport = newViewport;
    return lodChanged;
}

DynamicObjectLayerData::CellRange DynamicObjectLayerData::RangeOf(const Rect& rect) const
{
    // The rectangle's y is the world's z. Both ends of the range are inclusive and may lie outside
    // the grid, so the loops over it clamp.
    const Vector2Int min = FromWorldPositionToCoordinate({rect.XMin(), 0, rect.YMin()});
    const Vector2Int max = FromWorldPositionToCoordinate({rect.XMax(), 0, rect.YMax()});
    return {min.x, min.y, max.x, max.y};
}

// With 10 columns, going from x 0..3, y 0..1 to x 1..4, y 0..1 lists cells 0 and 10 as left
// behind; swapping the arguments lists 4 and 14 as entered.
void DynamicObjectLayerData::ListDifference(const CellRange& from, const CellRange& without,
                                            std::vector<int32_t>& cells) const
{
    for (int32_t y = std::max(from.y0, 0); y <= std::min(from.y1, mRows - 1); ++y) {
        for (int32_t x = std::max(from.x0, 0); x <= std::min(from.x1, mCols - 1); ++x) {
            if (!without.Contains(x, y)) {
                cells.push_back(x + y * mCols);
            }
        }
    }
}

void DynamicObjectLayerData::UpdateObjectActiveState(bool lodChanged, const Rect& oldViewport, const Rect& newViewport)
{
    const CellRange o = RangeOf(oldViewport);
    const CellRange n = RangeOf(newViewport);
    // Cells in both views take part in both passes, so that their nodes are swapped for ones of
    // the new level. The off pass must come first: an object that is already active would report
    // no change to the on pass, and would then be left off. It carries mLastLOD because HideObject
    // passes that level on to the pool.
    if (lodChanged) {
        const auto all = [this](const CellRange& r, bool active, int32_t lod) {
            for (int32_t y = std::max(r.y0, 0); y <= std::min(r.y1, mRows - 1); ++y) {
                for (int32_t x = std::max(r.x0, 0); x <= std::min(r.x1, mCols - 1); ++x) {
                    SetGridActive(x + y * mCols, active, lod);
                }
            }
        };
        all(o, false, mLastLOD);
        all(n, true, mCurrentLOD);
        return;
    }
    // At an unchanged level, cells in both views are left alone. Leaving cells are handled first,
    // so their nodes are released before entering cells ask for some. The lists are members so
    // that their storage is reused from one update to the next.
    ListDifference(o, n, mNextInvisibleGrids);
    ListDifference(n, o, mNextVisibleGrids);
    for (const int32_t cell : mNextInvisibleGrids) {
        SetGridActive(cell, false, mCurrentLOD);
    }
    for (const int32_t cell : mNextVisibleGrids) {
        SetGridActive(cell, true, mCurrentLOD);
    }
    mNextInvisibleGrids.clear();
    mNextVisibleGrids.clear();
}

void DynamicObjectLayerData::SetGridActive(int32_t gridIndex, bool active, int32_t lod)
{
    if (gridIndex < 0 || static_cast<size_t>(gridIndex) >= mRegions.size()) {
        return;
    }
    // A level that hides objects turns a request to switch on into one to switch off. A level
    // outside the configuration, or a missing configuration, hides nothing.
    bool hidden = false;
    if (mLODConfig && lod >= 0 && lod < mLODConfig->lodCount()) {
        hidden = mLODConfig->lodConfigs()[static_cast<size_t>(lod)].hideObject;
    }
    // A callback may file objects: the walk keeps to the ones that were there.
    const std::vector<IDynamicObjectData*> objects = mRegions[static_cast<size_t>(gridIndex)].objects;
    for (IDynamicObjectData* object : objects) {
        SetObjectActive(*object, active && !hidden, lod);
    }
}

// The flag is set even when there is no callback. The callback runs after it and only on a real
// change, so an object is not shown or hidden twice in a row by repeated calls.
void DynamicObjectLayerData::SetObjectActive(IDynamicObjectData& obj, bool active, int32_t lod)
{
    if (obj.SetObjActive(active) && mObjectActionStateChangeCallback) {
        mObjectActionStateChangeCallback(obj, lod);
    }
}

// ---- DynamicObjectLayerView

DynamicObjectLayerView::DynamicObjectLayerView(const Ptr<DynamicObjectLayerData>& layerData, bool asyncLoading)
    : MapLayerView(Ptr<MapLayerData>(layerData), asyncLoading)
{
    const Ref<Map>& map = layerData ? layerData->map() : Ref<Map>();
    const Ref<DynamicObjectLayerView> self(this);
    mObjectPool = std::make_unique<OptimizedGameObjectPool>(
        map,
        [self](int32_t modelTemplateID, int32_t lod) {
            return self ? self->OnCreateGameObject(modelTemplateID, lod) : Ref<Node>();
        },
        map && map->isEditorMode(), true, false);
}

DynamicObjectLayerView::~DynamicObjectLayerView() = default;

// Gives null without a map or a map view, and for an ID that does not name a model template. The
// level picks which of the template's prefabs is loaded.
Ref<Node> DynamicObjectLayerView::OnCreateGameObject(int32_t modelTemplateID, int32_t lod)
{
    const Ref<Map>& map = mLayerData ? mLayerData->map() : Ref<Map>();
    if (!map || !map->view()) {
        return nullptr;
    }
    const auto* modelTemplate = dynamic_cast<ModelTemplate*>(map->FindObject(modelTemplateID).Get());
    return modelTemplate ? map->view()->LoadGameObject(modelTemplate->GetLODPrefabPath(lod)) : nullptr;
}

// The direction is read from the object itself, so its flag must be set before this is called.
void DynamicObjectLayerView::OnObjectActiveStateChange(IDynamicObjectData& data, int32_t lod)
{
    if (data.IsObjActive()) {
        ShowObject(data, lod);
    } else {
        HideObject(data, lod);
    }
}

void DynamicObjectLayerView::ShowObject(IDynamicObjectData& data, int32_t lod)
{
    const Ref<Node> object = mObjectPool->Require(data.GetModelTemplateID(), lod, false);
    // The object stays active in the data without a node; a later HideObject finds no entry for it
    // and returns.
    if (!object) {
        return;
    }
    // Entries are keyed by entity ID, so objects shown together need distinct IDs.
    mViews[data.GetEntityID()] = object;
    object->SetActive(true);
    object->SetLocalPosition(data.GetPosition());
    object->SetLocalRotation(data.GetRotation());
    // A zero x scale counts as no scale given, and the node keeps the one it has.
    if (data.GetScale().x != 0) {
        object->SetLocalScale(data.GetScale());
    }
}

void DynamicObjectLayerView::HideObject(IDynamicObjectData& data, int32_t lod)
{
    const auto found = mViews.find(data.GetEntityID());
    if (found == mViews.end()) {
        return;
    }
    // Copied before the erase, which destroys the entry's own reference. Template and level must
    // be those the node was required with, or it would be released under another key.
    const Ref<Node> object = found->second;
    mViews.erase(found);
    mObjectPool->Release(data.GetModelTemplateID(), lod, object, false);
}

Ref<Node> DynamicObjectLayerView::GetView(int32_t id) const
{
    const auto found = mViews.find(id);
    return found == mViews.end() ? nullptr : found->second;
}

void DynamicObjectLayerView::OnDestroy()
{
    MapLayerView::OnDestroy();
    mObjectPool->OnDestroy();
    // Nodes still on show are in the map of views and are destroyed from there.
    for (const auto& [id, object] : mViews) {
        if (object) {
            Destroy(object);
        }
    }
    mViews.clear();
}

// ---- DynamicObjectLayer

void DynamicObjectLayer::RegisterType()
{
    Reflect<DynamicObjectLayer, MapLayerBase>("DynamicObjectLayer");
}

void DynamicObjectLayer::Load(const Ptr<config::MapLayerData>& layerData, const std::shared_ptr<MapSetting>& setting,
                              bool /*async*/)
{
    // A record of another kind leaves the layer without data or view, and it is not added to the
    // map.
    const auto* record = dynamic_cast<const config::MapObjectLayerData*>(layerData.Get());
    if (!record) {
        return;
    }
    // Rounded up so that a partial strip gets its own cells: a width of 130 gives 3 columns, which
    // cover 180.
    const auto rows = static_cast<int32_t>(std::ceil(record->height / kRegionSize));
    const auto cols = static_cast<int32_t>(std::ceil(record->width / kRegionSize));
    const MapLayerDataHeader header(record->id(), record->name, rows, cols, kRegionSize, kRegionSize,
                                    config::GridType::Rectangle, LayerOrigin(*record, setting), record->yRotation);
    CreateLODGroupManager(*record);
    mLayerData =
        New<DynamicObjectLayerData>(header, MapLayerLODConfig::Create(mMap, record->config), mMap, record->bindingIDs);
    mLayerView = New<DynamicObjectLayerView>(mLayerData, true);
    mLayerView->SetActive(record->active);
    mActiveState = record->active;
    const Ref<DynamicObjectLayerView> view(mLayerView.Get());
    mLayerData->SetObjectActiveStateChangeCallback([view](IDynamicObjectData& object, int32_t lod) {
        if (view) {
            view->OnObjectActiveStateChange(object, lod);
        }
    });
    // The layer joins the map only after data, view and callback are in place, and before the map
    // is told that it has loaded.
    mMap->AddMapLayer(Ptr<MapLayerBase>(this));
    mMap->OnMapLayerLoaded(Ptr<MapLayerBase>(this));
}

} // namespace QEL::Map
