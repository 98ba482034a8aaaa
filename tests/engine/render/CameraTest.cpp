/*
 * Checks the camera's conversions between world and screen, the choice of the main camera, the
 * visibility that culling reports and the order in which cameras draw. Most tests start from the
 * fixture's camera at the origin, looking along +z. Visibility is brought up to date by a frame,
 * so a step comes between a change and the question; conversions need none.
 */
#include "engine/render/Camera.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineTest.h"

namespace engine {
namespace {

class CameraTest : public test::EngineTest
{
public:
    static Ref<Camera> AddCamera(const std::string& name) { return Node::Create(name)->AddComponent<Camera>(); }

    Ref<Camera> View = AddCamera("View");
};

// Notes each change of visibility as a sign, so that the order and the number of calls can be
// compared as one string.
class Watcher : public Component
{
public:
    void OnBecameVisible() override { Heard += '+'; }
    void OnBecameInvisible() override { Heard += '-'; }

    std::string Heard;
};

TEST_F(CameraTest, ConversionsFollowAPoseSetInTheSameCall)
{
    View->GetNode()->SetPosition({500, 40, -300});
    View->GetNode()->SetEulerAngles({45, 90, 0});
    // A camera's scale must not enter its conversions; the expected distances below are those
    // without it.
    View->GetNode()->SetLocalScale({3, 3, 3});
    for (const bool orthographic : {false, true}) {
        View->Orthographic = orthographic;
        // From 40 up, looking down at 45 degrees along +x, the view meets the ground at x 540. The
        // way there is 40 times √2, about 56.5685, which is the z expected.
        const Vector3 center = View->WorldToScreenPoint({540, 0, -300});
        EXPECT_LT(Vector3::Distance(center, {443, 960, 56.5685f}), 0.01f);

        const Vector3 point(542, 0, -301);
        const Vector3 onScreen = View->WorldToScreenPoint(point);
        EXPECT_GT(onScreen.x, center.x) << "looking along +x, -z is to the right";
        EXPECT_GT(onScreen.y, center.y);
        EXPECT_LT(Vector3::Distance(View->ScreenToWorldPoint(onScreen), point), 0.001f);

        const Ray ray = View->ScreenPointToRay(onScreen.XY());
        // The point lies on the ground, so the ray through its pixel must meet the plane y = 0
        // there again.
        EXPECT_LT(Vector3::Distance(ray.GetPoint(Plane().Raycast(ray).value()), point), 0.001f);
        EXPECT_LT(View->WorldToViewportPoint({400, 40, -300}).z, 0) << "behind the camera";
    }
}

TEST_F(CameraTest, MainIsTheEnabledCameraWithTheTag)
{
    EXPECT_FALSE(Camera::Main());
    View->GetNode()->Tag = "MainCamera";
    EXPECT_EQ(Camera::Main(), View);
    View->SetEnabled(false);
    EXPECT_FALSE(Camera::Main());
}

TEST_F(CameraTest, VisibilityFollowsFrustumAndLayersWhenNothingIsDrawn)
{
    const Ref<Node> node = Node::Create("Thing");
    const auto watcher = node->AddComponent<Watcher>();
    const auto renderer = node->AddComponent<MeshRenderer>();
    renderer->SetSharedMesh(MakeQuad());

    // The quad reaches half a unit to each side: at x 3 its left edge is at 2.5, still in view,
    // and at 3.3 it is at 2.8, outside. Next come a place beyond the far plane, one at infinity
    // and one just before the far plane.
    const std::pair<Vector3, bool> places[] = {
        {{0, 0, 10}, true},    {{0, 0, -10}, false},        {{3, 0, 10}, true}, {{3.3f, 0, 10}, false},
        {{0, 0, 1001}, false}, {{0, kInfinity, 10}, false}, {{0, 0, 990}, true}};
    for (const auto& [position, visible] : places) {
        node->SetPosition(position);
        Step();
        EXPECT_EQ(renderer->IsVisible(), visible) << position.ToString();
    }
    // Leaves out layer 0, where the node is, which adds the last minus. The three hidden places in
    // a row above gave a single one, as only a change is told.
    View->CullingMask = ~1;
    Step();
    EXPECT_EQ(watcher->Heard, "+-+-+-");
}

TEST_F(CameraTest, VisibilityFollowsAMovingParentAndBoundsThatChange)
{
    const Ref<Node> parent = Node::Create("Parent");
    const Ref<Node> node = Node::Create("Thing", parent);
    const auto renderer = node->AddComponent<MeshRenderer>();
    renderer->SetSharedMesh(MakeQuad());
    node->SetLocalPosition({0, 0, 10});
    Step();
    EXPECT_TRUE(renderer->IsVisible());

    // The child's local position stays at z 10, so in the world it is now at -20.
    parent->SetPosition({0, 0, -30});
    Step();
    EXPECT_FALSE(renderer->IsVisible()) << "the parent carried it behind the camera";
    parent->SetPosition({0, 0, 0});
    Step();
    EXPECT_TRUE(renderer->IsVisible());

    node->SetLocalPosition({8, 0, 10});
    Step();
    EXPECT_FALSE(renderer->IsVisible());
    // The node stands at x 8, and bounds about -8 bring the box back to x 0 without any move of
    // the node.
    renderer->SharedMesh()->SetLocalBounds(Bounds({-8, 0, 0}, {1, 1, 1}));
    Step();
    EXPECT_TRUE(renderer->IsVisible()) << "its mesh now reaches back into the view";
}

TEST_F(CameraTest, BaseCamerasDrawByDepthEachFollowedByItsStack)
{
    const Ref<Camera> first = AddCamera("First");
    first->Depth = -1;
    for (const char* name : {"Stacked", "Disabled", "Unstacked"}) {
        first->Stack.push_back(AddCamera(name));
        first->Stack.back()->RenderType = CameraRenderType::Overlay;
    }
    // Unstacked is still an enabled overlay camera but is in no stack, so it is not drawn at all.
    // Disabled stays in the stack and is passed over.
    first->Stack.pop_back();
    first->Stack.back()->SetEnabled(false);

    std::string order;
    RenderPipeline::CameraBegins().Add(View, [&](Camera& camera) { order += camera.GetNode()->Name; });
    RenderPipeline::CameraEnds().Add(View, [&](Camera&) { order += ';'; });
    FrameLoop::Step(kFrame, Drawing::Yes);
    EXPECT_EQ(order, "First;Stacked;View;");
}

} // namespace
} // namespace engine
