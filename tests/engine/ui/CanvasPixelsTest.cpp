/*
 * Draws canvases, sprites and meshes into a screen of 100 x 100 pixels and compares single pixels
 * with the colours expected there. A test builds its nodes, calls Draw to step one frame and keep
 * its picture, and then reads that picture through Pixel, so a change to a node shows only after
 * another Draw. Areas and pixels count from the same corner, which lets the expected colours be
 * worked out from the rectangles. One test counts draw calls instead, as skipped work cannot be
 * seen in the picture.
 */
#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layers.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasRenderer.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/masks/RectMask.h"
#include "engine/ui/masks/StencilMask.h"
#include "support/engine/PixelTest.h"
#include "support/engine/UiTest.h"

namespace engine {
namespace {

using test::IsColor;

constexpr Rect kScreen{0, 0, 100, 100};

/// A window on a camera, over black, on a screen of 100 x 100 pixels.
class CanvasPixelsTest : public test::UiTest
{
public:
    // The picture is taken after the step and replaces the last one, so Pixel needs at least one
    // Draw before it.
    void Draw()
    {
        Step();
        m_Frame = m_Pictures.Take();
    }

    Color32 Pixel(int x, int y) const { return m_Frame->GetPixel(x, y); }

    void PutOnCamera(const Ref<Node>& window) const
    {
        window->GetComponent<Canvas>()->SetMode(CanvasMode::ScreenSpaceCamera);
        window->GetComponent<Canvas>()->SetCamera(UiCamera);
    }

    /// Two pixels side by side, without blending between them.
    static Ptr<Texture2D> Halves(Color left, Color right)
    {
        Ptr<Texture2D> texture = New<Texture2D>(2, 1);
        texture->Filter = FilterMode::Point;
        texture->SetPixel(0, 0, left);
        texture->SetPixel(1, 0, right);
        return texture;
    }

    Ref<Camera> UiCamera;

protected:
    // The screen gets its size before the base class sets up, so what is built there starts out
    // with 100 x 100. Root exists only after that call and can then be handed to the camera.
    void SetUp() override
    {
        Screen::SetSize(100, 100);
        UiTest::SetUp();
        UiCamera = Node::Create("UICamera")->AddComponent<Camera>();
        UiCamera->Orthographic = true;
        PutOnCamera(Root);
    }

private:
    test::Snapshots m_Pictures;
    Ptr<Texture2D> m_Frame;
};

// The layers grow wider the lower they are sorted: Lifted at 30 ends at pixel 25, Dialog at 20
// ends at 50, the sprite at 10 ends between 62 and 87, and Back fills the rest. So one pixel in
// each strip shows the topmost layer there. Lifted is Back's earlier sibling and is on top only
// through its own sorting order.
TEST_F(CanvasPixelsTest, CanvasesAndRenderersShareOneSortingOrder)
{
    const Ref<Node> lifted = AddImage(Root, "Lifted", {0, 0, 25, 100}, Color::White);
    const Ref<Canvas> nested = lifted->AddComponent<Canvas>();
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(30);
    AddImage(Root, "Back", kScreen, Color::Red);
    const Ref<Node> dialog = AddCanvas("Dialog", 20)->GetNode();
    PutOnCamera(dialog);
    AddImage(dialog, "Panel", {0, 0, 50, 100}, Color::Green);

    const Ref<Node> effect = Node::Create("Effect");
    effect->SetPosition({-2.5f, 0, 50});
    effect->SetLocalScale({500, 1000, 1});
    const Ref<SpriteRenderer> renderer = effect->AddComponent<SpriteRenderer>();
    renderer->ShownSprite = New<Sprite>(Halves(Color::Blue, Color::Blue));
    renderer->SortingOrder = 10;

    Draw();

    EXPECT_THAT(Pixel(12, 50), IsColor(Color::White));
    EXPECT_THAT(Pixel(37, 50), IsColor(Color::Green));
    EXPECT_THAT(Pixel(62, 50), IsColor(Color::Blue));
    EXPECT_THAT(Pixel(87, 50), IsColor(Color::Red));
}

// The two plain images could share a batch, but the textured one lies between them. All three
// cover pixel 50, so drawing Over together with Under would turn it blue.
TEST_F(CanvasPixelsTest, BatchingKeepsTheOrderOfWhatOverlaps)
{
    AddImage(Root, "Under", {0, 0, 60, 100}, Color::Red);
    AddRect(Root, "Between", {20, 0, 60, 100})->AddComponent<RawImage>()->SetTexture(Halves(Color::Blue, Color::Blue));
    const Ref<Node> over = AddImage(Root, "Over", {40, 0, 20, 100}, Color::Green);
    Draw();
    EXPECT_THAT(Pixel(10, 50), IsColor(Color::Red));
    EXPECT_THAT(Pixel(30, 50), IsColor(Color::Blue));
    EXPECT_THAT(Pixel(50, 50), IsColor(Color::Green));

    // As first sibling Over is drawn before both others, and Between now covers it at pixel 50.
    over->SetAsFirstSibling();
    Draw();
    EXPECT_THAT(Pixel(50, 50), IsColor(Color::Blue));
}

TEST_F(CanvasPixelsTest, ColourTintAndGroupAlphasMultiply)
{
    Root->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    const Ref<Node> panel = AddImage(Root, "Panel", kScreen, {1, 0.5f, 1});
    panel->GetComponent<CanvasRenderer>()->SetTint({1, 1, 0});
    Draw();
    // Colour times tint is {1, 0.5, 0}, and half of that over black gives {0.5, 0.25, 0}.
    EXPECT_THAT(Pixel(50, 50), IsColor(Color(0.5f, 0.25f, 0)));

    // The root's group still counts through a nested canvas that sorts on its own, so the two
    // alphas make 0.5 * 0.5 = 0.25.
    panel->AddComponent<Canvas>()->SetOverrideSorting(true);
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Draw();
    EXPECT_THAT(Pixel(50, 50), IsColor(Color(0.25f, 0.125f, 0)));
}

// Inner starts at 40 - 40 = 0, so the masks leave x from 40 to 100 and y from 0 to 50 in common.
// The picture still spans 0 to 100 and changes colour at 50. Squeezed into the visible part it
// would change at 70, and pixel 52 would be red.
TEST_F(CanvasPixelsTest, NestedRectMasksCutWithoutDistortingThePicture)
{
    const Ref<Node> outer = AddRect(Root, "Outer", {40, 0, 60, 100});
    outer->AddComponent<RectMask>();
    const Ref<Node> inner = AddRect(outer, "Inner", {-40, 0, 100, 50});
    inner->AddComponent<RectMask>();
    AddRect(inner, "Content", kScreen)->AddComponent<RawImage>()->SetTexture(Halves(Color::Red, Color::Green));

    Draw();

    EXPECT_THAT(Pixel(39, 25), IsColor(Color::Black));
    EXPECT_THAT(Pixel(40, 25), IsColor(Color::Red));
    EXPECT_THAT(Pixel(52, 49), IsColor(Color::Green));
    EXPECT_THAT(Pixel(52, 50), IsColor(Color::Black));
}

// Outer's sprite is clear on its right, so its mask lets only x below 50 through. Inner limits its
// child to y below 50, and Content starts at x 25, which leaves green from 25 to 50 in the lower
// half.
TEST_F(CanvasPixelsTest, NestedStencilMasksCutToTheirShapesAndLeaveNoTrace)
{
    const Ref<Node> outer = AddImage(Root, "Outer", kScreen);
    outer->GetComponent<Image>()->SetSprite(New<Sprite>(Halves(Color::Red, Color::Clear)));
    outer->AddComponent<StencilMask>();
    const Ref<Node> inner = AddImage(outer, "Inner", {0, 0, 100, 50});
    inner->AddComponent<StencilMask>()->ShowGraphic = false;
    AddImage(inner, "Content", {25, 0, 75, 100}, Color::Green);
    // Later's child reaches down to 90 - 90 = 0, across the area of the earlier masks. Only the
    // part above y 90 may show, so pixel (5, 25) would turn blue if a stencil value left behind
    // there let it through.
    const Ref<Node> later = AddImage(Root, "Later", {0, 90, 10, 10});
    later->AddComponent<StencilMask>();
    AddImage(later, "Content", {0, -90, 10, 100}, Color::Blue);

    Draw();

    EXPECT_THAT(Pixel(37, 25), IsColor(Color::Green));
    EXPECT_THAT(Pixel(75, 25), IsColor(Color::Black));
    EXPECT_THAT(Pixel(37, 75), IsColor(Color::Red));
    EXPECT_THAT(Pixel(5, 25), IsColor(Color::Red));
    EXPECT_THAT(Pixel(5, 95), IsColor(Color::Blue));
}

// Canvas and model are both 10 units wide and centred on the same axis, the model at depth 30 and
// the canvas at 60. The centre pixel lies on both and shows which one won.
TEST_F(CanvasPixelsTest, AWorldCanvasThatDrawsOverTheSceneShowsThroughTheModelInFrontOfIt)
{
    UiCamera->OrthographicSize = 5;
    const Ref<Canvas> signs = AddCanvas("Signs");
    signs->SetMode(CanvasMode::WorldSpace);
    signs->GetNode()->SetPosition({0, 0, 60});
    RectOf(signs->GetNode()).SetSizeDelta({10, 10});
    AddImage(signs->GetNode(), "Sign", {0, 0, 10, 10}, Color::Green);
    const Ref<MeshRenderer> model = Node::Create("Model")->AddComponent<MeshRenderer>();
    model->GetNode()->SetPosition({0, 0, 30});
    model->SetSharedMesh(MakeQuad({-5, -5}, {5, 5}));
    model->SetSharedMaterial(New<Material>(Shader::kUnlit));
    model->SharedMaterial()->SetMainColor(Color::Red);
    Draw();
    EXPECT_THAT(Pixel(50, 50), IsColor(Color::Red)) << "a canvas in the scene stands behind the nearer model";

    signs->SetDrawsOverScene(true);
    Draw();
    EXPECT_THAT(Pixel(50, 50), IsColor(Color::Green));
}

TEST_F(CanvasPixelsTest, TheRootsLayerAndPlaneDistanceHideAWindow)
{
    UiCamera->CullingMask = 1 << Layers::kUi;
    AddImage(Root, "Panel", kScreen, Color::Red)->SetLayer(Layers::kUi);
    // The panel itself stays on a layer the camera draws, so it is the root canvas's layer that
    // hides the window.
    Root->SetLayer(Layers::FromName("ui_hidden"));
    Draw();
    EXPECT_THAT(Pixel(50, 50), IsColor(Color::Black));

    Root->SetLayer(Layers::kUi);
    Draw();
    EXPECT_THAT(Pixel(50, 50), IsColor(Color::Red));

    // A negative distance puts the canvas's plane behind the camera.
    Root->GetComponent<Canvas>()->SetPlaneDistance(-10000);
    Draw();
    EXPECT_THAT(Pixel(50, 50), IsColor(Color::Black));
}

// The world camera draws first, having the lower Depth, and sees just the sea. The UI camera
// clears depth only and would leave that picture standing. A cover that hides it all makes the
// sea's draw needless, which the count of draw calls tells: 1 for the cover alone, 2 with the sea.
TEST_F(CanvasPixelsTest, AnOpaqueImageThatFillsTheScreenSparesDrawingTheCamerasBehindIt)
{
    UiCamera->CullingMask = 1 << Layers::kUi;
    UiCamera->Clear = CameraClear::DepthOnly;
    Root->SetLayer(Layers::kUi);
    const Ref<Camera> world = Node::Create("World")->AddComponent<Camera>();
    world->Orthographic = true;
    world->Depth = -1;
    world->CullingMask = 1;
    const Ref<Node> sea = Node::Create("Sea");
    sea->SetPosition({0, 0, 50});
    sea->SetLocalScale({500, 1000, 1});
    sea->AddComponent<SpriteRenderer>()->ShownSprite = New<Sprite>(Halves(Color::Blue, Color::Blue));

    struct Case
    {
        // Names the case in the message of a failed expectation.
        const char* Cover;
        // Returns the topmost node it added, as the loop sets the layer on that node and destroys
        // it to remove the whole cover.
        std::function<Ref<Node>(const Ref<Node>& root)> Add;
        bool HidesTheWorld;
    };
    const std::vector<Case> cases{
        {"an opaque image over all of it", [](const Ref<Node>& root) { return AddImage(root, "C", kScreen); }, true},
        {"one on an overlay canvas",
         [](const Ref<Node>& /*root*/) {
             const Ref<Node> canvas = AddCanvas("Overlay")->GetNode();
             AddImage(canvas, "C", kScreen);
             return canvas;
         },
         true},
        {"one a little see-through",
         [](const Ref<Node>& root) { return AddImage(root, "C", kScreen, Color::White.WithAlpha(0.99f)); }, false},
        {"one under a group's alpha",
         [](const Ref<Node>& root) {
             const Ref<Node> image = AddImage(root, "C", kScreen);
             image->AddComponent<CanvasGroup>()->SetAlpha(0.99f);
             return image;
         },
         false},
        {"one that leaves a strip", [](const Ref<Node>& root) { return AddImage(root, "C", {0, 0, 100, 99}); }, false},
        {"one with a picture, which may have holes",
         [](const Ref<Node>& root) {
             const Ref<Node> image = AddImage(root, "C", kScreen);
             // Both halves are opaque white, yet the image does not count as a cover: having a
             // picture is enough to rule it out.
             image->GetComponent<Image>()->SetSprite(New<Sprite>(Halves(Color::White, Color::White)));
             return image;
         },
         false},
        {"one that a mask cuts",
         [](const Ref<Node>& root) {
             const Ref<Node> mask = AddRect(root, "Mask", {0, 0, 100, 50});
             mask->AddComponent<RectMask>();
             AddImage(mask, "C", kScreen);
             return mask;
         },
         false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Cover);
        const Ref<Node> cover = test.Add(Root);
        cover->SetLayer(Layers::kUi);
        Draw();
        EXPECT_EQ(RenderPipeline::Stats().DrawCalls, test.HidesTheWorld ? 1 : 2);
        if (test.HidesTheWorld) {
            EXPECT_THAT(Pixel(5, 5), IsColor(Color::White));
        }
        // The cover has to be gone before the next case, or its draw call would be counted there
        // as well.
        Destroy(cover);
        Step();
    }
}

// Far, Flat and Culled are red and come after Mirrored, so any of them that was drawn over the
// centre would hide the green.
TEST_F(CanvasPixelsTest, MirroredNodesShowAndBrokenOnesHideAlone)
{
    AddImage(Root, "Mirrored", kScreen, Color::Green)->SetLocalScale({-1, 1, 1});
    AddImage(Root, "Far", kScreen, Color::Red)->SetLocalPosition({kInfinity, 0, 0});
    AddImage(Root, "Flat", kScreen, Color::Red)->SetLocalScale(Vector3::Zero);
    AddImage(Root, "Culled", kScreen, Color::Red)->GetComponent<CanvasRenderer>()->SetCulled(true);
    // This canvas is not put on the camera, and it shows above the root canvas in spite of its
    // order of -5.
    AddImage(AddCanvas("Overlay", -5)->GetNode(), "Corner", {0, 0, 10, 10}, Color::Blue);

    Draw();

    EXPECT_THAT(Pixel(50, 50), IsColor(Color::Green));
    EXPECT_THAT(Pixel(5, 5), IsColor(Color::Blue));
}

} // namespace
} // namespace engine
