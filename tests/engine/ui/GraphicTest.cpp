/*
 * Checks when a graphic's mesh is filled again and in which order queued rebuilds run. A test
 * changes a Probe, runs frames with Step or forces a canvas update, and then reads the fill count
 * or the mesh held by the CanvasRenderer. Changes made between two frames are gathered, so several
 * of them cost one fill.
 */
#include "engine/ui/canvas/CanvasRenderer.h"
#include "engine/ui/canvas/RebuildRegistry.h"
#include "engine/ui/graphics/MeshEffect.h"
#include "support/engine/UiTest.h"

namespace engine {
namespace {

/// Counts its mesh fills, and lets a test act inside them.
struct Probe : MaskableGraphic
{
    void FillMesh(UiVertexBuffer& buffer) override
    {
        ++Fills;
        MaskableGraphic::FillMesh(buffer);
        // Runs after the count and the base fill, so an action that throws or dirties a graphic
        // does so with this fill already counted.
        OnFill();
    }

    int Fills = 0;
    Action<> OnFill;
};

class GraphicTest : public test::UiTest
{
public:
    Ref<Probe> AddProbe() { return AddRect(Root, "Probe", {0, 0, 100, 100})->AddComponent<Probe>(); }
};

TEST_F(GraphicTest, OnlyWhatChangedIsRebuiltAndOnlyOnce)
{
    const Ref<Probe> changed = AddProbe();
    const Ref<Probe> moved = AddProbe();
    Step();

    changed->SetColor(Color::Red);
    // With the pivot in the middle, a width of 50 puts vertex 2, the top right corner, at x = 50 /
    // 2 = 25, while the untouched height of 100 keeps it at y = 50.
    changed->GetRectTransform().SetSize(0, 50);
    moved->GetRectTransform().SetAnchoredPosition({300, 300});
    // Setting the colour it already has must not dirty the graphic, and neither must a move, so
    // its only fill is the one from the first Step.
    moved->SetColor(moved->GetColor());
    StepFrames(3);

    EXPECT_EQ(changed->Fills, 2);
    EXPECT_EQ(moved->Fills, 1);
    EXPECT_EQ(changed->GetCanvasRenderer().GetMesh().Vertex(2).Position, Vector3(25, 50, 0));
    EXPECT_EQ(changed->GetCanvasRenderer().GetMesh().Vertex(2).Color, Color32(255, 0, 0));
}

TEST_F(GraphicTest, OneThatIsDirtiedDuringARebuildIsDoneInTheSameFrame)
{
    const Ref<Probe> sprites = AddProbe();
    const Ref<Probe> text = AddProbe();
    // Filling one graphic dirties another in the middle of the pass. The single Step below must
    // still end with the green mesh.
    text->OnFill = [sprites] { sprites->SetColor(Color::Green); };

    Step();

    EXPECT_EQ(sprites->GetCanvasRenderer().GetMesh().Vertex(0).Color, Color32(0, 255, 0));
}

TEST_F(GraphicTest, ARebuildThatThrowsDestroysOrNeverSettlesStopsNoOther)
{
    const Ref<Probe> restless = AddProbe();
    const Ref<Probe> throwing = AddProbe();
    const Ref<Probe> doomed = AddProbe();
    const Ref<Probe> last = AddProbe();
    // Dirties itself in each of its fills, so the pass has to give up on it at some point for Step
    // to return at all.
    restless->OnFill = [restless] { restless->SetVerticesDirty(); };
    throwing->OnFill = [doomed] {
        // The destroyed graphic was dirtied in the same frame, so the queue may still hold it when
        // its node goes.
        DestroyImmediate(doomed->GetNode());
        throw std::runtime_error("no mesh");
    };
    test::ExpectError("no mesh");

    Step();

    EXPECT_EQ(last->Fills, 1);
}

TEST_F(GraphicTest, ACulledGraphicCatchesUpWhenItIsShownAgain)
{
    const Ref<Probe> probe = AddProbe();
    probe->GetCanvasRenderer().SetCulled(true);
    Step();
    // Culling puts the fill off but does not drop it: the graphic stays dirty and is filled in the
    // first frame after it is shown.
    EXPECT_EQ(probe->Fills, 0);

    probe->GetCanvasRenderer().SetCulled(false);
    Step();
    EXPECT_EQ(probe->Fills, 1);
}

TEST_F(GraphicTest, AnEffectChangesTheMeshWhileItIsEnabled)
{
    struct Triangle : MeshEffect
    {
        void ModifyMesh(UiVertexBuffer& buffer) override
        {
            // The quad has vertices 0 to 3, so the copy gets index 4, which the triangle below
            // uses.
            buffer.AddVertex(buffer.Vertex(0));
            buffer.AddTriangle(0, 1, 4);
        }
    };
    const Ref<Probe> probe = AddProbe();
    Step();
    const Ref<Triangle> effect = probe->GetNode()->AddComponent<Triangle>();
    Step();
    EXPECT_THAT(probe->GetCanvasRenderer().GetMesh().Indices(), testing::ElementsAre(0, 1, 2, 2, 3, 0, 0, 1, 4));

    // Switching the effect off must cause a refill by itself. Without one the mesh would keep its
    // fifth vertex.
    effect->SetEnabled(false);
    Step();
    EXPECT_EQ(probe->GetCanvasRenderer().GetMesh().VertexCount(), 4);
}

TEST_F(GraphicTest, LayoutsRunRootFirstAndBeforeAnyMesh)
{
    struct Recorder : Component, IRebuildable
    {
        explicit Recorder(std::string& log) : Log(log) {}
        void Rebuild(RebuildPhase phase) override { Log += GetNode()->Name + std::to_string(int(phase)) + " "; }
        std::string& Log;
    };
    std::string log;
    AddProbe()->OnFill = [&log] { log += "mesh"; };
    const Ref<Node> outer = AddRect(Root, "outer", {});
    // The inner node is queued first and each node twice, so the expected log shows that depth
    // decides the order and that a repeated request adds no second call.
    for (const Ref<Node>& node : {AddRect(outer, "inner", {}), outer}) {
        const Ref<Recorder> recorder = node->AddComponent<Recorder>(log);
        RebuildRegistry::QueueLayout(*recorder, *recorder);
        RebuildRegistry::QueueLayout(*recorder, *recorder);
    }

    Canvas::ForceUpdateAll();

    EXPECT_EQ(log, "outer0 inner0 outer1 inner1 outer2 inner2 mesh");
}

TEST_F(GraphicTest, APixelPerfectCanvasSnapsTheRectangle)
{
    const Ref<Image> image = AddImage(Root, "Line", {10.25f, 20.75f, 30, 1.5f})->GetComponent<Image>();
    Root->GetComponent<Canvas>()->SetPixelPerfect(true);

    const Rect snapped = image->PixelSnappedRect();

    // The expected values are those of rounding each edge: 10.25 to 10, 20.75 to 21, 40.25 to 40
    // and 22.25 to 22. The height is then 22 - 21 = 1, whereas rounding 1.5 by itself would give
    // 2.
    EXPECT_EQ(image->GetNode()->TransformPoint(Vector3(snapped.Min())), Vector3(10, 21, 0));
    EXPECT_EQ(snapped.Size(), Vector2(30, 1));
}

} // namespace
} // namespace engine
