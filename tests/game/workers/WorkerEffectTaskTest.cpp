/*
 * Runs camera shake tasks from small behaviour trees against a test camera, to see which curve a
 * shake follows and how long its task keeps running. A tree is loaded, enabled and ticked once to
 * start the shake; after that, stepping time moves the camera without another tick. The task's
 * status, in contrast, is read after ticking the tree again.
 */
#include "assets/R.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/trees/BehaviourTree.h"
#include "engine/trees/TreeAsset.h"
#include "game/RegisterTypes.h"
#include "script/camera/CameraMgr.h"
#include "support/script/CameraTest.h"

#include <gtest/gtest.h>

namespace Q7::ScriptGame::Worker {
namespace {

using engine::BehaviourTree;
using engine::TaskStatus;

// The flat curve is zero at both ends, so a shake that follows it leaves the camera still. That
// makes it a probe: movement with CustomFlat would mean the curve was ignored, and stillness with
// RumbleFlat would mean it was used where it should not be.
constexpr std::string_view kTrees = R"(
folder: Assets/Test
BehaviourTree CustomOwnCurveless: {Root: {CameraShakeAction: {Duration: 0.5, CurveShape: Custom}}}
BehaviourTree CustomFlat:
  Root:
    CameraShakeAction:
      Duration: 0.5
      CurveShape: Custom
      CustomCurve: {keys: [[0, 0], [1, 0]]}
BehaviourTree RumbleFlat:
  Root:
    CameraShakeAction:
      Duration: 0.5
      CurveShape: Rumble
      CustomCurve: {keys: [[0, 0], [1, 0]]}
)";

class WorkerEffectTaskTest : public test::CameraTest
{
protected:
    // The comma runs RegisterTypes before the base constructor receives the trees, which name a
    // task type.
    WorkerEffectTaskTest() : CameraTest((RegisterTypes(), kTrees)) {}

    void SetUp() override
    {
        CameraTest::SetUp();
        Step();
    }

    // Builds a fresh tree from the named asset. The first tick is done here, so the shake has
    // already begun when the tree is returned.
    static Ptr<BehaviourTree> Start(const std::string& name)
    {
        const Ptr<BehaviourTree> tree =
            New<BehaviourTree>(*R::Load<engine::TreeAsset>("Assets/Test/" + name + ".asset"));
        tree->Enable();
        tree->Tick();
        return tree;
    }

    /// Whether the camera stands off its place 0.15 s into a shake of half a second, where no built-in shape is zero.
    bool Shakes()
    {
        // The resting place is read from the manager before time moves, then compared with the
        // camera node's actual position afterwards.
        const Vector3 still = Mgr.CameraPosition();
        Step(0.15F);
        return Mgr.BindCamera()->GetNode()->Position() != still;
    }
};

TEST_F(WorkerEffectTaskTest, AShakeUsesItsOwnCurveOnlyWhenCustomAndACustomOneWithoutACurveStillShakes)
{
    const struct
    {
        const char* tree;
        bool shakes;
    } cases[] = {
        {"CustomOwnCurveless", true},
        {"CustomFlat", false},
        {"RumbleFlat", true},
    };
    for (const auto& c : cases) {
        const Ptr<BehaviourTree> tree = Start(c.tree);
        EXPECT_EQ(Shakes(), c.shakes) << c.tree;
        // Let the shake die out before the next one.
        for (int frame = 0; frame < 30; ++frame) {
            Step(kFrame);
        }
    }
}

TEST_F(WorkerEffectTaskTest, AShakeRunsForItsDurationOfGameTimeThenSucceeds)
{
    const Ptr<BehaviourTree> tree = Start("CustomOwnCurveless");
    // The shake lasts 0.5 s: at 0.3 s the task still runs, and at 0.3 + 0.25 = 0.55 s it is over.
    // The tree is ticked after each step because its status is brought up to date there.
    Step(0.3F);
    tree->Tick();
    EXPECT_EQ(tree->Status(), TaskStatus::Running);
    Step(0.25F);
    tree->Tick();
    EXPECT_EQ(tree->Status(), TaskStatus::Success);
}

} // namespace
} // namespace Q7::ScriptGame::Worker
