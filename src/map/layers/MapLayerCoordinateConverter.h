#pragma once

#include "base/math/Vector2Int.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"
#include "map/data/MapDataEnums.h"

#include <cstdint>
#include <memory>

namespace QEL::Map {

/// What a converter reads of a grid layer: its cells and where its grid begins in the world.
class IMapLayerGrid
{
public:
    virtual ~IMapLayerGrid() = default;

    virtual float tileWidth() const = 0;
    virtual float tileHeight() const = 0;
    /// Columns.
    virtual int32_t horizontalTileCount() const = 0;
    /// Rows.
    virtual int32_t verticalTileCount() const = 0;
    virtual Vector3 layerOffset() const = 0;
};

/// Converts between world positions on the ground and a layer's cells (x the column, y the row). The layer that it
/// converts for owns it and outlives it. It changes nothing; any thread that may read the layer.
class MapLayerCoordinateConverter
{
public:
    virtual ~MapLayerCoordinateConverter() = default;

    void SetLayerData(const IMapLayerGrid* layerData);

    virtual Vector2Int FromWorldPositionToCoordinate(Vector3 position) const = 0;
    /// The cell's lowest corner.
    virtual Vector3 FromCoordinateToWorldPosition(int32_t x, int32_t y) const = 0;
    virtual Vector3 FromCoordinateToWorldPositionCenter(int32_t x, int32_t y) const = 0;
    /// The width of so many columns; 0 stands for all of them.
    virtual float GetLayerWidthInMeter(int32_t width) const;
    /// The height of so many rows; 0 stands for all of them.
    virtual float GetLayerHeightInMeter(int32_t height) const;

protected:
    virtual void OnSetLayer() {}

    const IMapLayerGrid* mLayerData = nullptr;
};

/// Square cells laid out from the layer's origin along x and z.
class MapLayerXZRectangleCoordinateConverter final : public MapLayerCoordinateConverter
{
public:
    Vector2Int FromWorldPositionToCoordinate(Vector3 position) const override;
    Vector3 FromCoordinateToWorldPosition(int32_t x, int32_t y) const override;
    Vector3 FromCoordinateToWorldPositionCenter(int32_t x, int32_t y) const override;
};

/// Pointy-topped hexagons, odd rows shifted right by half a hexagon. Positions are relative to the grid, without the
/// layer's origin.
class MapLayerHexagonalCoordinateConverter : public MapLayerCoordinateConverter
{
public:
    float GetLayerWidthInMeter(int32_t width) const override;
    float GetLayerHeightInMeter(int32_t height) const override;

protected:
    void OnSetLayer() override;

    /// The corner radius of a hexagon.
    float mSize = 0;
    float mOffsetX = 0;
    float mOffsetY = 0;
    float mTileOffsetX = 0;
    float mTileOffsetY = 0;
};

class MapLayerXZHexagonalCoordinateConverter final : public MapLayerHexagonalCoordinateConverter
{
public:
    Vector2Int FromWorldPositionToCoordinate(Vector3 position) const override;
    Vector3 FromCoordinateToWorldPosition(int32_t x, int32_t y) const override;
    Vector3 FromCoordinateToWorldPositionCenter(int32_t x, int32_t y) const override;
    Vector3 FromCoordinateToLocalPosition(int32_t x, int32_t y) const;
};

/// Cube coordinates of hexagon grids.
namespace HexagonalUtils {

struct Cube
{
    float x = 0;
    float y = 0;
    float z = 0;
};

/// The whole cube coordinates nearest to these, whose three still sum to 0. Halves round to even.
Cube cube_round(float x, float y, float z);
/// The cell (column, row) of whole cube coordinates.
Vector2Int cube_to_oddr(int32_t x, int32_t y, int32_t z);

} // namespace HexagonalUtils

/// The converter for a kind of grid, or none for a kind that has none.
std::unique_ptr<MapLayerCoordinateConverter> GetMapLayerCoordinateConverter(config::GridType shape);

} // namespace QEL::Map
