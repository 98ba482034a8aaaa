/*
 * Keeps a layer's grid, rotation and detail level. Position and size queries go to the converter
 * chosen by grid type, and answer zero if that type has none. Rotation is separate: the
 * conversions work on the unrotated grid, so callers with a rotated layer apply `ToUnrotatedSpace`
 * or `ToRotatedSpace` themselves.
 */
#include "map/layers/MapLayerData.h"

#include "map/core/Map.h"
#include "map/layers/MapLayerLODConfig.h"

namespace QEL::Map {

MapLayerData::MapLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> lodConfig, const Ref<Map>& map,
                           std::vector<int32_t> bindingIDs)
    : BaseObject(header.layerID, map, kAddToObjectList),
      mName(header.name),
      mRows(header.rows),
      mCols(header.cols),
      mTileWidth(header.tileWidth),
      mTileHeight(header.tileHeight),
      mGridType(header.gridType),
      mLayerOrigin(header.origin),
      mLODConfig(std::move(lodConfig)),
      mBindingIDs(std::move(bindingIDs))
{
    // Guarantees at least one binding ID.
    if (mBindingIDs.empty()) {
        mBindingIDs.push_back(0);
    }
    SetYRotation(header.yRotation);
    mConverter = GetMapLayerCoordinateConverter(mGridType);
    if (mConverter) {
        // The hexagonal converter reads the tile sizes during this call, so they must be set by
        // now.
        mConverter->SetLayerData(this);
    }
}

MapLayerData::~MapLayerData() = default;

void MapLayerData::SetYRotation(float angle)
{
    mYRotation = angle;
    mRotation = Quaternion::Euler(0, angle, 0);
    mInverseRotation = Quaternion::Euler(0, -angle, 0);
}

bool MapLayerData::SetZoom(float zoom)
{
    if (!mLODConfig) {
        return false;
    }
    // The choice depends on the current level as well as the zoom.
    const int32_t newLOD = mLODConfig->GetLODLevel(mCurrentLOD, zoom);
    if (newLOD == mCurrentLOD) {
        return false;
    }
    // Both levels are stored before the map is told, so whoever reacts to the call already reads
    // the new state.
    mLastLOD = mCurrentLOD;
    mCurrentLOD = newLOD;
    if (mMap) {
        mMap->OnMapLayerLODChanged(mName, newLOD);
    }
    return true;
}

Vector2Int MapLayerData::FromWorldPositionToCoordinate(Vector3 position) const
{
    return mConverter ? mConverter->FromWorldPositionToCoordinate(position) : Vector2Int{};
}

Vector3 MapLayerData::FromCoordinateToWorldPosition(int32_t x, int32_t y) const
{
    return mConverter ? mConverter->FromCoordinateToWorldPosition(x, y) : Vector3{};
}

Vector3 MapLayerData::FromCoordinateToWorldPositionCenter(int32_t x, int32_t y) const
{
    return mConverter ? mConverter->FromCoordinateToWorldPositionCenter(x, y) : Vector3{};
}

float MapLayerData::GetLayerWidthInMeter(int32_t width) const
{
    return mConverter ? mConverter->GetLayerWidthInMeter(width) : 0;
}

float MapLayerData::GetLayerHeightInMeter(int32_t height) const
{
    return mConverter ? mConverter->GetLayerHeightInMeter(height) : 0;
}

Vector3 MapLayerData::center() const
{
    const float width = GetLayerWidthInMeter(0);
    const float height = GetLayerHeightInMeter(0);
    // The middle of the unrotated grid: origin 10 and width 100 give (10 + 100 + 10) / 2 = 60.
    // Height is left at 0, as the rotations use x and z alone.
    return {(mLayerOrigin.x + width + mLayerOrigin.x) * 0.5f, 0, (mLayerOrigin.z + height + mLayerOrigin.z) * 0.5f};
}

Vector3 MapLayerData::ToRotatedSpace(Vector3 position) const
{
    if (mYRotation == 0) {
        return position;
    }
    const Vector3 c = center();
    // Turns about the grid's centre, not the world origin. The axis is vertical, so y needs no
    // shift.
    const Vector3 v = mRotation * Vector3(position.x - c.x, position.y, position.z - c.z);
    return {c.x + v.x, v.y, c.z + v.z};
}

Vector3 MapLayerData::ToUnrotatedSpace(Vector3 position) const
{
    if (mYRotation == 0) {
        return position;
    }
    const Vector3 c = center();
    // Same centre with the opposite angle, which undoes `ToRotatedSpace` up to float rounding.
    const Vector3 v = mInverseRotation * Vector3(position.x - c.x, position.y, position.z - c.z);
    return {c.x + v.x, v.y, c.z + v.z};
}

int32_t MapLayerData::GetLODFromCameraHeight(float cameraHeight) const
{
    if (!mLODConfig || !mMap) {
        return 0;
    }
    // A pure query: unlike `SetZoom`, it ignores the current level and leaves it unchanged.
    return mLODConfig->GetLODFromZoom(mMap->CalculateCameraZoom(cameraHeight));
}

int32_t MapLayerData::lodCount() const
{
    // A layer without a configuration counts as having one level, matching the level 0 given
    // above.
    return mLODConfig ? mLODConfig->lodCount() : 1;
}

} // namespace QEL::Map
