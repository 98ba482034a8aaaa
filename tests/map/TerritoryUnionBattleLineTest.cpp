#include "map/lines/TerritoryUnionBattleLine.h"
#include "core/app/GameConfig.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace QEL::Map {
namespace {

/// The frame material, with both colours to set.
class UnionBattleLines : public test::CoreTest
{
public:
    UnionBattleLines()
    {
        Frame->SetColor("_Color", Color::White);
        Frame->SetColor("_Color2", Color::White);
        Resources->Add(GameConfig::MapResOther + "Territory/Material/territory_line_editor_p2_final.mat", Frame);
    }

    Ptr<Material> Frame = New<Material>();
    TerritoryUnionBattleLine Lines;
};

TEST_F(UnionBattleLines, AFrameHasFourBandsAndFourCurvedCornersInOneMesh)
{
    const Ref<Node> parent = Node::Create("Map");
    Lines.DrawLine({1, 0, 2}, {0, 0, 20, 10}, Color(1, 0, 0, 1));
    EXPECT_TRUE(Lines.territories().empty());

    Lines.SetRoot(parent);
    Lines.DrawLine({100, 0, 200}, {0, 0, 20, 10}, Color(1, 0, 0, 1), 4, 3);
    ASSERT_EQ(Lines.territories().size(), 1u);
    const Ref<Node> frame = Lines.territories()[0];
    EXPECT_EQ(frame->Name, "EditorLine100_200");
    EXPECT_EQ(frame->Parent()->Name, "UnionBattleLine");
    EXPECT_EQ(frame->Parent()->Parent(), parent);
    EXPECT_NEAR(frame->LocalEulerAngles().y, 26, 1e-3);

    const Ref<MeshRenderer> renderer = frame->GetComponent<MeshRenderer>();
    const Mesh& mesh = *renderer->SharedMesh();
    EXPECT_EQ(mesh.VertexCount(), 100);
    EXPECT_EQ(mesh.Triangles().size(), 108u);
    // The frame's own copy of the material takes the colour.
    EXPECT_NE(renderer->SharedMaterial(), Frame);
    EXPECT_EQ(renderer->SharedMaterial()->GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_EQ(Frame->GetColor("_Color"), Color::White);

    // The bottom band runs along 12 units and the left along 2, each from 0.24, three tenths a unit.
    const std::vector<Vector2>& uvs = mesh.Uvs(0);
    EXPECT_FLOAT_EQ(uvs[0].x, 0.24f);
    EXPECT_FLOAT_EQ(uvs[1].x, 3.84f);
    EXPECT_FLOAT_EQ(uvs[9].x, 0.84f);
    // A corner's texture is a quarter of the circle of the frame's width, likewise scaled.
    const float corner = 4 * 2 * 3.14159265f * 0.25f * 0.3f;
    EXPECT_NEAR(uvs[16 + 3 * 6 + 2].x, corner + 0.11f, 1e-4);
    // Every point lies on the ground within the rectangle, the corners rounded inside it.
    for (const Vector3& v : mesh.Vertices()) {
        EXPECT_EQ(v.y, 0);
        EXPECT_GE(v.x, -1e-4f);
        EXPECT_LE(v.x, 20 + 1e-4f);
        EXPECT_GE(v.z, -1e-4f);
        EXPECT_LE(v.z, 10 + 1e-4f);
    }
    const Vector3 outerCorner = mesh.Vertices()[16 + 3 * 6 + 2];
    EXPECT_NEAR(Vector3::Distance(outerCorner, {16, 0, 6}), 4, 1e-4);
}

TEST_F(UnionBattleLines, ClearingDestroysEveryFrameOnce)
{
    Lines.SetRoot(Node::Create("Map"));
    Lines.DrawLine({0, 0, 0}, {0, 0, 20, 20}, Color::White);
    Lines.DrawLine({50, 0, 0}, {0, 0, 30, 20}, Color::White);
    const std::vector<Ref<Node>> frames = Lines.territories();
    Lines.ClearAllLine();
    Lines.ClearAllLine();
    Step();
    EXPECT_TRUE(Lines.territories().empty());
    EXPECT_TRUE(std::none_of(frames.begin(), frames.end(), [](const Ref<Node>& node) { return bool(node); }));
}

} // namespace
} // namespace QEL::Map
