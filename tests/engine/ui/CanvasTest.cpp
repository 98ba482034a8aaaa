/*
 * Checks how canvases get their size, place and sorting order, how a copied widget keeps its
 * layout, and how a group's lock travels down. Rectangles and orders are read back as numbers,
 * without comparing pixels. Some changes are seen at once, while others need a Step or a forced
 * canvas update before they are read.
 */
#include "engine/RegisterTypes.h"
#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasRenderer.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "support/engine/UiTest.h"

namespace engine {
namespace {

using CanvasTest = test::UiTest;

TEST_F(CanvasTest, TheDesignSizeFitsEveryScreen)
{
    const Ref<Canvas> canvas = Root->GetComponent<Canvas>();
    Root->AddComponent<CanvasScaler>();
    EXPECT_EQ(RectOf(Root).Size(), Vector2(886, 1920));

    Screen::SetSize(443, 1200);
    Step();
    // The smaller ratio wins: 443 / 886 is 0.5 and 1200 / 1920 is 0.625. Divided by 0.5, the
    // screen becomes 886 x 2400 in design units, so the width fits and the height has room to
    // spare.
    EXPECT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_EQ(RectOf(Root).Size(), Vector2(886, 2400));
    EXPECT_EQ(RectOf(Root).WorldCorners()[2], Vector3(443, 1200, 0));

    Screen::SetSize(1000, 960);
    Canvas::ForceUpdateAll();
    // Here the height decides: 960 / 1920 is 0.5, which makes the width 1000 / 0.5 = 2000.
    EXPECT_EQ(RectOf(Root).Size(), Vector2(2000, 1920));
}

TEST_F(CanvasTest, ACameraCanvasFillsTheViewWhereverTheCameraGoes)
{
    // The holder's offset and scale must not show: the canvas is placed from the camera alone.
    const Ref<Node> holder = Node::Create("UIRoot");
    holder->SetLocalPosition({7, 8, 9});
    holder->SetLocalScale({2, 2, 2});
    Root->SetParent(holder, false);
    const Ref<Camera> camera = Node::Create("Camera")->AddComponent<Camera>();
    Root->GetComponent<Canvas>()->SetMode(CanvasMode::ScreenSpaceCamera);
    Root->GetComponent<Canvas>()->SetCamera(camera);
    camera->GetNode()->SetLocalPosition({30, 5, -2});
    camera->GetNode()->SetLocalEulerAngles({20, 45, 0});

    for (const bool orthographic : {false, true}) {
        camera->Orthographic = orthographic;
        Step();
        // Corner 2 is the top right one, so it must land on the screen's far corner in both
        // projections, 100 units in front of the camera.
        const Vector3 topRight = camera->WorldToScreenPoint(RectOf(Root).WorldCorners()[2]);
        EXPECT_NEAR(topRight.x, 886, 0.05);
        EXPECT_NEAR(topRight.y, 1920, 0.05);
        EXPECT_NEAR(topRight.z, 100, 0.05);
    }
}

TEST_F(CanvasTest, ACanvasThatGetsNestedHasItsOwnRectangleBackAndSortsWithItsParent)
{
    Root->GetComponent<Canvas>()->SetSortingOrder(40000);
    const Ref<Node> widget = AddRect(nullptr, "Widget", {10, 20, 30, 40});
    const Ref<Canvas> nested = widget->AddComponent<Canvas>();
    nested->SetSortingOrder(7);
    // Without a parent the widget is a root canvas and takes the screen's size, while its own
    // rectangle is kept for later.
    ASSERT_EQ(RectOf(widget).Size(), Screen::Size());

    widget->SetParent(Root, false);

    EXPECT_EQ(RectOf(widget).OffsetMin(), Vector2(10, 20));
    EXPECT_EQ(RectOf(widget).Size(), Vector2(30, 40));
    // A nested canvas reports its parent's order. 40000 does not fit into 16 signed bits and wraps
    // round to -25536.
    EXPECT_EQ(nested->SortingOrder(), 40000 - 65536);
    nested->SetOverrideSorting(true);
    EXPECT_EQ(nested->SortingOrder(), 7);
}

TEST_F(CanvasTest, ACopyOfAWidgetSitsAndLooksLikeItsOriginal)
{
    RegisterTypes();
    const Ref<Node> list = AddRect(Root, "List", {100, 100, 400, 400});
    RectOf(list).SetPivot({0, 1});
    const Ref<Node> row = AddRect(list, "Row", {});
    RectOf(row).SetAnchors({0, 1}, {1, 1});
    // The anchors span the list's top edge, so these offsets make a row of 400 - 20 = 380 by 80 -
    // 20 = 60.
    RectOf(row).SetOffsets({10, -80}, {-10, -20});
    const Ref<Image> bar = AddImage(row, "Bar", {}, Color::Green)->GetComponent<Image>();
    bar->GetRectTransform().Stretch();
    bar->SetImageType(ImageType::Filled);
    bar->SetFillAmount(0.3f);

    const Ref<Image> copy = Instantiate(row, list)->GetComponentInChildren<Image>();
    Step();

    EXPECT_EQ(copy->GetRectTransform().WorldCorners(), bar->GetRectTransform().WorldCorners());
    EXPECT_EQ(copy->GetCanvasRenderer().GetMesh().VertexCount(), 8);
    EXPECT_EQ(copy->GetCanvasRenderer().GetMesh().Vertex(0).Color, Color32(0, 255, 0));
}

TEST_F(CanvasTest, AGroupTellsTheComponentsBelowWhenItLocksThem)
{
    struct Control : UiComponent
    {
        // Asks again on each notice and keeps the answer, so a notice that failed to arrive would
        // leave the old value standing.
        void OnCanvasGroupChanged() override { IsUsable = CanvasGroup::AllowsInteraction(*GetNode()); }
        bool IsUsable = true;
    };
    const Ref<Control> control = AddRect(AddRect(Root, "Panel", {}), "Button", {})->AddComponent<Control>();
    const Ref<CanvasGroup> group = Root->AddComponent<CanvasGroup>();

    group->SetInteractable(false);
    EXPECT_FALSE(control->IsUsable);
    // The group stays set to not interactable, but a disabled group no longer counts.
    group->SetEnabled(false);
    EXPECT_TRUE(control->IsUsable);
}

} // namespace
} // namespace engine
