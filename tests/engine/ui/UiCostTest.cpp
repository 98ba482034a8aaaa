/*
 * Guards the cost of drawing a large list: how many draw calls it takes, and what is rebuilt when
 * nothing changes or when the list only moves. `SetUp` builds the window and draws it once, so
 * each test starts from a finished frame. The tests then compare the pipeline's draw calls, the
 * merged mesh's version and the running totals of `RebuildRegistry` between frames.
 */
#include "engine/render/Mesh.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/canvas/CanvasDrawer.h"
#include "engine/ui/canvas/RebuildRegistry.h"
#include "engine/ui/layout/LinearLayout.h"
#include "engine/ui/masks/RectMask.h"
#include "engine/ui/text/Text.h"
#include "support/engine/UiTest.h"

namespace engine {
namespace {

/// A window with a clipped list of 40 rows. A row is a plate, an icon, a name and a button with a caption: 200
/// graphics, which take turns between the atlas and the font.
class UiCostTest : public test::UiTest
{
public:
    void Draw() { FrameLoop::Step(kFrame, Drawing::Yes); }

    // Looks the mesh up afresh on each call, through the first batch. Its part 0 holds the
    // pictures and part 1 the labels.
    const Mesh& MergedMesh() const { return *Root->GetComponent<Canvas>()->Drawer()->Batches().front().Geometry; }

    Ref<Node> List;

protected:
    void SetUp() override
    {
        UiTest::SetUp();
        const Ref<Node> viewport = AddPicture(Root, {20, 20, 840, 1830});
        viewport->AddComponent<RectMask>();
        // Forty rows of 46 make 1840, which is 10 more than the viewport shows, so the mask has
        // something to clip.
        List = AddRect(viewport, "List", {0, 0, 840, 1840});
        List->AddComponent<VerticalLayout>()->SetControls(1, false);
        for (int i = 0; i < 40; ++i) {
            const Ref<Node> row = AddPicture(List, {0, 0, 840, 46});
            AddPicture(row, {4, 4, 38, 38});
            AddLabel(row, {50, 0, 400, 46}, "Worker 工人 " + std::to_string(i));
            AddLabel(AddPicture(row, {600, 4, 200, 38}), {0, 0, 200, 38}, "Assign");
        }
        Draw();
    }

private:
    Ref<Node> AddPicture(const Ref<Node>& parent, Rect area) const
    {
        Ref<Node> node = AddImage(parent, "Picture", area);
        // Each picture has a sprite of its own, but all of them cut from one texture, which is
        // what lets them share a draw call.
        node->GetComponent<Image>()->SetSprite(New<Sprite>(m_Atlas, Rect(0, 0, 8, 8)));
        return node;
    }

    static void AddLabel(const Ref<Node>& parent, Rect area, std::string text)
    {
        const Ref<Text> label = AddRect(parent, "Label", area)->AddComponent<Text>();
        label->SetFontSize(22);
        label->SetText(std::move(text));
    }

    Ptr<Texture2D> m_Atlas = New<Texture2D>(64, 64);
};

TEST_F(UiCostTest, PicturesFromOneAtlasAndLabelsInOneFontTakeTwoDrawCalls)
{
    // Pictures and labels alternate in the tree, but rows do not overlap and the labels lie on top
    // of their plates, so drawing all pictures first looks the same.
    EXPECT_EQ(RenderPipeline::Stats().DrawCalls, 2);
    constexpr std::size_t kIndicesPerQuad = 6;
    EXPECT_GE(MergedMesh().Triangles(0).size() / kIndicesPerQuad, 120u);
    // The shortest row has 15 visible glyphs: 6 in "Worker", 2 Chinese ones, 1 digit and 6 in
    // "Assign". Only 39 rows are asked for, as the list does not fit whole.
    EXPECT_GE(MergedMesh().Triangles(1).size() / kIndicesPerQuad, 39u * 15);
}

TEST_F(UiCostTest, AnIdleFrameRebuildsNothingAndScrollingOnlyMergesAgain)
{
    const RebuildRegistry::Counters before = RebuildRegistry::Totals();
    const unsigned merged = MergedMesh().Version();
    // Without these checks, counters that never count would pass the equalities below.
    ASSERT_GT(before.Layouts, 0u);
    ASSERT_GE(before.Graphics, 200u);

    Draw();
    Draw();
    EXPECT_EQ(MergedMesh().Version(), merged);

    // A shift alone leaves each graphic's own geometry and the layout valid; only the merged mesh,
    // which holds them all in place, has to be made again.
    RectOf(List).SetAnchoredPosition(RectOf(List).AnchoredPosition() + Vector2(0, 100));
    Draw();
    EXPECT_NE(MergedMesh().Version(), merged);
    EXPECT_EQ(RebuildRegistry::Totals().Layouts, before.Layouts);
    EXPECT_EQ(RebuildRegistry::Totals().Graphics, before.Graphics);
}

} // namespace
} // namespace engine
