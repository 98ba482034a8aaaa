/*
 * Draws a fixed obstacle and a moving one from above and compares pixels to see that each shows
 * only while switched on. The fixture aims an orthographic camera straight down and converts
 * ground points to pixels. The test draws three pictures, before, during and after showing, and
 * measures each against a patch of bare ground, so it depends on no particular colour.
 */
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/navigation/INavigationMap.h"
#include "map/navigation/MapDynamicObstacleManager.h"
#include "map/navigation/MapGlobalObstacleManager.h"
#include "support/engine/PixelTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

class ViewedMap : public INavigationMap
{
public:
    float mapWidth() const override { return 100; }
    float mapHeight() const override { return 100; }
    bool IsEditorMap() const override { return false; }
    Ref<Node> root() const override { return Root; }

    Ref<Node> Root = Node::Create("map");
};

/// The map seen from above: 100 pixels across 120 units, its middle in the middle of the picture.
class ObstacleViewPixelTest : public test::PixelTest
{
public:
    ObstacleViewPixelTest()
    {
        const Ref<Node> eye = Node::Create("Camera");
        eye->SetLocalPosition({50, 100, 50});
        eye->SetLocalEulerAngles({90, 0, 0});
        const Ref<Camera> camera = eye->AddComponent<Camera>();
        camera->Orthographic = true;
        // This is half the height of the view, which gives the 120 units that Over() divides by.
        camera->OrthographicSize = 60;
    }

    /// The pixel over a ground point.
    Color32 Over(float x, float z) const
    {
        // Ground point (20, 20) maps to 50 - 30 * 100 / 120 = 25 on both axes. The cast drops
        // fractions: x = 35 gives 37.5, hence pixel 37.
        return Pixel(static_cast<int>(50 + (x - 50) * 100 / 120), static_cast<int>(50 + (z - 50) * 100 / 120));
    }

    std::shared_ptr<ViewedMap> Map = std::make_shared<ViewedMap>();
};

TEST_F(ObstacleViewPixelTest, TheObstaclesAndTheMarkersShowOnlyWhenSwitchedOn)
{
    const Ptr<config::MeshData> square = New<config::MeshData>();
    square->obstacleVertices = {{40, 40}, {60, 40}, {60, 60}, {40, 60}};
    // These triangles run clockwise in x and z, from (40, 40) over (60, 60) to (60, 40) for the
    // first.
    square->obstacleShortIndices = std::vector<uint16_t>{0, 2, 1, 0, 3, 2};
    MapGlobalObstacleManager obstacles("runtime global obstacle", Map, 100, 100, false, "", {square}, std::nullopt, 0,
                                       false, "", 0, {});
    obstacles.InitView();
    MapDynamicObstacleManager moving(100, 100, {20, 20});
    moving.RegisterCircle({20, 20}, 6);

    Draw();
    // The reference point is clear of the square, which ends at 60, and of the circle around (20,
    // 20).
    const Color32 ground = Over(80, 80);
    EXPECT_EQ(Over(50, 50), ground) << "hidden until shown";
    EXPECT_EQ(Over(20, 20), ground);

    obstacles.SetIsGlobalObstaclesVisible(true);
    moving.EnableDebugger(true);
    Draw();
    Pictures.Save("navigation-obstacles-shown");
    EXPECT_NE(Over(50, 50), ground) << "the fixed obstacle";
    EXPECT_EQ(Over(35, 50), ground) << "beside it";
    EXPECT_NE(Over(20, 20), ground) << "the moving obstacle's marker";
    // The point is 10 from the centre of a marker of radius 6, so a marker drawn with twice its
    // radius would be caught here.
    EXPECT_EQ(Over(20, 30), ground) << "beyond the circle";

    obstacles.SetIsGlobalObstaclesVisible(false);
    moving.EnableDebugger(false);
    RunFor(0.1);
    Draw();
    EXPECT_EQ(Over(50, 50), ground);
    EXPECT_EQ(Over(20, 20), ground);
    obstacles.OnDestroy();
}

} // namespace
} // namespace QEL::Map
