// How the front layer follows the view and the detail level: which tiles enter and leave, and in which order their
// objects are made and released by frame actions.

#include "base/math/Scalar.h"
#include "map/core/Map.h"
#include "map/geometry/RotateRect.h"
#include "map/layers/FrontLayerFrameActions.h"
#include "map/layers/TileGridObjectLayerData.h"
#include "map/utils/QualityControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QEL::Map {
namespace {

// Converts toward zero, so -0.5 and 0.5 both give 0. Casting NaN or a value outside the integer
// range is undefined in C++, so those yield the smallest integer instead.
int32_t Truncate(float value)
{
    // Written as a negated "less than" so that NaN, for which every such comparison is false,
    // takes this branch too.
    if (!(std::fabs(value) < 2147483648.0f)) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

// Both far edges belong to the rectangle, in keeping with `GetViewRect`: tiles 3 to 5 make a width
// of 2 but cover three columns.
bool InRect(const RectInt& rect, int32_t x, int32_t y)
{
    return x >= rect.XMin() && x <= rect.XMax() && y >= rect.YMin() && y <= rect.YMax();
}

// Types that change over within the frame when the detail level changes, instead of waiting for
// queued actions. `AddChildren` and `RemoveChildren` must both use this test, or an object could
// be handled by both passes or by neither.
bool IsInstantSwitch(TileObjectType type)
{
    return type == TileObjectType::BigObject || type == TileObjectType::SpecialArea;
}

} // namespace

// Queues the change of view instead of making it. `mLastViewport` and `mLastCameraZoom` move only
// once the action has run, so an action that replaces a pending one still starts from the view
// last applied, and no tile between the two is missed.
bool TileGridObjectLayerData::UpdateViewport(const Rect& newViewport, float newZoom)
{
    FinishLoading();
    if (!inited() || !mMap || mActionQueueIndex < 0) {
        return false;
    }
    // Dropped before the comparison below: if the view returns to the one last applied, the
    // pending change is cancelled and no new one is queued.
    mMap->RemoveFrameActionsOfType(mActionQueueIndex, FrameActionType::UpdateFrontLayerViewport);
    // Counts up by one per call and stays at 10000 once there.
    mActionTimeStamp = std::min(mActionTimeStamp + 1, 10000);
    if (!base::Approximately(newZoom, mLastCameraZoom) || newViewport != mLastViewport) {
        mMap->AddFrameAction(mActionQueueIndex,
                             Ptr<FrameAction>(FrameActionUpdateFrontLayerViewport::Require(
                                 *this, mActionTimeStamp, mLastViewport, mLastCameraZoom, newViewport, newZoom)),
                             false);
    }
    return false;
}

template <class Visit>
void TileGridObjectLayerData::ForEachTile(const RectInt& rect, Visit visit) const
{
    // Clamped to the grid first: a view far outside it visits nothing, however large.
    const int32_t y0 = std::max(rect.YMin(), 0);
    const int32_t y1 = std::min(rect.YMax(), mRows - 1);
    const int32_t x0 = std::max(rect.XMin(), 0);
    const int32_t x1 = std::min(rect.XMax(), mCols - 1);
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            // Empty tiles are passed over, so visitors can take a reference.
            if (const IOptimizedTileData* tile = GetBigTileData(x, y)) {
                visit(*tile, x, y);
            }
        }
    }
}

// Gives the range of tiles under a view, not yet clamped to the grid; `ForEachTile` does that.
RectInt TileGridObjectLayerData::GetViewRect(const Rect& viewport) const
{
    const Rect view = RotateRect::ToUnrotatedSpace(viewport, *this);
    // With an origin of 100 and tiles 10 wide, a view edge at 137 gives (137 - 100) / 10 = 3.7,
    // thus column 3.
    const int32_t xMin = Truncate((view.XMin() - mLayerOrigin.x) / mTileWidth);
    const int32_t yMin = Truncate((view.YMin() - mLayerOrigin.z) / mTileHeight);
    const int32_t xMax = Truncate((view.XMax() - mLayerOrigin.x) / mTileWidth);
    const int32_t yMax = Truncate((view.YMax() - mLayerOrigin.z) / mTileHeight);
    // Subtracted in 64 bits, since `Truncate` may have returned the smallest integer, and taking
    // that from a positive edge would overflow 32 bits.
    return {xMin, yMin, static_cast<int32_t>(static_cast<int64_t>(xMax) - xMin),
            static_cast<int32_t>(static_cast<int64_t>(yMax) - yMin)};
}

// On a change of LOD, queues the hiding of the old view's tiles before the showing of the new
// view's, tiles common to both included, as their objects differ between levels. The result tells
// `UpdateViewportFromAction` whether the tiles are already dealt with.
bool TileGridObjectLayerData::SetZoomFromAction(FrameAction& parent, float /*oldZoom*/, const Rect& oldViewport,
                                                float newZoom, const Rect& newViewport)
{
    const bool lodChanged = MapLayerData::SetZoom(newZoom);
    if (lodChanged) {
        ForEachTile(GetViewRect(oldViewport), [&](const IOptimizedTileData& tile, int32_t x, int32_t y) {
            // Raised only around this call: `SetObjectActiveTop` reads it to take the old level
            // from `mLastLOD` and to add the instant pass.
            mIsLODChanged = true;
            SetObjectActiveTop(parent, tile, false, true, x, y);
            mIsLODChanged = false;
        });
        ForEachTile(GetViewRect(newViewport), [&](const IOptimizedTileData& tile, int32_t x, int32_t y) {
            mIsLODChanged = true;
            SetObjectActiveTop(parent, tile, true, true, x, y);
            mIsLODChanged = false;
        });
    }
    // Stored even when the level stays the same, so that `UpdateViewport` does not queue the same
    // zoom again.
    mLastCameraZoom = newZoom;
    return lodChanged;
}

void TileGridObjectLayerData::UpdateViewportFromAction(FrameAction& parent, bool lodChanged, const Rect& oldViewport,
                                                       const Rect& newViewport)
{
    // After a change of LOD, `SetZoomFromAction` has walked both views in full; comparing them
    // here would queue tiles twice.
    if (!lodChanged) {
        UpdateViewRect(parent, GetViewRect(oldViewport), GetViewRect(newViewport));
    }
    mLastViewport = newViewport;
}

// Touches only the difference of the two ranges. Going from columns 0-3 to 2-5 hides 0 and 1,
// shows 4 and 5, and leaves 2 and 3 alone. Returns true when the ranges differ, even if no tile in
// them holds data.
bool TileGridObjectLayerData::UpdateViewRect(FrameAction& parent, const RectInt& oldViewRect,
                                             const RectInt& newViewRect)
{
    if (oldViewRect == newViewRect) {
        return false;
    }
    ForEachTile(oldViewRect, [&](const IOptimizedTileData& tile, int32_t x, int32_t y) {
        if (!InRect(newViewRect, x, y)) {
            SetObjectActiveTop(parent, tile, false, false, x, y);
        }
    });
    ForEachTile(newViewRect, [&](const IOptimizedTileData& tile, int32_t x, int32_t y) {
        if (!InRect(oldViewRect, x, y)) {
            SetObjectActiveTop(parent, tile, true, false, x, y);
        }
    });
    return true;
}

void TileGridObjectLayerData::SetObjectActiveTop(FrameAction& parent, const IOptimizedTileData& /*tileData*/,
                                                 bool active, bool changeLODInCurrentFrame, int32_t x, int32_t y)
{
    const int32_t newLOD = mCurrentLOD;
    const int32_t oldLOD = mIsLODChanged ? mLastLOD : mCurrentLOD;
    const FrameActionType type = active ? FrameActionType::ShowFrontTile : FrameActionType::HideFrontTile;
    // This child is the queued pass. Its last flag tells it that an instant pass handles the big
    // objects, so it leaves them out.
    parent.AddChildAction(Ptr<FrameAction>(FrameActionSetFrontTileVisibility::Require(
        *this, oldLOD, newLOD, active, type, false, changeLODInCurrentFrame, x, y)));
    if (mIsLODChanged && changeLODInCurrentFrame) {
        // Big objects switch within the frame; the others follow through the queued child.
        const Ptr<FrameActionSetFrontTileVisibility> instant =
            FrameActionSetFrontTileVisibility::Require(*this, oldLOD, mCurrentLOD, active, type, true, true, x, y);
        // Repeated until the action reports that it is done. It belongs to no parent, so it is
        // also ended by hand below.
        while (!FrameActionManager::DoAction(*instant)) {
        }
        instant->OnDestroy();
    }
}

// Showing works with the new level and hiding with the old one, so a switch removes what was there
// and not what is arriving.
void TileGridObjectLayerData::SetObjectActiveFromAction(FrameAction& parent, int32_t oldLOD, int32_t newLOD,
                                                        bool active, bool instant, bool hasInstantAction, int32_t x,
                                                        int32_t y)
{
    if (active) {
        AddChildren(parent, newLOD, instant, hasInstantAction, x, y);
    } else {
        RemoveChildren(parent, oldLOD, instant, hasInstantAction, x, y);
    }
}

void TileGridObjectLayerData::AddChildren(FrameAction& parent, int32_t newLOD, bool instantAction,
                                          bool hasInstantAction, int32_t x, int32_t y)
{
    const IOptimizedTileData* tile = GetBigTileData(x, y);
    // A tile may have fewer levels than the layer; at a level it lacks, it shows nothing.
    if (!tile || newLOD < 0 || newLOD >= tile->lodCount()) {
        return;
    }
    const int32_t count = tile->GetChildObjectCount(newLOD);
    const Vector3 corner = FromCoordinateToWorldPosition(x, y);
    const int32_t quality = QualityControl::GetCurrentQuality();
    const int32_t tileIndex = x + y * mCols;
    for (int32_t index = 0; index < count; ++index) {
        const int32_t id = GetObjectID(newLOD, *tile, tileIndex, index);
        // An object that is already active is not made again, so showing a tile twice does no harm
        // to it.
        if (mActiveTileChildren.contains(id)) {
            continue;
        }
        int32_t objectIndex = -1;
        const IRuntimeChildPrefabTransform& transform = tile->GetChildObject(newLOD, index, objectIndex);
        const PrefabInitInfo1& info = mPrefabInfos.at(transform.GetPrefabInitInfoIndex(objectIndex));
        // A template limited to quality 1 is left out when the current quality is 2.
        if (info.maxVisibleQuality < quality) {
            continue;
        }
        const bool instantType = IsInstantSwitch(transform.GetObjectType(objectIndex));
        // The queued pass takes every type, except the instant ones when an instant pass
        // accompanies it. The instant pass takes only those, and runs them on the spot.
        if (!instantAction) {
            if (!(hasInstantAction && instantType)) {
                mSortedActions.push_back(Ptr<FrameAction>(
                    FrameActionAddTileObject::Require(*this, corner, transform, info.prefabPath, id, index, newLOD,
                                                      objectIndex, mOnObjectScaleChangeCallback)));
            }
        } else if (instantType) {
            const Ptr<FrameActionAddTileObject> add =
                FrameActionAddTileObject::Require(*this, corner, transform, info.prefabPath, id, index, newLOD,
                                                  objectIndex, mOnObjectScaleChangeCallback);
            FrameActionManager::DoAction(*add);
            add->OnDestroy();
        }
    }
    parent.AddChildActions(mSortedActions);
    // The list is a member reused from tile to tile; left filled, it would hand these actions to
    // the next tile's parent as well.
    mSortedActions.clear();
    // Left to the queued pass, so that a switch with both passes asks for the tile's updates once.
    // Tiles flagged in the file get none.
    if (count > 0 && !instantAction && !mDontUpdateTileBigObjectCulling.at(static_cast<size_t>(tileIndex)) && mMap) {
        mMap->AddFrameAction(mUpdateActionQueueIndex,
                             Ptr<FrameAction>(FrameActionUpdateTileObjects::Require(*this, *tile, newLOD, x, y)),
                             false);
    }
}

void TileGridObjectLayerData::RemoveChildren(FrameAction& parent, int32_t currentLOD, bool instant,
                                             bool hasInstantAction, int32_t x, int32_t y)
{
    const int32_t tileIndex = x + y * mCols;
    const auto list = mTileChildren.find(tileIndex);
    if (list != mTileChildren.end()) {
        // A copy: the instant removals below change the list.
        const std::vector<Ptr<TileObjectData>> objects = list->second;
        for (const Ptr<TileObjectData>& object : objects) {
            // The list may hold objects of several levels at once during a switch; the others
            // stay.
            if (object->lod() != currentLOD) {
                continue;
            }
            const bool instantType = IsInstantSwitch(object->objectType());
            if (instant) {
                if (instantType) {
                    mInstantActions.push_back(
                        Ptr<FrameAction>(FrameActionRemoveTileObject::Require(nullptr, *this, object)));
                }
            } else if (!(hasInstantAction && instantType)) {
                FrameActionRemoveTileObject::Require(&parent, *this, object);
            }
        }
    }
    // The member is emptied before any action runs, so a removal that leads back here starts with
    // an empty list.
    const std::vector<Ptr<FrameAction>> instantActions = std::exchange(mInstantActions, {});
    for (const Ptr<FrameAction>& action : instantActions) {
        FrameActionManager::DoAction(*action);
        action->OnDestroy();
    }
    if (!instant && mMap) {
        // The key is built from the same tile index and level that `AddChildren` queued the update
        // for, so a hidden tile is not updated further.
        mMap->RemoveFrameAction(mUpdateActionQueueIndex,
                                FrameActionUpdateTileObjects::MakeActionKey(tileIndex, currentLOD));
    }
}

void TileGridObjectLayerData::OnTileObjectVisibilityChange(int64_t /*id*/, const Ptr<Object>& tileObj, bool visible)
{
    auto* object = dynamic_cast<TileObjectData*>(tileObj.Get());
    // Ignores objects of other kinds, and reports that change nothing.
    if (!object || object->IsObjActive() == visible) {
        return;
    }
    SetObjectActiveOnly(*object, visible);
    if (visible && object->objectType() == TileObjectType::ScaleDecorationObject) {
        // Brings the object up to the present layer scale as it appears: a layer scale of 1.5 and
        // a base scale of 2 give 3.
        object->SetUniformScale(objectScale() * object->baseScale());
    }
}

void TileGridObjectLayerData::UpdateCulling(const Rect& viewport)
{
    if (inited()) {
        mTileObjectCullManager->UpdateViewport(viewport);
    }
}

} // namespace QEL::Map
