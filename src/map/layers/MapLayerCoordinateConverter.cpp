/*
 * Maps world positions to grid cells and back for rectangular and hexagonal grids.
 * `GetMapLayerCoordinateConverter` picks the converter, and `SetLayerData` must run before any
 * conversion, since the layer's sizes are read through that pointer. Hexagons go through cube
 * coordinates: the position becomes fractional, is rounded to the nearest cell, then turns into
 * column and row.
 */
#include "map/layers/MapLayerCoordinateConverter.h"

#include <cmath>

namespace QEL::Map {
namespace {

const float kSqrt3 = std::sqrt(3.0f);

int32_t Columns(const IMapLayerGrid& layer, int32_t width)
{
    return width == 0 ? layer.horizontalTileCount() : width;
}

int32_t Rows(const IMapLayerGrid& layer, int32_t height)
{
    return height == 0 ? layer.verticalTileCount() : height;
}

} // namespace

void MapLayerCoordinateConverter::SetLayerData(const IMapLayerGrid* layerData)
{
    mLayerData = layerData;
    OnSetLayer();
}

float MapLayerCoordinateConverter::GetLayerWidthInMeter(int32_t width) const
{
    return mLayerData->tileWidth() * static_cast<float>(Columns(*mLayerData, width));
}

float MapLayerCoordinateConverter::GetLayerHeightInMeter(int32_t height) const
{
    return mLayerData->tileHeight() * static_cast<float>(Rows(*mLayerData, height));
}

Vector2Int MapLayerXZRectangleCoordinateConverter::FromWorldPositionToCoordinate(Vector3 position) const
{
    const Vector3 origin = mLayerData->layerOffset();
    // Floor rather than truncation keeps cells below the origin apart: with tiles 10 wide and
    // origin 0, x = -3 gives column -1, where a plain cast would give 0. Tile sizes must not be
    // zero. The result may lie outside the grid, as nothing is clamped.
    return {static_cast<int32_t>(std::floor((position.x - origin.x) / mLayerData->tileWidth())),
            static_cast<int32_t>(std::floor((position.z - origin.z) / mLayerData->tileHeight()))};
}

Vector3 MapLayerXZRectangleCoordinateConverter::FromCoordinateToWorldPosition(int32_t x, int32_t y) const
{
    const Vector3 origin = mLayerData->layerOffset();
    return {mLayerData->tileWidth() * static_cast<float>(x) + origin.x, origin.y,
            mLayerData->tileHeight() * static_cast<float>(y) + origin.z};
}

Vector3 MapLayerXZRectangleCoordinateConverter::FromCoordinateToWorldPositionCenter(int32_t x, int32_t y) const
{
    return FromCoordinateToWorldPosition(x, y) + Vector3(mLayerData->tileWidth() / 2, 0, mLayerData->tileHeight() / 2);
}

// Sizes are copied here once, so a later change of the layer's tile size needs another
// `SetLayerData`.
void MapLayerHexagonalCoordinateConverter::OnSetLayer()
{
    const float width = mLayerData->tileWidth();
    const float height = mLayerData->tileHeight();
    mSize = height / 2;
    mOffsetX = width;
    mOffsetY = height * 0.75f;
    mTileOffsetX = width / 2;
    mTileOffsetY = height / 2;
}

float MapLayerHexagonalCoordinateConverter::GetLayerWidthInMeter(int32_t width) const
{
    const float tileWidth = mLayerData->tileWidth();
    // The extra half tile makes room for the shifted odd rows: 3 columns of width 2 span 7.
    return tileWidth * static_cast<float>(Columns(*mLayerData, width)) + tileWidth / 2;
}

float MapLayerHexagonalCoordinateConverter::GetLayerHeightInMeter(int32_t height) const
{
    const float tileHeight = mLayerData->tileHeight();
    // Rows interlock, so each after the first adds three quarters of a tile: 3 rows of height 4
    // span 4 + 2 * 3 = 10.
    return tileHeight + static_cast<float>(Rows(*mLayerData, height) - 1) * 0.75f * tileHeight;
}

Vector3 MapLayerXZHexagonalCoordinateConverter::FromCoordinateToLocalPosition(int32_t x, int32_t y) const
{
    // `y & 1` is 1 for negative odd rows too, so the shift holds on both sides of row 0. Column
    // spacing is derived from the tile height and equals the tile width just when width is height
    // * sqrt(3) / 2.
    const float shift = 0.5f * static_cast<float>(y & 1);
    return {(static_cast<float>(x) + shift) * mSize * kSqrt3, 0, mSize * 1.5f * static_cast<float>(y)};
}

Vector3 MapLayerXZHexagonalCoordinateConverter::FromCoordinateToWorldPosition(int32_t x, int32_t y) const
{
    return FromCoordinateToLocalPosition(x, y) + Vector3(mTileOffsetX, 0, mTileOffsetY);
}

Vector3 MapLayerXZHexagonalCoordinateConverter::FromCoordinateToWorldPositionCenter(int32_t x, int32_t y) const
{
    // The half-tile offsets already put the position at the hexagon's centre.
    return FromCoordinateToWorldPosition(x, y);
}

Vector2Int MapLayerXZHexagonalCoordinateConverter::FromWorldPositionToCoordinate(Vector3 position) const
{
    // Takes off the half-tile offset so that cell (0, 0) is centred on zero. With height 2 and
    // width sqrt(3), the centre of cell (1, 1) becomes about (2.598, 1.5), giving q = 1 and r = 1,
    // cube (1, -2, 1) and cell (1, 1) again.
    const float px = position.x - mTileOffsetX;
    const float pz = position.z - mTileOffsetY;
    const float q = (px * kSqrt3 / 3 - pz / 3) / mSize;
    const float r = (pz * 2 / 3) / mSize;
    const HexagonalUtils::Cube cube = HexagonalUtils::cube_round(q, -q - r, r);
    return HexagonalUtils::cube_to_oddr(static_cast<int32_t>(cube.x), static_cast<int32_t>(cube.y),
                                        static_cast<int32_t>(cube.z));
}

namespace HexagonalUtils {

Cube cube_round(float x, float y, float z)
{
    // std::nearbyint rounds halves to even in the default rounding mode.
    float rx = std::nearbyint(x);
    float ry = std::nearbyint(y);
    float rz = std::nearbyint(z);
    const float dx = std::abs(rx - x);
    const float dy = std::abs(ry - y);
    const float dz = std::abs(rz - z);
    // Rounding each part alone can break the zero sum, so the part with the largest error is
    // rebuilt from the other two: (0.3, 0.45, -0.75) rounds to (0, 0, -1), y is furthest off, and
    // the result is (0, 1, -1).
    if (dx > dy && dx > dz) {
        rx = -ry - rz;
    } else if (dy > dz) {
        ry = -rx - rz;
    } else {
        rz = -rx - ry;
    }
    return {rx, ry, rz};
}

Vector2Int cube_to_oddr(int32_t x, int32_t y, int32_t z)
{
    // Not needed, as y follows from x and z.
    static_cast<void>(y);
    // Subtracting the parity first makes the halving exact for negative rows as well: z = -3 gives
    // -4 / 2 = -2, and x = 2, z = 3 gives cell (3, 3).
    return {x + (z - (z & 1)) / 2, z};
}

} // namespace HexagonalUtils

std::unique_ptr<MapLayerCoordinateConverter> GetMapLayerCoordinateConverter(config::GridType shape)
{
    switch (shape) {
    case config::GridType::Rectangle:
        return std::make_unique<MapLayerXZRectangleCoordinateConverter>();
    case config::GridType::Hexagonal:
        return std::make_unique<MapLayerXZHexagonalCoordinateConverter>();
    }
    return nullptr;
}

} // namespace QEL::Map
