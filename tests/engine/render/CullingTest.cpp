/*
 * Checks that culling, which keeps its results from frame to frame, gives what testing each
 * renderer anew would give, and does not ask again about renderers that did not change. A renderer
 * that counts the questions shows the saving; visibility after a step shows the result. The tests
 * go from single changes, through the list of renderers and a moving view, to a long random walk
 * compared with a plain test of each renderer. Changes take effect in a frame, so Step comes
 * before IsVisible is read.
 */
#include "engine/jobs/JobSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "support/engine/EngineTest.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

/// Counts how often culling asks for its bounds.
class CountedRenderer : public MeshRenderer
{
public:
    // Culling reaches a mesh renderer's bounds through this call, so a count that stands still
    // means that the kept result was used. The answer itself is the base's.
    Bounds LocalBounds() const override
    {
        ++Asked;
        return MeshRenderer::LocalBounds();
    }

    // Mutable because the bounds are asked for through a const method.
    mutable int Asked = 0;
};

// A quad whose middle is 5 to the right of its node. On a node straight ahead at ten units it is
// out of view, and a turn, a smaller scale or a move of the node can bring it in.
Ptr<Mesh> Aside()
{
    return MakeQuad({4, -0.5f}, {6, 0.5f});
}

/// A renderer under a parent, ten units in front of the camera, which looks along +z from the origin: a unit quad
/// there is in view, one 4 to 6 to its right is not.
struct Shown
{
    Ref<Node> Parent = Node::Create("Parent");
    // The position that matters is a local one under the parent, so that changes further up can be
    // tried as well.
    Ref<Node> Thing = Node::Create("Thing", Parent);
    Ref<CountedRenderer> Drawn = Thing->AddComponent<CountedRenderer>();
    // A second parent, behind the camera, for the change that moves the thing from one parent to
    // another.
    Ref<Node> Far = Node::Create("Far");

    Shown()
    {
        Drawn->SetSharedMesh(MakeQuad());
        Thing->SetLocalPosition({0, 0, 10});
        Far->SetPosition({0, 0, -30});
    }
    // The destructor destroys the nodes, so a copy would destroy them a second time.
    Shown(const Shown&) = delete;
    ~Shown()
    {
        // A change may have put a grandparent above the parent, so destruction starts at the root.
        // The list is built before the loop runs, so the root is found while the parent still
        // exists.
        for (const Ref<Node>& node : {Parent->Root(), Far}) {
            DestroyImmediate(node);
        }
    }
};

class CullingTest : public test::EngineTest
{
public:
    Ref<Camera> View = Node::Create("View")->AddComponent<Camera>();
};

struct Change
{
    std::string Name;
    /// Runs before the first frame.
    std::function<void(Shown&, Camera&)> Prepare;
    // Makes the change itself, between two frames. It gets no camera, as it is the renderer's side
    // that changes here.
    std::function<void(Shown&)> Apply;
    /// Whether it is in view after the change, and so out of view before it.
    bool InViewAfter = false;
};

/// Moves the nodes on the job system's threads, and leaves the job to run: the list and the place stay as they are
/// until it is completed.
JobHandle MoveInAJob(const std::vector<Ref<Node>>& nodes, const Vector3& position)
{
    // The job takes its data as a plain void pointer, hence the cast; it only reads the position.
    // The list and the position belong to the caller and are not to be temporaries.
    const JobHandle moved = Jobs::ScheduleTransforms(
        [](void* to, int, Node& moving) { moving.SetLocalPosition(*static_cast<const Vector3*>(to)); },
        const_cast<Vector3*>(&position), nodes);
    // Hands the scheduled job to the threads without waiting for it, so that it may run while the
    // caller goes on.
    JobHandle::ScheduleBatchedJobs();
    return moved;
}

TEST_F(CullingTest, EachChangeOfARenderersBoundsOrLayerIsCulledAgainInTheNextFrame)
{
    const auto none = [](Shown&, Camera&) {};
    // Declared here, with the list and the handle, so that they outlive the frame in which the job
    // uses them.
    const Vector3 behind(0, 0, -10);
    std::vector<Ref<Node>> moving;
    JobHandle job;
    // Half the work is in the numbers: turned by 90 degrees, the quad from x 4 to 6 lies straight
    // ahead at z 4 to 6, and scaled by 0.1 it spans 0.4 to 0.6. A parent at z -30 puts the thing
    // at -20, behind the camera.
    const std::vector<Change> changes{
        {"moved", none, [](Shown& s) { s.Thing->SetLocalPosition({0, 0, -10}); }, false},
        {"turned so that its mesh swings into view", [](Shown& s, Camera&) { s.Drawn->SetSharedMesh(Aside()); },
         [](Shown& s) { s.Thing->SetLocalEulerAngles({0, 90, 0}); }, true},
        {"scaled so that its mesh shrinks into view", [](Shown& s, Camera&) { s.Drawn->SetSharedMesh(Aside()); },
         [](Shown& s) { s.Thing->SetLocalScale({0.1f, 0.1f, 0.1f}); }, true},
        {"its parent moved", none, [](Shown& s) { s.Parent->SetPosition({0, 0, -30}); }, false},
        {"its grandparent moved", [](Shown& s, Camera&) { s.Parent->SetParent(Node::Create("Grandparent"), false); },
         [](Shown& s) { s.Parent->Parent()->SetPosition({0, 0, -30}); }, false},
        {"moved to another parent", none, [](Shown& s) { s.Thing->SetParent(s.Far, false); }, false},
        {"moved by a job on another thread", none,
         [&](Shown& s) {
             moving = {s.Thing};
             job = MoveInAJob(moving, behind);
         },
         false},
        {"its layer changed", [](Shown&, Camera& view) { view.CullingMask = ~(1 << 3); },
         [](Shown& s) { s.Thing->SetLayer(3); }, false},
        {"its mesh changed", none, [](Shown& s) { s.Drawn->SetSharedMesh(Aside()); }, false},
        {"its mesh taken away and another given", none,
         [](Shown& s) {
             s.Drawn->SetSharedMesh(nullptr);
             s.Drawn->SetSharedMesh(Aside());
         },
         false},
        {"its mesh's vertices changed", none, [](Shown& s) { s.Drawn->SharedMesh()->SetVertices(Aside()->Vertices()); },
         false},
        {"its mesh's bounds set", none,
         [](Shown& s) { s.Drawn->SharedMesh()->SetLocalBounds(Bounds({5, 0, 0}, {1, 1, 1})); }, false},
        {"its world bounds set", none, [](Shown& s) { s.Drawn->SetBounds(Bounds({0, 0, -10}, {1, 1, 1})); }, false},
        {"moved while disabled, then enabled", [](Shown& s, Camera&) { s.Drawn->SetEnabled(false); },
         [](Shown& s) {
             s.Thing->SetLocalPosition({0, 0, -10});
             s.Drawn->SetEnabled(true);
         },
         false},
        {"its mesh changed while its node was inactive, then active again",
         [](Shown& s, Camera&) { s.Thing->SetActive(false); },
         [](Shown& s) {
             s.Drawn->SharedMesh()->SetVertices(Aside()->Vertices());
             s.Thing->SetActive(true);
         },
         false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.Name);
        // The round with the layer narrows the mask, so each round begins with the full one.
        View->CullingMask = -1;
        Shown s;
        change.Prepare(s, *View);
        StepFrames(2);
        // Two rounds begin with the renderer disabled or its node inactive. It is not in view then
        // for another reason, so the state before the change says nothing there.
        if (s.Drawn->IsActiveAndEnabled()) {
            ASSERT_EQ(s.Drawn->IsVisible(), !change.InViewAfter) << "before the change";
        }
        // Two quiet frames follow, and the count must not rise in them. The frames before it gave
        // the new renderer time to be tested for the first time.
        const int asked = s.Drawn->Asked;
        StepFrames(2);
        EXPECT_EQ(s.Drawn->Asked, asked) << "a renderer that did not change was tested again";

        change.Apply(s);
        Step();
        // Completed only after the frame, so the frame itself has to take in a move that may still
        // be under way when it begins. In rounds without a job there is nothing to wait for.
        job.Complete();
        EXPECT_EQ(s.Drawn->IsVisible(), change.InViewAfter);
        // One more frame without a change: the result that was kept has to be the new one, not the
        // one from before the change.
        Step();
        EXPECT_EQ(s.Drawn->IsVisible(), change.InViewAfter) << "a frame later";
    }
}

TEST_F(CullingTest, RenderersThatComeGoAndShareANodeAreCulledOnTheirOwn)
{
    const Ref<Node> thing = Node::Create("Thing");
    thing->SetLocalPosition({0, 0, 10});
    const auto drawn = thing->AddComponent<MeshRenderer>();
    drawn->SetSharedMesh(MakeQuad());
    // One more on the same node, and one added out of view.
    const auto second = thing->AddComponent<MeshRenderer>();
    // Both share one position but not their bounds, so a result kept for the node instead of the
    // renderer would be wrong for one of them.
    second->SetSharedMesh(Aside());
    const Ref<Node> late = Node::Create("Late");
    late->SetPosition({0, 0, -10});
    const auto added = late->AddComponent<MeshRenderer>();
    added->SetSharedMesh(MakeQuad());
    Step();
    EXPECT_TRUE(drawn->IsVisible());
    EXPECT_FALSE(second->IsVisible());
    EXPECT_FALSE(added->IsVisible());

    // Moved so that the two on the node swap, the late one into view.
    thing->SetLocalPosition({-5, 0, 10});
    late->SetPosition({0, 0, 10});
    Step();
    // At x -5 the plain quad spans -5.5 to -4.5 and the other one -1 to 1.
    EXPECT_FALSE(drawn->IsVisible());
    EXPECT_TRUE(second->IsVisible());
    EXPECT_TRUE(added->IsVisible());

    // A node that changed and was destroyed before the next frame leaves the others as they are.
    late->SetPosition({0, 0, 11});
    // The move was noted but no frame has taken it up, so the next one must cope with a change
    // whose renderer no longer exists.
    DestroyImmediate(late);
    thing->SetLocalPosition({0, 0, 10});
    Step();
    EXPECT_TRUE(drawn->IsVisible());
    EXPECT_FALSE(second->IsVisible());
    const std::vector<Renderer*>& all = RenderScene::I().Renderers();
    EXPECT_EQ(std::ranges::count(all, drawn.Get()), 1);
    EXPECT_EQ(std::ranges::count(all, static_cast<Renderer*>(second.Get())), 1);
    // Together with the two counts this leaves no room for a double entry or for the one
    // destroyed.
    EXPECT_EQ(all.size(), 2U);

    // A renderer destroyed on its own leaves the one beside it kept.
    DestroyImmediate(second);
    // A frame takes in the removal before the move, which shows that the remaining renderer is
    // still followed afterwards.
    Step();
    thing->SetLocalPosition({0, 0, -10});
    Step();
    EXPECT_FALSE(drawn->IsVisible());
}

TEST_F(CullingTest, TheSceneListsEachEnabledRendererOnceWhateverTheOrderOfTheirComingAndGoing)
{
    // Sprites are tested in every frame and meshes kept; the list holds both kinds apart.
    std::vector<Ref<Renderer>> renderers;
    for (int i = 0; i < 8; ++i) {
        const Ref<Node> node = Node::Create("R" + std::to_string(i));
        node->SetPosition({static_cast<float>(i % 3), 0, 10});
        // Four sprites and four meshes in turn, so entries of both kinds come and go between each
        // other.
        if (i % 2 == 0) {
            renderers.emplace_back(node->AddComponent<SpriteRenderer>());
        } else {
            const auto mesh = node->AddComponent<MeshRenderer>();
            mesh->SetSharedMesh(MakeQuad());
            renderers.emplace_back(mesh);
        }
    }
    // A fixed start makes the sequence repeat, so a failure at some step can be met again. The
    // unsigned arithmetic wraps around, which is what the generator relies on.
    std::uint32_t state = 12345;
    for (int step = 0; step < 300; ++step) {
        state = state * 1664525U + 1013904223U;
        // The upper bits are used because the low bits of such a generator repeat after a short
        // cycle.
        const Ref<Renderer>& picked = renderers[(state >> 16) % renderers.size()];
        picked->SetEnabled(!picked->IsActiveAndEnabled());
        // A frame runs at steps 0, 7, 14 and so on. Between them the list is checked after changes
        // that no frame has seen yet, so it must be right at once and not just after culling.
        if (step % 7 == 0) {
            picked->GetNode()->SetPosition({0, static_cast<float>(step % 5), 10});
            Step();
        }
        std::vector<Renderer*> expected;
        for (const Ref<Renderer>& renderer : renderers) {
            if (renderer->IsActiveAndEnabled()) {
                expected.push_back(renderer.Get());
            }
        }
        std::vector<Renderer*> listed = RenderScene::I().Renderers();
        // Both are sorted because the order within the list is not what is tested; a double or a
        // lost entry still shows as a difference.
        std::ranges::sort(expected);
        std::ranges::sort(listed);
        ASSERT_EQ(listed, expected) << "after step " << step;
    }
}

TEST_F(CullingTest, AMovedViewTestsWhatItMayHaveChangedAndLeavesWhatLiesFarFromItsBorder)
{
    const Shown s;
    // Far to the right, out of view before and after each move.
    const Ref<Node> aside = Node::Create("Aside");
    // The view stays near x 0 for the first moves, so its border does not come near this one.
    aside->SetPosition({300, 0, 10});
    const auto far = aside->AddComponent<CountedRenderer>();
    far->SetSharedMesh(MakeQuad());
    Step();
    EXPECT_TRUE(s.Drawn->IsVisible());
    EXPECT_FALSE(far->IsVisible());
    const int asked = s.Drawn->Asked;
    const int farAsked = far->Asked;
    // The camera goes past the thing at z 10, so that one does change and has to be asked again.
    View->GetNode()->SetPosition({0, 0, 20});
    Step();
    EXPECT_FALSE(s.Drawn->IsVisible()) << "now behind the camera";
    EXPECT_GT(s.Drawn->Asked, asked);
    View->GetNode()->SetPosition({0, 0, 0});
    // The view is back and the thing stands at 20, ahead of it, so both sides have moved before
    // this frame.
    s.Thing->SetLocalPosition({0, 0, 20});
    Step();
    EXPECT_TRUE(s.Drawn->IsVisible());
    EXPECT_EQ(far->Asked, farAsked) << "a renderer that no move of the view passed by was tested";

    // Turned to it, the view tests it again.
    View->GetNode()->SetLocalEulerAngles({0, 90, 0});
    // Turned by 90 degrees the camera looks along +x, and from x 280 the far renderer is 20 units
    // ahead.
    View->GetNode()->SetPosition({280, 0, 10});
    Step();
    EXPECT_TRUE(far->IsVisible());
    EXPECT_GT(far->Asked, farAsked);
    DestroyImmediate(aside);
}

/// The enabled cameras with their views.
std::vector<std::pair<Ref<Camera>, Frustum>> Views()
{
    // The frustums are worked out once for a step and then used for all the renderers in it.
    std::vector<std::pair<Ref<Camera>, Frustum>> views;
    for (const Ref<Camera>& camera : Camera::All()) {
        views.emplace_back(camera, camera->ViewFrustum());
    }
    return views;
}

/// Whether a renderer is in any of those views, by testing it alone.
bool SeenInAny(const std::vector<std::pair<Ref<Camera>, Frustum>>& views, Renderer& renderer)
{
    // This is the measure for the kept results, so it keeps nothing itself: it reads the layer,
    // the bounds and the enabled state as they are now.
    if (!renderer.IsActiveAndEnabled()) {
        return false;
    }
    const int layer = renderer.GetNode()->Layer();
    const Bounds bounds = renderer.WorldBounds();
    return std::ranges::any_of(views, [&](const std::pair<Ref<Camera>, Frustum>& view) {
        // A camera has to see the layer and its frustum has to meet the bounds. One camera for
        // which both hold is enough.
        return view.first->SeesLayer(layer) && view.second.Intersects(bounds);
    });
}

TEST_F(CullingTest, MovingViewsFindWhatTestingEachRendererFindsWhateverMovesAndHowManyLook)
{
    std::uint32_t state = 2024;
    // Gives numbers from 0 up to but not including 1: the 24 bits left after the shift fit a float
    // exactly, so dividing them by 2^24 does not round up to 1.
    const auto next = [&state] {
        state = state * 1664525U + 1013904223U;
        return static_cast<float>(state >> 8) / static_cast<float>(1U << 24);
    };
    // As next stays below 1, the index stays below the count: 0.5 of 400 gives 200. The count must
    // not be zero.
    const auto pick = [&](std::size_t count) { return static_cast<std::size_t>(next() * static_cast<float>(count)); };
    // Spreads x and z over half the reach to either side and y over an eighth: a reach of 200
    // gives ±100 and ±25, a flat world in which the cameras meet many renderers.
    const auto somewhere = [&](float reach) {
        return Vector3((next() - 0.5f) * reach, (next() - 0.5f) * reach / 4, (next() - 0.5f) * reach);
    };
    // Small ones over many cells and blocks, some large, some far out or with bounds that are not finite, some
    // under parents, and sprites, which are tested in every frame.
    std::vector<Ref<Node>> roots;
    std::vector<Ref<Renderer>> renderers;
    for (int i = 0; i < 400; ++i) {
        const Ref<Node> root = Node::Create("R" + std::to_string(i));
        roots.push_back(root);
        // Every fiftieth goes up to five million units out, far beyond the others.
        root->SetPosition(somewhere(i % 50 == 0 ? 1e7f : 200));
        const Ref<Node> node = i % 4 == 0 ? Node::Create("Child", root) : root;
        // A root keeps the place it has just been given; a child gets an offset of up to 2 from
        // its parent.
        node->SetLocalPosition(node == root ? root->LocalPosition() : somewhere(4));
        if (i % 9 == 0) {
            renderers.emplace_back(node->AddComponent<SpriteRenderer>());
            continue;
        }
        const auto mesh = node->AddComponent<MeshRenderer>();
        // Every thirteenth mesh is 80 units across and the others 1 to 7, so some bounds reach
        // over much of the field.
        const float size = i % 13 == 0 ? 40 : 0.5f + next() * 3;
        mesh->SetSharedMesh(MakeQuad({-size, -size}, {size, size}));
        // Index 0 is a sprite and has left the loop by now, so this falls on 97, 194, 291 and 388.
        if (i % 97 == 0) {
            mesh->SetBounds(Bounds({std::numeric_limits<float>::quiet_NaN(), 0, 0}, {1, 1, 1}));
        }
        renderers.emplace_back(mesh);
    }
    // The fixture's camera stays first and is not destroyed during the walk, as the branches that
    // remove one leave at least one.
    std::vector<Ref<Camera>> cameras{View};
    const auto aim = [&](Camera& camera) {
        camera.GetNode()->SetPosition(somewhere(150));
        camera.GetNode()->SetEulerAngles({(next() - 0.5f) * 60, next() * 360, 0});
    };
    int shown = 0;
    int hidden = 0;
    for (int step = 0; step < 400; ++step) {
        // Most frames pan or turn a camera a little; some change more.
        for (const Ref<Camera>& camera : cameras) {
            if (next() < 0.8f) {
                const Ref<Node>& eye = camera->GetNode();
                // Moves by up to 3 units and turns by up to 3 degrees, so the border of the view
                // passes by a few renderers at a time and much of what was kept stays valid.
                eye->SetPosition(eye->Position() + somewhere(6));
                eye->SetEulerAngles(eye->EulerAngles() + Vector3(0, (next() - 0.5f) * 6, 0));
            }
        }
        const float roll = next();
        // A branch whose second condition fails passes the roll on. With three cameras a roll of
        // 0.01 goes to the next branch and removes one; with a single camera 0.04 changes a mask.
        if (roll < 0.03f && cameras.size() < 3) {
            cameras.push_back(Node::Create("Camera")->AddComponent<Camera>());
            aim(*cameras.back());
        } else if (roll < 0.05f && cameras.size() > 1) {
            DestroyImmediate(cameras.back()->GetNode());
            cameras.pop_back();
        } else if (roll < 0.08f) {
            // Layer 3 is the one that the changes below put nodes on, so this mask makes a
            // difference.
            cameras[pick(cameras.size())]->CullingMask = next() < 0.5f ? -1 : ~(1 << 3);
        } else if (roll < 0.10f) {
            aim(*cameras[pick(cameras.size())]);
        } else if (roll < 0.12f) {
            Camera& camera = *cameras[pick(cameras.size())];
            // The shape of the view changes here without a move of its node.
            camera.FieldOfView = 20 + next() * 80;
            camera.FarClipPlane = 30 + next() * 300;
        }
        for (int change = 0; change < 12; ++change) {
            Renderer& renderer = *renderers[pick(renderers.size())];
            Node& node = *renderer.GetNode();
            const float what = next();
            if (what < 0.5f) {
                // Most of these moves are within 1.5 units; about one in ten goes up to 50.
                node.SetLocalPosition(node.LocalPosition() + somewhere(what < 0.45f ? 3 : 100));
            } else if (what < 0.6f) {
                node.SetLayer(next() < 0.5f ? 0 : 3);
            } else if (what < 0.7f) {
                renderer.SetEnabled(!renderer.Enabled());
            } else if (what < 0.8f) {
                // For a child this moves the parent, so its bounds change while its own local
                // position does not. For the others the root is the node itself.
                node.Root()->SetPosition(somewhere(200));
            } else if (what < 0.9f) {
                node.SetLocalScale(Vector3::One * (0.5f + next() * 4));
            } else {
                node.SetLocalEulerAngles({0, next() * 360, 0});
            }
        }
        if (step == 200) {
            // More views than a cell keeps relations to, for some frames.
            for (int i = 0; i < 33; ++i) {
                // These stay for ten frames. Taking them away at step 210 shows that culling finds
                // its way back to few views as well.
                cameras.push_back(Node::Create("Many")->AddComponent<Camera>());
                aim(*cameras.back());
            }
        } else if (step == 210) {
            // Cameras are taken from the end, so the fixture's own, at the front, stays.
            while (cameras.size() > 2) {
                DestroyImmediate(cameras.back()->GetNode());
                cameras.pop_back();
            }
        }
        Step();
        // Taken after the frame, with nothing moved since, so they are the views that the frame
        // culled with.
        const auto views = Views();
        for (const Ref<Renderer>& renderer : renderers) {
            // Each renderer is compared after each frame, so a wrong result is reported at the
            // step where it first shows.
            const bool seen = SeenInAny(views, *renderer);
            ASSERT_EQ(renderer->IsVisible(), seen) << "renderer " << renderer->GetNode()->Root()->Name << " at step "
                                                   << step << " with " << cameras.size() << " cameras";
            (seen ? shown : hidden) += 1;
        }
    }
    // The walk saw both kinds throughout.
    EXPECT_GT(shown, 400 * 10);
    // The walk makes 400 times 400 comparisons. If nearly all were of one kind, culling that gives
    // one constant answer could pass almost unnoticed, so each kind needs more than 4000.
    EXPECT_GT(hidden, 400 * 10);
    // Starts at 1, as the first camera belongs to the fixture.
    for (std::size_t i = 1; i < cameras.size(); ++i) {
        DestroyImmediate(cameras[i]->GetNode());
    }
    // Destroying a root takes its child along, so the nodes made under a parent need no list of
    // their own.
    for (const Ref<Node>& root : roots) {
        DestroyImmediate(root);
    }
}

} // namespace
} // namespace engine
