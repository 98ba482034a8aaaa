/*
 * Checks how world positions and tile coordinates turn into each other on rectangular and
 * hexagonal grids, and the rounding of cube coordinates. The converters take their sizes from a
 * grid passed by pointer, so each test keeps its grid alive beside the converter.
 */
#include "map/layers/MapLayerCoordinateConverter.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

class Grid final : public IMapLayerGrid
{
public:
    Grid(float width, float height, int32_t cols, int32_t rows, Vector3 origin)
        : mWidth(width), mHeight(height), mCols(cols), mRows(rows), mOrigin(origin)
    {}

    float tileWidth() const override { return mWidth; }
    float tileHeight() const override { return mHeight; }
    int32_t horizontalTileCount() const override { return mCols; }
    int32_t verticalTileCount() const override { return mRows; }
    Vector3 layerOffset() const override { return mOrigin; }

private:
    float mWidth;
    float mHeight;
    int32_t mCols;
    int32_t mRows;
    Vector3 mOrigin;
};

TEST(MapCoordinateConverters, RectangleCellsCountFromTheOrigin)
{
    const Grid grid(10, 20, 6, 4, {100, 0, 200});
    const auto converter = GetMapLayerCoordinateConverter(config::GridType::Rectangle);
    converter->SetLayerData(&grid);
    // (105 - 100) / 10 = 0.5 and (219.9 - 200) / 20 = 0.995 both round down to 0; the height of 7
    // plays no part.
    EXPECT_EQ(converter->FromWorldPositionToCoordinate({105, 7, 219.9f}), Vector2Int(0, 0));
    // Just left of the origin the cell is -1, so the division must round down and not towards
    // zero.
    EXPECT_EQ(converter->FromWorldPositionToCoordinate({99.9f, 0, 200}), Vector2Int(-1, 0));
    EXPECT_EQ(converter->FromCoordinateToWorldPosition(2, 3), Vector3(120, 0, 260));
    // The corner at (120, 260) plus half a tile, 5 and 10.
    EXPECT_EQ(converter->FromCoordinateToWorldPositionCenter(2, 3), Vector3(125, 0, 270));
    EXPECT_EQ(converter->GetLayerWidthInMeter(0), 60);
    EXPECT_EQ(converter->GetLayerHeightInMeter(2), 40);
}

TEST(MapCoordinateConverters, EveryHexagonCentreFindsItsCell)
{
    const Grid grid(2, 2, 10, 10, {});
    const auto converter = GetMapLayerCoordinateConverter(config::GridType::Hexagonal);
    converter->SetLayerData(&grid);
    // Starting at -3 covers odd and even rows on both sides of the origin.
    for (int32_t y = -3; y < 8; ++y) {
        for (int32_t x = -3; x < 8; ++x) {
            EXPECT_EQ(converter->FromWorldPositionToCoordinate(converter->FromCoordinateToWorldPositionCenter(x, y)),
                      Vector2Int(x, y));
        }
    }
    // An odd row lies half a hexagon's width to the right.
    const Vector3 shift =
        converter->FromCoordinateToWorldPosition(0, 1) - converter->FromCoordinateToWorldPosition(0, 0);
    EXPECT_NEAR(shift.x, std::sqrt(3.0f) / 2, 1e-5);
    EXPECT_FLOAT_EQ(converter->GetLayerWidthInMeter(0), 21);
    EXPECT_FLOAT_EQ(converter->GetLayerHeightInMeter(0), 15.5f);
}

TEST(MapCoordinateConverters, CubeRoundingMendsTheWorstAxis)
{
    // Rounding each axis alone gives 1, 1 and -1, which do not sum to 0. The y axis moved
    // furthest, by 0.4, so it is recomputed as -1 + 1 = 0.
    const HexagonalUtils::Cube rounded = HexagonalUtils::cube_round(0.7f, 0.6f, -1.3f);
    EXPECT_EQ(rounded.x, 1);
    EXPECT_EQ(rounded.y, 0);
    EXPECT_EQ(rounded.z, -1);
    // Halves go to the even neighbour.
    EXPECT_EQ(HexagonalUtils::cube_round(2.5f, -2.5f, 0).x, 2);
    EXPECT_EQ(HexagonalUtils::cube_round(3.5f, -3.5f, 0).x, 4);
    // For the odd row -3 the column is 1 + (-3 - 1) / 2 = -1.
    EXPECT_EQ(HexagonalUtils::cube_to_oddr(1, 2, -3), Vector2Int(-1, -3));
}

} // namespace
} // namespace QEL::Map
