/*
 * Checks how outlines around city cells are built and managed. A set of cells gives each cell
 * around it a mask of its neighbours in the set, the mask picks a shape and a number of quarter
 * turns from a table, and the shapes together make the mesh. Changing the cells only marks a
 * render as dirty, and the mesh follows in a later frame, so the tests step before they read it.
 * The manager names the renders, keeps released ones for reuse and can switch them all.
 */
#include "core/singleton/SingletonConfig.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Node.h"
#include "game/city/area/AreaDrawingConfig.h"
#include "game/city/area/AreaDrawingMgr.h"
#include "game/city/area/AreaRenderContour.h"
#include "game/city/area/ContourShapes.h"
#include "support/base/ExpectedErrors.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace Q7::ScriptGame::City {
namespace {

using testing::UnorderedElementsAre;

class AreaDrawing : public test::CoreTest
{
protected:
    void SetUp() override
    {
        const Ptr<AreaDrawingConfig> config = New<AreaDrawingConfig>();
        // Offset 0.1 and width 0.2 put the band between 0.1 and 0.3 outside the cell's edge. The
        // coordinates 6.1 and 6.3 in the tests come from here.
        config->ContourConfig.SegmentOffset = 0.1f;
        config->ContourConfig.SegmentWidth = 0.2f;
        SingletonConfig<AreaDrawingConfig>::Set(config);
        Areas.Init();
        Areas.SetActive(true);
    }

    void TearDown() override
    {
        // The manager is ended while its configuration is still set.
        Areas.DeInit();
        SingletonConfig<AreaDrawingConfig>::Set(nullptr);
        CoreTest::TearDown();
    }

    /// A contour over the cells, rebuilt by one frame.
    Ref<AreaRenderContour> Contour(std::vector<Vector2Int> cells)
    {
        // A second call in the same test gets the same render back, so masks and mesh have to be
        // read before the next call replaces the cells.
        const Ref<AreaRenderContour> contour = Areas.GetOrCreate<AreaRenderContour>("Test");
        contour->SetInfoByPos(cells, true);
        contour->SetActive(true);
        // The delayed showing takes the first frame; after the second the render is no longer
        // dirty.
        StepFrames(2);
        return contour;
    }

    // A cell without an entry gives 0, just as an empty mask would. To tell them apart, count the
    // entries.
    static std::uint8_t MaskAt(const AreaRenderContour& contour, Vector2Int cell)
    {
        const std::uint8_t* mask = contour.RuntimeGridInfo().Find(cell);
        return mask ? *mask : 0;
    }

    AreaDrawingMgr& Areas = AreaDrawingMgr::I();
};

TEST_F(AreaDrawing, EveryMaskHasTheShapeAndTurnThatTheTableCallsFor)
{
    const auto& table = StaticDef::CellVUTData();
    // Each row holds a mask, its shape and its quarter turns. Masks that are turned versions of
    // each other share a shape: 0x04 and 0x40 both take 0x01, with one turn and with three.
    const std::vector<std::tuple<int, int, int>> cases = {
        {0x03, 0x02, 0}, {0x04, 0x01, 1}, {0x20, 0x02, 2}, {0x40, 0x01, 3}, {0x44, 0x11, 1},
        {0x88, 0x22, 1}, {0x83, 0x0A, 3}, {0x4A, 0x29, 3}, {0xFF, 0xAA, 0}, {0x00, 0x00, 0},
    };
    for (const auto& [mask, shape, turns] : cases) {
        EXPECT_EQ(table[mask].first, shape) << mask;
        EXPECT_EQ(table[mask].second, turns) << mask;
    }
    // Turned points: entry 12 is base point 2 turned once, 36 is base point 6 turned three times.
    const PointInfo& twelve = AreaRenderContour::GetPointInfo(2, 1);
    EXPECT_EQ(twelve.Position, Vector3(1, 0, 0));
    EXPECT_EQ(twelve.OffsetDirection, Vector3(0, 0, 1));
    EXPECT_TRUE(twelve.NeedWidth);
    EXPECT_EQ(twelve.UV, Vector2(0.5f, 1));
    // The turn may also be part of the index, ten points to a turn: 36 is 3 * 10 + 6, so no
    // further turn is passed here.
    const PointInfo& thirtySix = AreaRenderContour::GetPointInfo(36, 0);
    EXPECT_EQ(thirtySix.Position, Vector3(0, 0, 0));
    EXPECT_EQ(thirtySix.OffsetDirection, Vector3(0, 0, 1));
    EXPECT_FALSE(thirtySix.NeedWidth);
    EXPECT_EQ(StaticDef::Shape(0x0A).VerticesRef.size(), 8U);
    EXPECT_EQ(StaticDef::Shape(0x0A).Triangles.size(), 18U);
}

TEST_F(AreaDrawing, OneCellIsRingedByABandAtTheOffsetWithChamferedCorners)
{
    const Ref<AreaRenderContour> contour = Contour({{5, 5}});
    // The outline is carried by the eight neighbours, not by the cell itself.
    EXPECT_EQ(contour->RuntimeGridInfo().size(), 8U);
    // Bit 0x20 says that the cell below is in the set, and 0x40 the one to the lower left.
    EXPECT_EQ(MaskAt(*contour, {5, 6}), 0x20);
    EXPECT_EQ(MaskAt(*contour, {6, 6}), 0x40);
    const Ptr<engine::Mesh>& mesh = contour->GetMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->Name, "AreaRenderContour_Mesh");
    // Each of the eight neighbours adds one quad: 8 * 4 vertices and 8 * 2 triangles.
    EXPECT_EQ(mesh->VertexCount(), 32);
    EXPECT_EQ(mesh->Triangles(0).size(), 16U * 3);
    const auto has = [&](Vector3 point) {
        // Compared with a tolerance, since sums such as 6 + 0.1 are not exact in floating point.
        return std::ranges::any_of(mesh->Vertices(), [&](Vector3 v) { return Vector3::Distance(v, point) < 1e-5f; });
    };
    // The band above the cell, and the chamfer of the upper-right corner.
    EXPECT_TRUE(has({5, 0, 6.1f}) && has({6, 0, 6.1f}) && has({5, 0, 6.3f}) && has({6, 0, 6.3f}));
    // The corner is cut straight: its inner edge runs from (6, 6.1) to (6.1, 6) and its outer edge
    // from (6, 6.3) to (6.3, 6).
    EXPECT_TRUE(has({6, 0, 6.1f}) && has({6, 0, 6.3f}) && has({6.3f, 0, 6}) && has({6.1f, 0, 6}));
    EXPECT_EQ(mesh->Uvs(0).size(), 32U);
}

TEST_F(AreaDrawing, RunsInnerCornersAndHolesTakeTheirReducedShapes)
{
    const Ref<AreaRenderContour> pair = Contour({{5, 5}, {6, 5}});
    // (5, 5) lies below and (6, 5) to the lower right: 0x20 + 0x10. The diagonal cell only
    // continues the same edge, so the shape and turn are those of 0x20 alone.
    EXPECT_EQ(MaskAt(*pair, {5, 6}), 0x30);
    EXPECT_EQ(StaticDef::CellVUTData()[0x30], std::make_pair(std::uint8_t{0x02}, std::uint8_t{2}));

    const Ref<AreaRenderContour> ell = Contour({{5, 5}, {6, 5}, {5, 6}});
    // Left 0x80, lower left 0x40 and below 0x20 make 0xE0, the inner corner of the L.
    EXPECT_EQ(MaskAt(*ell, {6, 6}), 0xE0);
    EXPECT_EQ(StaticDef::CellVUTData()[0xE0], std::make_pair(std::uint8_t{0x0A}, std::uint8_t{2}));

    std::vector<Vector2Int> ring;
    for (const Vector2Int& d : CityBlockHelper::PosAround) {
        ring.push_back(Vector2Int(5, 5) + d);
    }
    const Ref<AreaRenderContour> hole = Contour(ring);
    // The middle cell is not in the set, but all eight around it are, so each bit is on.
    EXPECT_EQ(MaskAt(*hole, {5, 5}), 0xFF);
}

TEST_F(AreaDrawing, VerticesAreRelativeToTheBindNode)
{
    const Ref<engine::Node> anchor = engine::Node::Create("Anchor");
    anchor->SetPosition({10, 2, 10});
    const Ref<AreaRenderContour> contour = Areas.CreateAreaRender<AreaRenderContour>("Bound", anchor);
    ASSERT_TRUE(contour);
    EXPECT_EQ(contour->GetNode()->Parent(), anchor);
    contour->SetInfoByPos(std::vector<Vector2Int>{{5, 5}}, true);
    contour->SetActive(true);
    StepFrames(2);
    const auto& vertices = contour->GetMesh()->Vertices();
    // The band's corner at (5, 0, 6.1) less the anchor's (10, 2, 10).
    EXPECT_TRUE(
        std::ranges::any_of(vertices, [](Vector3 v) { return Vector3::Distance(v, {5 - 10, -2, 6.1f - 10}) < 1e-5f; }));
}

TEST_F(AreaDrawing, NamesAreUniqueAndReleasedRendersAreReusedWithTheirCells)
{
    const Ref<AreaRenderContour> first = Areas.CreateAreaRender<AreaRenderContour>("GatherFocusContour");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetNode()->Name, "GatherFocusContour");
    EXPECT_EQ(first->GetNode()->Parent(), Areas.Root());
    test::ExpectError("AreaRender 对象重名，name = GatherFocusContour");
    // A taken name gives null, and the first render stays as it was.
    EXPECT_FALSE(Areas.CreateAreaRender<AreaRenderContour>("GatherFocusContour"));
    EXPECT_EQ(test::CountErrors("对象重名"), 1);
    EXPECT_EQ(Areas.GetOrCreate<AreaRenderContour>("GatherFocusContour"), first);
    // The name is in use, but by a render of another type, so this gives null too.
    EXPECT_FALSE(Areas.Get<AreaRenderQuad>("GatherFocusContour"));

    // Column 4, row 7, three wide and two high. The cells are stored row by row.
    first->SetInfoByRect(RectInt(4, 7, 3, 2), true);
    EXPECT_THAT(std::vector<Vector2Int>(first->Cells().begin(), first->Cells().end()),
                testing::ElementsAre(Vector2Int(4, 7), Vector2Int(5, 7), Vector2Int(6, 7), Vector2Int(4, 8),
                                     Vector2Int(5, 8), Vector2Int(6, 8)));
    // With false the cells are added to the six already there; true would replace them.
    first->SetInfoByRect(RectInt(0, 0, 1, 1), false);
    EXPECT_EQ(first->Cells().size(), 7U);

    // Takes the render out of the lookup but keeps the object. Whoever gets it next also gets its
    // seven cells, and has to replace them if they are not wanted.
    Areas.Destroy("GatherFocusContour");
    EXPECT_FALSE(Areas.Get<AreaRenderContour>("GatherFocusContour"));
    const Ref<AreaRenderContour> again = Areas.GetOrCreate<AreaRenderContour>("GatherFocusContour");
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->Cells().size(), 7U);
    Areas.Destroy("Unknown");
}

TEST_F(AreaDrawing, ShowingAChangedRenderWaitsAFrameAndTakesTheLatestRequest)
{
    const Ref<AreaRenderContour> contour = Areas.GetOrCreate<AreaRenderContour>("Test");
    contour->SetActive(false);
    EXPECT_FALSE(contour->GetNode()->ActiveSelf());

    contour->SetInfoByPos(std::vector<Vector2Int>{{1, 1}}, true);
    // Showing a changed render is put off to the next frame, whereas hiding acts at once.
    contour->SetActive(true);
    EXPECT_FALSE(contour->GetNode()->ActiveSelf());
    StepFrames(1);
    EXPECT_TRUE(contour->GetNode()->ActiveSelf());
    StepFrames(1);
    EXPECT_FALSE(contour->IsDirty());

    contour->SetActive(false);
    contour->SetDirty();
    contour->SetActive(true);
    // The showing is still pending when this comes, and the later request wins. The render also
    // stays dirty, since it is not rebuilt while hidden.
    contour->SetActive(false);
    StepFrames(2);
    EXPECT_FALSE(contour->GetNode()->ActiveSelf());
    EXPECT_TRUE(contour->IsDirty());

    // The manager's switch reaches every render, whatever each asked for last.
    const Ref<AreaRenderContour> other = Areas.GetOrCreate<AreaRenderContour>("Other");
    other->SetActive(false);
    Areas.SetActive(true);
    StepFrames(2);
    EXPECT_TRUE(contour->GetNode()->ActiveSelf());
    EXPECT_TRUE(other->GetNode()->ActiveSelf());
    Areas.SetActive(false);
    EXPECT_FALSE(contour->GetNode()->ActiveSelf());
    EXPECT_FALSE(other->GetNode()->ActiveSelf());
}

TEST_F(AreaDrawing, NoFootprintsLeaveTheOldMeshAndNoChange)
{
    const Ref<AreaRenderContour> contour = Contour({{5, 5}});
    // The version reveals a rebuild that happens to give the same number of vertices.
    const unsigned version = contour->GetMesh()->Version();
    // An empty list is ignored and not taken as an outline without cells.
    contour->SetInfoByPlaceInfos({});
    EXPECT_FALSE(contour->IsDirty());
    StepFrames(2);
    EXPECT_EQ(contour->GetMesh()->Version(), version);
    EXPECT_EQ(contour->GetMesh()->VertexCount(), 32);
}

} // namespace
} // namespace Q7::ScriptGame::City
