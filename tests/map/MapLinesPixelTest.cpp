/*
 * Draws march lines and battle frames and reads single pixels to prove where they lie. The fixture
 * places a camera straight above the ground so that a world position is also a pixel position, and
 * supplies the template and plain materials through an in-memory resource store. Each test builds
 * its line, draws, saves a picture and then compares colours at chosen points.
 */
#include "core/app/GameConfig.h"
#include "core/resource/ResourceMgr.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "map/lines/MarchLine.h"
#include "map/lines/TerritoryUnionBattleLine.h"
#include "support/core/MemoryResources.h"
#include "support/engine/PixelTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

constexpr const char* kTemplate = "Assets/Q7/Res/Map/Others/Troop/MarchLine/MarchLine.prefab";

Ptr<Material> Flat(Color color)
{
    // An unlit material shows its colour unchanged by light, which lets the tests compare pixels
    // exactly.
    const Ptr<Material> material = New<Material>(Shader::kUnlit);
    material->SetMainColor(color);
    return material;
}

/// The ground seen from straight above, one pixel a unit from (0, 0) to (100, 100), with the march line's template
/// and flat materials for its pieces and for the battle frames, which take the frame's colour.
class MapLinesPixelTest : public test::PixelTest
{
public:
    MapLinesPixelTest()
    {
        const Ref<Node> eye = Node::Create("Camera");
        eye->SetLocalPosition({50, 100, 50});
        eye->SetLocalEulerAngles({90, 0, 0});
        const Ref<Camera> camera = eye->AddComponent<Camera>();
        camera->Orthographic = true;
        // The orthographic size is half the visible height, so 50 around (50, 50) covers 0 to 100.
        camera->OrthographicSize = 50;

        const Ref<Node> root(Template);
        root->AddComponent<MeshRenderer>();
        Node::Create("LineStartNode", root)->AddComponent<MeshRenderer>();
        Node::Create("LineEndNode", root)->AddComponent<MeshRenderer>();
        Resources->Add(kTemplate, Template);
        const std::string folder = GameConfig::MapResOther + "Troop/MarchLine/Material/";
        // Green and blue ends cannot be mistaken for the red body of the line in a pixel check.
        Resources->Add(folder + "MarchLineStart.mat", Flat(Color(0, 1, 0, 1)));
        Resources->Add(folder + "MarchLineEnd.mat", Flat(Color(0, 0, 1, 1)));
        Resources->Add(GameConfig::MapResOther + "Territory/Material/territory_line_editor_p2_final.mat",
                       Flat(Color::White));
        // The store must be installed before a test creates a line, since lines find their
        // template and materials by path.
        ResourceMgr::Install(Resources);
    }

    void TearDown() override
    {
        ResourceMgr::Install(nullptr);
        PixelTest::TearDown();
    }

    // Fractions are cut off, so (20.3, 20.3) reads pixel (20, 20). This holds only for the
    // fixture's camera.
    Color32 Over(float x, float z) const { return Pixel(static_cast<int>(x), static_cast<int>(z)); }

    std::shared_ptr<test::MemoryResources> Resources = std::make_shared<test::MemoryResources>();
    Ptr<Node> Template = New<Node>("MarchLineTemplate");
};

TEST_F(MapLinesPixelTest, ABentRouteIsDrawnAlongBothLegsAndFarOffOnlyNearItsEnd)
{
    // Makes a new list on each call, so the two march lines share no points.
    const auto route = [] {
        return std::make_shared<std::vector<Vector3>>(std::vector<Vector3>{{10, 0, 10}, {10, 0, 70}, {70, 0, 70}});
    };
    MarchLine whole(1, kTemplate, Flat(Color(1, 0, 0, 1)), Color::White, route(), 0, 0, 4,
                    MarchLine::LineShowRuleType::AlwaysShow);
    Draw();
    Pictures.Save("march-line-whole-bent-route");
    // Serves as the reference for bare ground in the second picture too; the check below makes
    // sure it is not red itself.
    const Color32 ground = Over(40, 40);
    const Color32 red(255, 0, 0, 255);
    EXPECT_EQ(Over(10, 40), red) << "the first leg";
    EXPECT_EQ(Over(40, 70), red) << "the second leg";
    EXPECT_NE(Over(40, 40), red) << "inside the bend";
    // If this line stayed, its red legs would still cover the points that must be ground in the
    // next picture.
    whole.Destroy();

    // Far from its destination a troop shows only the last stretch, which lies along the second leg.
    MarchLine far(2, kTemplate, Flat(Color(1, 0, 0, 1)), Color::White, route(), 0, 0, 4);
    Draw();
    Pictures.Save("march-line-far-bent-route");
    EXPECT_EQ(Over(10, 40), ground);
    EXPECT_EQ(Over(40, 70), ground);
    EXPECT_EQ(Over(68, 70), red);
    // A stretch still pointing along the first leg would reach (70, 70) from below and could
    // colour this point.
    EXPECT_EQ(Over(68, 66), ground) << "the stretch is not turned off the route";
    far.Destroy();
}

TEST_F(MapLinesPixelTest, ABattleFrameRunsInsideItsRectangle)
{
    TerritoryUnionBattleLine lines;
    lines.SetRoot(Node::Create("Map"));
    lines.DrawLine({20, 0, 20}, {0, 0, 60, 40}, Color(1, 1, 0, 1), 4, 3);
    // The frame turns 26 degrees about its corner; seen unturned its band would run along z = 22.
    lines.territories()[0]->SetLocalEulerAngles({0, 0, 0});
    Draw();
    Pictures.Save("union-battle-frame");
    const Color32 yellow(255, 255, 0, 255);
    EXPECT_EQ(Over(50, 22), yellow) << "the bottom band";
    EXPECT_EQ(Over(22, 40), yellow) << "the left band";
    EXPECT_NE(Over(50, 40), yellow) << "the land inside";
    EXPECT_NE(Over(20.3f, 20.3f), yellow) << "the rounded corner leaves the rectangle's corner";
}

} // namespace
} // namespace QEL::Map
