/*
 * Converts between world positions and big tiles and keeps the live objects filed in two maps, by
 * tile and by id. Switching an object goes through `SetObjectActiveFromAction`, which calls the
 * view's callback when the state really changes. `ForgetTileObject` takes an object out of both
 * maps, while `GetTileObject` reads the one by id.
 */
#include "map/layers/DecorationGridLayerData.h"

#include "map/core/Map.h"
#include "map/data/MapDataBinding.h"
#include "map/layers/DecorationGrid.h"

namespace QEL::Map {

DecorationGridLayerData::DecorationGridLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> lodConfig,
                                                 const Ref<Map>& map, std::vector<int32_t> bindingIDs,
                                                 const Rect& realLayerBounds, std::shared_ptr<const MapStreams> streams)
    : MapLayerData(header, std::move(lodConfig), map, std::move(bindingIDs)),
      mRealLayerBounds(realLayerBounds),
      mStreams(std::move(streams))
{
    // Buckets for this many entries are made up front, so neither map rehashes until it grows past
    // them.
    mTileChildren.reserve(3000);
    mActiveTileChildren.reserve(2000);
}

std::string DecorationGridLayerData::ActiveBindingPathName(const Ref<Map>& map)
{
    const Ptr<MapDataBinding> binding = map ? map->GetActiveBinding() : nullptr;
    return binding ? binding->pathName() : std::string();
}

Vector2Int DecorationGridLayerData::FromWorldPositionToCoordinate(Vector3 position) const
{
    // Rounding down keeps positions left of the bounds out of column 0: with the origin at 0,
    // bounds from -100 and tiles 50 wide, x = -101 gives -0.02 and so column -1. The result is not
    // clamped to the grid.
    return {DecorationGrid::FloorToCell((position.x - mLayerOrigin.x - mRealLayerBounds.x) / mTileWidth),
            DecorationGrid::FloorToCell((position.z - mLayerOrigin.z - mRealLayerBounds.y) / mTileHeight)};
}

Vector3 DecorationGridLayerData::FromCoordinateToWorldPosition(int32_t x, int32_t y) const
{
    return {mTileWidth * static_cast<float>(x) + mLayerOrigin.x + mRealLayerBounds.x, 0,
            mTileHeight * static_cast<float>(y) + mLayerOrigin.z + mRealLayerBounds.y};
}

Vector3 DecorationGridLayerData::FromCoordinateToWorldPositionCenter(int32_t x, int32_t y) const
{
    return {(static_cast<float>(x) + 0.5f) * mTileWidth + mLayerOrigin.x + mRealLayerBounds.x, 0,
            (static_cast<float>(y) + 0.5f) * mTileHeight + mLayerOrigin.z + mRealLayerBounds.y};
}

bool DecorationGridLayerData::SetZoom(float zoom)
{
    // Without a map, or with its levels switched off, the base class is not asked and the answer
    // is false.
    return mMap && mMap->enableLOD && MapLayerData::SetZoom(zoom);
}

Rect2D DecorationGridLayerData::ClampToGrid(const Rect2D& rect) const
{
    // A rectangle wholly outside comes back with its maximum below its minimum, so the loops of
    // `ForEachTileIn` do not run.
    return DecorationGrid::ClampToGrid(rect, mCols, mRows);
}

void DecorationGridLayerData::SetObjectActiveOnly(TileObjectData2& object, bool active, int32_t lod)
{
    SetObjectActiveFromAction(object, active, lod);
}

bool DecorationGridLayerData::SetObjectActiveFromAction(TileObjectData2& object, bool active, int32_t /*lod*/)
{
    if (!object.SetObjActive(active)) {
        return false;
    }
    if (mOnActiveStateChangeCallback) {
        mOnActiveStateChangeCallback(object);
    }
    return true;
}

Ptr<TileObjectData2> DecorationGridLayerData::GetTileObject(int32_t id) const
{
    const auto found = mActiveTileChildren.find(id);
    return found == mActiveTileChildren.end() ? nullptr : found->second;
}

void DecorationGridLayerData::ForgetTileObject(const Ptr<TileObjectData2>& object)
{
    // The list is found by the object's present tile index, so that must still be the one it was
    // filed under.
    const auto found = mTileChildren.find(object->tileIndex());
    if (found != mTileChildren.end()) {
        std::erase(found->second, object);
        if (found->second.empty()) {
            mTileChildren.erase(found);
        }
    }
    const auto live = mActiveTileChildren.find(object->id());
    // Another object may be filed under the same id by now; comparing the pointers leaves that one
    // in place.
    if (live != mActiveTileChildren.end() && live->second == object) {
        mActiveTileChildren.erase(live);
    }
}

} // namespace QEL::Map
