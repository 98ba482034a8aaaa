/*
 * Checks how territory lines become ribbons, first as bare geometry and then as scene objects. The
 * mesh tests call the static functions that turn points into vertex pairs, dashes and smoothed
 * corners. The fixture registers a line template from which the manager makes each line, then
 * checks names, materials, colours and visibility. The manager is a single shared instance, so its
 * lines, numbering and visibility must be reset after each test.
 */
#include "core/app/GameConfig.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "map/RegisterTypes.h"
#include "map/lines/LinePolygonEx.h"
#include "map/lines/LodTerritoryLine.h"
#include "map/lines/TerritoryLineMgr.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace QEL::Map {
namespace {

using testing::ElementsAre;
using Type = LodTerritoryLine::LineType;

/// A square ring of side 10, closed on its first point.
const std::vector<Vector2> kRing = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};

TEST(TerritoryLineMesh, AClosedRingHasAPairPerPointAndEndsOnItsFirstPair)
{
    Mesh mesh;
    LinePolygonEx::CreateMesh(mesh, kRing, {}, 1, Color32(255, 0, 0), 1);
    ASSERT_EQ(mesh.VertexCount(), 10);
    // Four segments join the five pairs, each with two triangles: 4 * 6 = 24 indices.
    EXPECT_EQ(mesh.Triangles().size(), 24u);
    const std::vector<Vector3>& v = mesh.Vertices();
    EXPECT_EQ(v[8], v[0]);
    EXPECT_EQ(v[9], v[1]);
    // The ribbon lies 2 × width to the left of the ring, and a corner is not widened.
    EXPECT_EQ(v[1], Vector3(0, 0, 2));
    // A mitred right angle would be 2 * 1.414, about 2.83, wide; the pair stays 2 apart instead.
    EXPECT_NEAR(Vector3::Distance(v[2], v[3]), 2, 1e-5);
    for (const Vector2& uv : mesh.Uvs(0)) {
        // Without a dash length u is the same all along the ribbon, so the texture changes only
        // across it.
        EXPECT_FLOAT_EQ(uv.x, 0.1f);
    }
    EXPECT_THAT(std::vector<float>({mesh.Uvs(0)[0].y, mesh.Uvs(0)[1].y}), ElementsAre(0, 1));

    // A duplicate corner gets a second pair, squared off, and the dashes after it move on by one more side.
    LinePolygonEx::CreateMesh(mesh, kRing, {{10, 10}}, 1, Color32(255, 0, 0), 1, 5);
    // The ring has 5 points and one of them is doubled: 6 pairs, and 5 joins of 6 indices make 30.
    // The same mesh is filled again, so the old contents must be gone.
    ASSERT_EQ(mesh.VertexCount(), 12);
    EXPECT_EQ(mesh.Triangles().size(), 30u);
    EXPECT_EQ(mesh.Vertices()[4], mesh.Vertices()[6]);
    std::vector<float> u;
    for (size_t i = 0; i < mesh.Uvs(0).size(); i += 2) {
        u.push_back(mesh.Uvs(0)[i].x);
    }
    // Each side of 10 over a dash length of 5 adds 2. The doubled corner adds 2 as well, although
    // its two pairs start from the same point.
    EXPECT_THAT(u, ElementsAre(0, 2, 4, 6, 8, 10));

    // No ribbon without a segment.
    LinePolygonEx::CreateMesh(mesh, {{1, 1}}, {}, 1, Color32(255, 0, 0), 1);
    EXPECT_EQ(mesh.VertexCount(), 0);
}

TEST(TerritoryLineMesh, DashesStartInPhaseWithTheWorldAndAZeroSegmentHasNoOffset)
{
    std::vector<Vector2> uvs;
    // The first segment runs along y, so the phase comes from y.
    const auto vertices = LinePolygonEx::CreateVertexes({{12.5f, 3}, {12.5f, 40}, {12.5f, 3}}, 1, 5, uvs);
    ASSERT_TRUE(vertices);
    // The start at y = 3 over a dash length of 5 gives 0.6; taken from x it would be 12.5 / 5 =
    // 2.5. The path also turns straight back on itself, which must still give vertices.
    EXPECT_FLOAT_EQ(uvs[0].x, 0.6f);
    const LinePolygonEx::WrapPoints wrap = LinePolygonEx::CalculateWrapPoints({4, 4}, {4, 4}, 3);
    // Two equal points have no direction to offset along. The comparison would also fail on NaN,
    // which dividing by the zero length would give.
    EXPECT_EQ(wrap.up, wrap.down);
}

TEST(TerritoryLineMesh, SmoothingCutsOnlyCornersWithRoomOnBothSides)
{
    EXPECT_THAT(LodTerritoryLine::SmoothLine({{0, 0}, {10, 0}}, 1, 3), ElementsAre(Vector2(0, 0), Vector2(10, 0)));
    // Both sides are just as long as the cut, so the corner stays.
    EXPECT_THAT(LodTerritoryLine::SmoothLine({{0, 0}, {1, 0}, {1, 1}}, 1, 1),
                ElementsAre(Vector2(0, 0), Vector2(1, 0), Vector2(1, 1)));
    EXPECT_THAT(LodTerritoryLine::SmoothLine({{0, 0}, {10, 0}, {10, 10}}, 1, 1),
                ElementsAre(Vector2(0, 0), Vector2(9, 0), Vector2(10, 1), Vector2(10, 10)));
    // A second pass cuts the new corners at half the distance.
    EXPECT_EQ(LodTerritoryLine::SmoothLine({{0, 0}, {10, 0}, {10, 10}}, 1, 2).size(), 6u);
}

/// The line template with its settings: width level 1 everywhere for dotted lines, the level of the test for solid
/// ones.
class TerritoryLines : public test::CoreTest
{
public:
    TerritoryLines()
    {
        RegisterTypes();
        const Ref<Node> root(Template);
        root->AddComponent<MeshRenderer>();
        const Ref<LodTerritoryLine> settings = root->AddComponent<LodTerritoryLine>();
        // The curves are constant, so the width level does not depend on where the tests evaluate
        // them.
        settings->m_LodSolidCurve = Curve::Constant(0, 10, 2);
        settings->m_LodDottedCurve = Curve::Constant(0, 10, 1);
        settings->m_Width = 0.75f;
        settings->m_TileFactor = 2;
        settings->m_SmoothDistance = 1;
        settings->m_ActiveMaterial = Solid;
        settings->m_InActiveMaterial = Dotted;
        Resources->Add(GameConfig::MapResOther + "Territory/Prefab/territory_line.prefab", Template);
    }

    // Resets the manager before the base class tears down; a line left over would shift the
    // numbers that the next test expects to start at "0".
    void TearDown() override
    {
        TerritoryLineMgr::GetInstance().Reset();
        CoreTest::TearDown();
    }

    Ptr<Node> Template = New<Node>("TerritoryLineTemplate");
    Ptr<Material> Solid = New<Material>();
    Ptr<Material> Dotted = New<Material>();
};

TEST_F(TerritoryLines, LinesAreNumberedUnderOneRootAndClearedWithIt)
{
    const Ref<Node> first = TerritoryMgr::CreateTerritoryLineFast("", kRing, {}, Color(1, 0, 0, 1), Type::SolidLine, 1);
    const Ref<Node> second =
        TerritoryMgr::CreateTerritoryLineFast("", kRing, {}, Color(0, 1, 0, 1), Type::DottedLine, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Name, "0");
    EXPECT_EQ(second->Name, "1");
    const Ref<Node> root = TerritoryMgr::TerritoryLineRoot();
    EXPECT_EQ(root->Name, "AllLine");
    EXPECT_EQ(root->Parent()->Name, "AllTerritoryLine");
    EXPECT_EQ(first->Parent(), root);
    // The root is lifted by 0.02, which raises every line under it above the ground plane at once.
    EXPECT_EQ(root->LocalPosition(), Vector3(0, 0.02f, 0));

    // Width level 2 of 0.75 is 1.5, too thin for the raw ring: it is smoothed. Dotted lines dash with the other
    // material, each line in its own colour.
    const Ref<MeshRenderer> solid = first->GetComponent<MeshRenderer>();
    const Ref<MeshRenderer> dotted = second->GetComponent<MeshRenderer>();
    EXPECT_EQ(solid->SharedMaterial(), Solid);
    EXPECT_EQ(dotted->SharedMaterial(), Dotted);
    EXPECT_GT(solid->SharedMesh()->VertexCount(), 10);
    // The colour sits in the renderer's property block and not in the material, so lines can share
    // one material and still differ in colour.
    EXPECT_EQ(solid->GetPropertyBlock().GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_EQ(dotted->GetPropertyBlock().GetColor("_Color"), Color(0, 1, 0, 1));
    EXPECT_TRUE(second->ActiveSelf());

    TerritoryMgr::SetVisible(false);
    EXPECT_FALSE(root->ActiveSelf());
    TerritoryMgr::ClearLine("0");
    // A reference turns false once its node is destroyed. Both kinds of clearing show this at
    // once, with no frame step between.
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);

    TerritoryMgr::ClearAllLine();
    EXPECT_FALSE(second);
    EXPECT_FALSE(root);
    // Clearing everything also restarts the numbering and makes a new root on demand.
    EXPECT_EQ(TerritoryMgr::CreateTerritoryLineFast("", kRing, {}, Color::White, Type::SolidLine, 1)->Name, "0");
}

TEST_F(TerritoryLines, LinesDrawnAfterAHideStayHiddenUntilShown)
{
    // No root exists yet, so the manager has to remember the state and apply it when the first
    // line creates one.
    TerritoryMgr::SetVisible(false);
    const Ref<Node> line = TerritoryMgr::CreateTerritoryLineFast("", kRing, {}, Color::White, Type::SolidLine, 1);
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->ActiveInHierarchy());
    TerritoryMgr::SetVisible(true);
    EXPECT_TRUE(line->ActiveInHierarchy());
}

TEST_F(TerritoryLines, AWideSolidLineFollowsTheRawRingAndAnUnchangedLevelBuildsNothing)
{
    // Set on the template before the line is made, because the line takes its settings from it.
    // Level 2 times 1 is 2, wide enough to keep the 5 raw points and so 10 vertices.
    Template->GetComponent<LodTerritoryLine>()->m_Width = 1;
    const Ref<Node> line = TerritoryMgr::CreateTerritoryLineFast("wide", kRing, {}, Color::White, Type::SolidLine, 1);
    const Ref<MeshRenderer> renderer = line->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->SharedMesh()->VertexCount(), 10);
    const unsigned version = renderer->SharedMesh()->Version();
    line->GetComponent<LodTerritoryLine>()->UpdateWidth();
    // The version would change if the mesh were built again, even with the same vertices.
    EXPECT_EQ(renderer->SharedMesh()->Version(), version);
    EXPECT_EQ(line->GetComponent<LodTerritoryLine>()->lodWidth(), 2);
}

} // namespace
} // namespace QEL::Map
