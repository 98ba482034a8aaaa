#pragma once

#include "base/math/Quaternion.h"
#include "base/math/Rect.h"
#include "base/math/Vector2Int.h"
#include "base/math/Vector3.h"
#include "map/data/MapDataEnums.h"
#include "map/layers/MapLayerCoordinateConverter.h"
#include "map/objects/BaseObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QEL::Map {

class MapLayerLODConfig;

/// The grid of a layer, as its record gives it, on its way into the layer's data.
struct MapLayerDataHeader
{
    MapLayerDataHeader() = default;
    MapLayerDataHeader(int32_t id, std::string name, int32_t rows, int32_t cols, float tileWidth, float tileHeight,
                       config::GridType gridType, Vector3 origin, float yRotation)
        : layerID(id),
          name(std::move(name)),
          rows(rows),
          cols(cols),
          tileWidth(tileWidth),
          tileHeight(tileHeight),
          origin(origin),
          gridType(gridType),
          yRotation(yRotation)
    {}

    int32_t layerID = 0;
    std::string name;
    int32_t rows = 0;
    int32_t cols = 0;
    float tileWidth = 0;
    float tileHeight = 0;
    Vector3 origin;
    config::GridType gridType = config::GridType::Rectangle;
    /// Degrees about the vertical axis.
    float yRotation = 0;
};

/// The data half of a layer: its grid of tiles laid out from its origin along x (columns) and z (rows), turned about
/// its centre by `yRotation`, its detail levels and the level it is at. It is a map object under the layer's id, so
/// the map destroys it in its next update. The loading thread may build it; afterwards the main thread owns it.
class MapLayerData : public BaseObject, public IMapLayerGrid
{
public:
    /// No binding ids stand for the binding 0.
    MapLayerData(const MapLayerDataHeader& header, Ptr<MapLayerLODConfig> lodConfig, const Ref<Map>& map,
                 std::vector<int32_t> bindingIDs);
    ~MapLayerData() override;

    virtual bool UpdateViewport(const Rect& newViewport, float newZoom) = 0;
    virtual void PostLoad() {}
    /// Moves to the detail level of the zoom; true when the level changed, which the map then hears of.
    virtual bool SetZoom(float zoom);
    virtual Vector2Int FromWorldPositionToCoordinate(Vector3 position) const;
    virtual Vector3 FromCoordinateToWorldPosition(int32_t x, int32_t y) const;
    virtual Vector3 FromCoordinateToWorldPositionCenter(int32_t x, int32_t y) const;

    float GetLayerWidthInMeter(int32_t width) const;
    float GetLayerHeightInMeter(int32_t height) const;
    /// The middle of the grid, on the ground.
    Vector3 center() const;
    /// From the layer's own space to where it is drawn; unchanged without rotation.
    Vector3 ToRotatedSpace(Vector3 position) const;
    /// From where it is drawn back to the layer's own space.
    Vector3 ToUnrotatedSpace(Vector3 position) const;
    int32_t GetLODFromCameraHeight(float cameraHeight) const;
    /// 1 without detail levels.
    int32_t lodCount() const;

    const std::string& name() const { return mName; }
    float tileWidth() const override { return mTileWidth; }
    float tileHeight() const override { return mTileHeight; }
    int32_t horizontalTileCount() const override { return mCols; }
    int32_t verticalTileCount() const override { return mRows; }
    Vector3 layerOffset() const override { return mLayerOrigin; }
    config::GridType gridType() const { return mGridType; }
    float yRotation() const { return mYRotation; }
    void SetYRotation(float angle);
    Quaternion rotation() const { return mRotation; }
    const Ptr<MapLayerLODConfig>& lodConfig() const { return mLODConfig; }
    void SetLodConfig(Ptr<MapLayerLODConfig> config) { mLODConfig = std::move(config); }
    int32_t currentLOD() const { return mCurrentLOD; }
    int32_t lastLOD() const { return mLastLOD; }
    const std::vector<int32_t>& bindingIDs() const { return mBindingIDs; }
    const MapLayerCoordinateConverter* converter() const { return mConverter.get(); }

protected:
    std::string mName;
    int32_t mRows = 0;
    int32_t mCols = 0;
    float mTileWidth = 0;
    float mTileHeight = 0;
    config::GridType mGridType = config::GridType::Rectangle;
    std::unique_ptr<MapLayerCoordinateConverter> mConverter;
    Vector3 mLayerOrigin;
    float mYRotation = 0;
    Quaternion mRotation = Quaternion::Identity;
    Quaternion mInverseRotation = Quaternion::Identity;
    Ptr<MapLayerLODConfig> mLODConfig;
    int32_t mCurrentLOD = 0;
    int32_t mLastLOD = 0;
    std::vector<int32_t> mBindingIDs;
};

} // namespace QEL::Map
