/*
 * Checks which nodes lie under a screen point and in which order they are reported, over canvases,
 * masks, cameras and colliders. Each test builds a small scene, then asks for the topmost name
 * with HitAt or for the whole list with HitsAt, front to back. Order is part of the result, so the
 * scenes are often built in another order than the one expected. An empty name stands for no hit.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasRenderer.h"
#include "engine/ui/events/CanvasRaycaster.h"
#include "engine/ui/events/WorldRaycaster.h"
#include "engine/ui/masks/RectMask.h"
#include "engine/ui/masks/StencilMask.h"
#include "support/engine/UiTest.h"

namespace engine {
namespace {

constexpr Rect kSquare{100, 100, 200, 200};
// The middle of kSquare: 100 + 200 / 2 on both axes.
constexpr Vector2 kInSquare{200, 200};

struct Veto : Component, IRaycastFilter
{
    bool AllowsHit(Vector2 /*screenPoint*/, const Camera* /*camera*/) const override { return false; }
};

class HitTestingTest : public test::UiTest
{
public:
    // Keeps the order in which RaycastAll returns the hits, since the tests compare it exactly.
    std::vector<std::string> HitsAt(Vector2 point) const
    {
        std::vector<std::string> names;
        for (const PointerHit& hit : Events->RaycastAll(point)) {
            names.push_back(hit.Target->Name);
        }
        return names;
    }

    static Ref<Camera> AddCamera(std::string name) { return Node::Create(std::move(name))->AddComponent<Camera>(); }
};

TEST_F(HitTestingTest, HitsComeBySortingOrderAndThenAgainstTheOrderOfDrawing)
{
    AddImage(AddCanvas("Dialog", 5)->GetNode(), "Dialog", kSquare);
    AddImage(AddCanvas("Below", -1)->GetNode(), "Below", kSquare);
    const Ref<Node> lifted = AddImage(Root, "Lifted", kSquare);
    const Ref<Node> first = AddImage(Root, "First", kSquare);
    AddImage(first, "Child", {0, 0, 200, 200});
    const Ref<Node> nested = AddImage(Root, "Nested", kSquare);
    AddImage(Root, "Last", kSquare);
    for (const Ref<Node>& node : {lifted, nested}) {
        // Both canvases ask for order 9, but only Lifted also overrides the sorting. Nested
        // therefore stays at its drawn place within Root, between Last and First, and Lifted comes
        // ahead of Dialog with its 5.
        node->AddComponent<Canvas>()->SetSortingOrder(9);
        node->AddComponent<CanvasRaycaster>();
    }
    lifted->GetComponent<Canvas>()->SetOverrideSorting(true);

    EXPECT_THAT(HitsAt(kInSquare),
                testing::ElementsAre("Lifted", "Dialog", "Last", "Nested", "Child", "First", "Below"));
}

TEST_F(HitTestingTest, EachOfTheseLetsATouchThrough)
{
    using Change = void (*)(const Ref<Node>& panel, const Ref<Node>& button);
    // The lambdas are generic, so the node types depend on a template parameter and the member
    // templates need the word "template" in front of them. Capturing nothing, they still convert
    // to the plain function pointer Change.
    const std::pair<const char*, Change> cases[] = {
        {"no target", [](auto&, auto& button) { button->template GetComponent<Image>()->RaycastTarget = false; }},
        {"disabled", [](auto&, auto& button) { button->template GetComponent<Image>()->SetEnabled(false); }},
        {"culled", [](auto&, auto& button) { button->template GetComponent<CanvasRenderer>()->SetCulled(true); }},
        {"inactive", [](auto& panel, auto&) { panel->SetActive(false); }},
        {"scale zero", [](auto& panel, auto&) { panel->SetLocalScale(Vector3::Zero); }},
        {"at infinity", [](auto& panel, auto&) { panel->SetLocalPosition({kInfinity, kInfinity, 0}); }},
        {"filter", [](auto& panel, auto&) { panel->template AddComponent<Veto>(); }},
        {"group", [](auto& panel, auto&) { panel->template AddComponent<CanvasGroup>()->BlocksRaycasts = false; }},
        {"raycaster",
         [](auto& panel, auto&) { panel->Parent()->template GetComponent<CanvasRaycaster>()->SetEnabled(false); }},
    };
    AddImage(Root, "Behind", kSquare);
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        const Ref<Node> panel = AddRect(AddCanvas("Window", 1)->GetNode(), "Panel", kSquare);
        const Ref<Node> button = AddImage(panel, "Button", {0, 0, 200, 200});
        // The button must be hit before the change. Otherwise a case could pass because the window
        // was never in the way.
        ASSERT_EQ(HitAt(kInSquare), "Button");

        change(panel, button);

        // No frame is stepped after the change, so it has to count for hits at once.
        EXPECT_THAT(HitsAt(kInSquare), testing::ElementsAre("Behind"));
        // Takes the whole window away, canvas included, so the next case starts with nothing but
        // Behind.
        DestroyImmediate(panel->Parent());
    }
}

TEST_F(HitTestingTest, AGraphicThatShowsNothingIsStillHit)
{
    // Ignores requests to dirty its vertices or material, so it is a touch target that draws
    // nothing.
    struct TouchArea : MaskableGraphic
    {
        void SetVerticesDirty() override {}
        void SetMaterialDirty() override {}
    };
    AddRect(Root, "Area", kSquare)->AddComponent<TouchArea>();
    // Alpha only affects how the group looks. BlocksRaycasts is what lets touches through, and it
    // is left as it is.
    Root->AddComponent<CanvasGroup>()->SetAlpha(0);
    Step();

    EXPECT_EQ(HitAt(kInSquare), "Area");
}

TEST_F(HitTestingTest, NestedMasksLimitHits)
{
    const Ref<Node> outer = AddRect(Root, "Outer", {0, 0, 200, 400});
    outer->AddComponent<RectMask>();
    const Ref<Node> inner = AddImage(outer, "Inner", {0, 0, 400, 200});
    inner->AddComponent<StencilMask>();
    const Ref<Node> content = AddImage(inner, "Content", {0, 0, 400, 400});

    // The masks overlap in a square of 200 x 200. The first point lies in it, (300, 100) is inside
    // Inner only and (100, 300) inside Outer only, so both of those miss.
    EXPECT_EQ(HitAt({100, 100}), "Content");
    EXPECT_EQ(HitAt({300, 100}), "");
    EXPECT_EQ(HitAt({100, 300}), "");

    // An image that is not maskable escapes both masks: (300, 300) is outside each of them but
    // inside the 400 x 400 content.
    content->GetComponent<Image>()->Maskable = false;
    EXPECT_EQ(HitAt({300, 300}), "Content");
}

TEST_F(HitTestingTest, AWindowOutOfItsCamerasViewTakesNoTouches)
{
    const Ref<Camera> camera = AddCamera("UICamera");
    camera->Orthographic = true;
    camera->CullingMask = 1 << Layers::kUi;
    const Ref<Canvas> window = Root->GetComponent<Canvas>();
    window->SetMode(CanvasMode::ScreenSpaceCamera);
    window->SetCamera(camera);
    Root->SetLayer(Layers::kUi);
    AddImage(Root, "Button", kSquare);
    // One pixel inside the top left corner of the square, which spans 100 to 300, and then one
    // pixel to the left of it. A canvas seen through a camera must hit as exactly as that.
    EXPECT_EQ(HitAt({101, 299}), "Button");
    EXPECT_EQ(HitAt({99, 299}), "");

    // A negative distance puts the canvas behind the camera.
    window->SetPlaneDistance(-10000);
    EXPECT_EQ(HitAt(kInSquare), "");

    window->SetPlaneDistance(100);
    // The plane is back in view here, but the new layer is not in the camera's culling mask, which
    // holds kUi alone.
    Root->SetLayer(Layers::FromName("ui_hidden"));
    EXPECT_EQ(HitAt(kInSquare), "");
}

TEST_F(HitTestingTest, WorldCanvasesAreHitThroughTheMainCameraNearestFirst)
{
    // The signs are given no camera of their own, so the one with this tag has to serve them.
    AddCamera("Camera")->GetNode()->Tag = "MainCamera";
    for (const auto& [name, distance] : {std::pair("Near", 10.0f), {"Far", 20.0f}, {"Behind", -10.0f}}) {
        const Ref<Canvas> sign = AddCanvas(name);
        sign->SetMode(CanvasMode::WorldSpace);
        sign->GetNode()->SetPosition({0, 0, distance});
        // Shrinks the canvas from pixels to world units: 100 pixels become one unit.
        sign->GetNode()->SetLocalScale(Vector3::One * 0.01f);
        sign->GetNode()->AddComponent<Image>();
    }
    AddImage(Root, "Overlay", {400, 900, 100, 100});

    EXPECT_THAT(HitsAt({443, 960}), testing::ElementsAre("Overlay", "Near", "Far"));
    // The point is 70 pixels further up and above the overlay, which ends at y = 1000. Near is
    // half as far away as Far and so looks twice as large, and it alone still reaches there.
    EXPECT_THAT(HitsAt({443, 1030}), testing::ElementsAre("Near"));
}

TEST_F(HitTestingTest, CollidersOfTheChosenLayersAreHitBehindTheWindows)
{
    const Ref<Camera> worldCamera = AddCamera("Camera");
    // Every layer but water. The Water box is the nearest of the three, so it would head the
    // colliders if the mask were ignored.
    worldCamera->GetNode()->AddComponent<WorldRaycaster>()->LayerMask = ~(1 << Layers::kWater);
    for (const auto& [name, distance] : {std::pair("Far", 20.0f), {"Near", 10.0f}, {"Water", 5.0f}}) {
        const Ref<Node> box = Node::Create(name);
        box->SetPosition({0, 0, distance});
        box->AddComponent<BoxCollider>();
        box->SetLayer(box->Name == "Water" ? Layers::kWater : Layers::kDefault);
    }
    const Ref<Camera> uiCamera = AddCamera("UICamera");
    uiCamera->RenderType = CameraRenderType::Overlay;
    const Ref<Canvas> window = Root->GetComponent<Canvas>();
    window->SetMode(CanvasMode::ScreenSpaceCamera);
    window->SetCamera(uiCamera);
    // Even with an order below zero the window must come before the colliders.
    window->SetSortingOrder(-1);
    AddImage(Root, "Window", {400, 900, 100, 100});

    EXPECT_THAT(HitsAt({443, 960}), testing::ElementsAre("Window", "Near", "Far"));
}

} // namespace
} // namespace engine
