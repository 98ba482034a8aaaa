/*
 * Pins the values that freshly made map data records hold and the small conversions that they
 * perform, without a scene or any loading. The records are built directly and read back field by
 * field, so a changed default shows up here first.
 */
#include "map/data/TerrainLayerData.h"
#include "map/data/TerramoldData.h"

#include <gmock/gmock.h>

namespace QEL::Map::config {
namespace {

using testing::ElementsAre;

TEST(MapDataRecords, ABindingWithoutANameIsTheDefaultOne)
{
    EXPECT_EQ(MapDataBindingData("", 3).name, "default");
    EXPECT_EQ(MapDataBindingData("winter", 3).name, "winter");

    // A new record already owns one binding with id 0, so code that takes the first binding needs
    // no check for an empty list.
    const TerramoldData data;
    ASSERT_EQ(data.bindings.size(), 1u);
    EXPECT_EQ(data.bindings[0]->name, "default");
    EXPECT_EQ(data.bindings[0]->id, 0);
    EXPECT_EQ(data.bindings[0]->dynamicObstacleManager->gridSize, Vector2(20, 20));
}

TEST(MapDataRecords, NewRecordsHoldTheDefaultLevelAndCamera)
{
    const MapLayerLODConfig config;
    ASSERT_EQ(config.lodConfigs.size(), 1u);
    EXPECT_EQ(config.lodConfigs[0].name, "lod height 0");
    EXPECT_EQ(config.lodConfigs[0].shaderLOD, 100);
    EXPECT_FLOAT_EQ(config.lodConfigs[0].changeZoomThreshold, 0.1f);

    const MapData map;
    ASSERT_EQ(map.lodConfig->lods.size(), 1u);
    EXPECT_EQ(map.lodConfig->lods[0].name, "lod height 0");

    const Camera camera;
    EXPECT_EQ(camera.position, Vector3(0, 50, 0));
    EXPECT_NEAR(camera.rotation.EulerAngles().x, 45, 1e-3);
    EXPECT_FLOAT_EQ(camera.verticalFov, 51);
    EXPECT_FALSE(camera.orthographic);
}

TEST(MapDataRecords, ShortIndicesWidenWithoutSign)
{
    MeshData mesh;
    EXPECT_EQ(mesh.GetValidIntIndices(), std::nullopt);
    // 65535 has its top bit set and would come out as -1 if it were widened as a signed number.
    mesh.obstacleShortIndices = std::vector<uint16_t>{0, 65535};
    EXPECT_THAT(mesh.GetValidIntIndices().value(), ElementsAre(0, 65535));
    // With both lists present the 32-bit one wins, and the short one set above is ignored.
    mesh.obstacleIntIndices = std::vector<int32_t>{7};
    EXPECT_THAT(mesh.GetValidIntIndices().value(), ElementsAre(7));
}

TEST(MapDataRecords, ATileBlockKeepsItsInclusiveCorners)
{
    // Both corners belong to the block, so the width is 5 - 2 + 1 = 4 and the height 3 - 3 + 1 =
    // 1.
    const TileBlockTerrainLayerData::TileBlock block(2, 3, 5, 3, 9);
    EXPECT_EQ(block.width, 4);
    EXPECT_EQ(block.height, 1);
    EXPECT_EQ(block.singleTileType, 9);
}

} // namespace
} // namespace QEL::Map::config
