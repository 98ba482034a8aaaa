/*
 * Runs the behaviour tree tasks that open, hide, toggle and wait for windows, against two small
 * windows built from templates. SetUp declares one tree per task and opens the sample window, and
 * the tests start a tree, let frames pass and compare its status with the state of the windows.
 * The tasks name windows by class name, so the classes are registered before a tree can look for
 * them. Two event handlers record what a task announces at its end and when it switches the input
 * mask.
 */
#include "core/events/EventMgr.h"
#include "engine/scene/Node.h"
#include "script/trees/BehaviorTreeMgr.h"
#include "script/trees/CustomAction.h"
#include "support/script/ScriptTest.h"
#include "ui/window/WndMgr.h"
#include "ui/window/WndRegistry.h"

#include <gmock/gmock.h>

namespace Q7::ScriptCore {
namespace {

// The name matches the template declared in SetUp, which supplies the window's nodes.
struct UITaskSampleView : UIView
{
    UITaskSampleView() : UIView("UITaskSample") {}
};

class UITaskSample final : public UIWndOf<UITaskSampleView>
{};

struct UITaskOtherView : UIView
{
    UITaskOtherView() : UIView("UITaskOther") {}
};

class UITaskOther final : public UIWndOf<UITaskOtherView>
{};

class UITasksTest : public test::ScriptTest
{
protected:
    void SetUp() override
    {
        // Registered before the first Open and before the trees run, since both need to find the
        // window types.
        WndRegistry::Register<UITaskSample, UITaskOther>();
        StartScript(R"(
template UITaskSample:
  use: Overlay
  /Panel: {size: 100, /Badge: {size: 20, active: false}}
template UITaskOther:
  use: Overlay
  /Panel: {size: 100}
folder: Assets/Q7/Res/BehaviorTree
BehaviourTree WaitBadge:
  Root:
    WaitObjectActive:
      Name: badge
      ActionId: 7
      IsActive: true
      MaxWaitingTime: 2
      MaskOperate: {HideAtStart: true, OpenAtEnd: true}
      WndFinder: {WndName: UITaskSample, ChildPath: Badge}
BehaviourTree WaitBadgeForEver:
  Root: {WaitObjectActive: {IsActive: true, WndFinder: {WndName: UITaskSample, ChildPath: Badge}}}
BehaviourTree OpenOther:
  Root: {OpenWnd: {WndName: UITaskOther}}
BehaviourTree OpenNothing:
  Root: {OpenWnd: {WndName: UITaskNothing}}
BehaviourTree HideSample:
  Root: {HideWnd: {WndName: UITaskSample}}
BehaviourTree ShowBadge:
  Root: {SetObjectActive: {Active: true, WndFinder: {WndName: UITaskSample, ChildPath: Badge}}}
BehaviourTree HideSampleLater:
  Root: {WaitWndHide: {WndName: UITaskSample, MaxWaitingTime: 1}}
BehaviourTree WaitSampleShown:
  Root: {WaitWndShown: {WndName: UITaskSample, MaxWaitingTime: 1}}
BehaviourTree WaitOtherShown:
  Root: {WaitWndShown: {WndName: UITaskOther, MaxWaitingTime: 1}}
)");
        Window = Open<UITaskSample>();
        // Both handlers share one listener key and capture the fixture. TearDown drops them by
        // that key before it stops the trees, so nothing that a stop raises can reach a fixture on
        // its way out.
        EventMgr::I().RegisterEvent(kListener, [this](const TEventBahaviourActionEnd& e) { Ends.push_back(e); });
        EventMgr::I().RegisterEvent(kListener, [this](const TEventBahaviourOpenMask& e) { Masks.push_back(e.Active); });
    }

    void TearDown() override
    {
        EventMgr::I().UnregisterEvent(kListener);
        BehaviorTreeMgr::I().DeInit();
        ScriptTest::TearDown();
    }

    // The status is read before each step, because the manager drops a tree once it has ended.
    // With an id that names no tree, such as 0, this just lets time pass.
    TaskStatus RunFor(std::int64_t id, float seconds)
    {
        TaskStatus status = TaskStatus::Running;
        for (float t = 0; t < seconds; t += 0.1f) {
            if (const Ptr<BehaviourTree> tree = BehaviorTreeMgr::I().GetTree(id)) {
                status = tree->Status();
            }
            Step(0.1f);
        }
        return status;
    }

    static constexpr const char* kListener = "UITasksTest";
    Ptr<UIWnd> Window;
    std::vector<TEventBahaviourActionEnd> Ends;
    std::vector<bool> Masks;
};

// The badge stays inactive, so the limit of 2 s decides: nothing has failed after 1.5 s, and the
// failure is there after 2.5 s. The end is announced once with the id and name from the asset.
TEST_F(UITasksTest, AWaitForAnObjectFailsAfterItsTimeAndAnnouncesItsEnd)
{
    // Without Init the frames stepped below would not tick the manager.
    BehaviorTreeMgr::I().Init();
    bool failed = false;
    BehaviorTreeMgr::I().Start("Assets/Q7/Res/BehaviorTree/WaitBadge.asset", {},
                               [&](const Ptr<BehaviourTree>& tree) { failed = tree->Status() == TaskStatus::Failure; });
    RunFor(0, 1.5f);
    EXPECT_FALSE(failed);
    RunFor(0, 1);
    EXPECT_TRUE(failed);
    ASSERT_EQ(Ends.size(), 1U);
    EXPECT_EQ(Ends[0].ActionId, 7);
    EXPECT_EQ(Ends[0].Status, TaskStatus::Failure);
    EXPECT_EQ(Ends[0].Name, "badge");
    EXPECT_GE(Ends[0].ActionTime, 2);
    // HideAtStart sends false when the task begins and OpenAtEnd sends true when it ends, even
    // though it ends in failure.
    EXPECT_THAT(Masks, testing::ElementsAre(false, true));
}

// The asset sets no MaxWaitingTime, and the wait then has no limit: it is still running after 5 s
// and succeeds soon after the badge is switched on.
TEST_F(UITasksTest, WithoutALimitTheWaitEndsWhenTheObjectShows)
{
    BehaviorTreeMgr::I().Init();
    bool succeeded = false;
    BehaviorTreeMgr::I().Start(
        "Assets/Q7/Res/BehaviorTree/WaitBadgeForEver.asset", {},
        [&](const Ptr<BehaviourTree>& tree) { succeeded = tree->Status() == TaskStatus::Success; });
    RunFor(0, 5);
    EXPECT_FALSE(succeeded);
    Window->GetChild("Badge")->SetActive(true);
    RunFor(0, 0.3f);
    EXPECT_TRUE(succeeded);
}

TEST_F(UITasksTest, TheWindowTasksOpenHideAndWaitForWindowsByTheirClassName)
{
    // A tree, how long it runs, and what must hold at that moment. A status of Running means that
    // the callback has not come yet.
    struct Case
    {
        const char* tree;
        float seconds;
        TaskStatus status;
        bool sampleOpen;
        bool otherOpen;
        bool badgeActive;
    };
    // The pairs with 0.5 s and 1.3 s look at the same tree on either side of its limit of 1 s. At
    // the limit WaitWndHide closes the window itself and succeeds, whereas WaitWndShown gives up
    // and fails.
    const Case cases[] = {
        {"OpenOther", 0.3f, TaskStatus::Success, true, true, false},
        {"OpenNothing", 0.3f, TaskStatus::Failure, true, false, false},
        {"HideSample", 0.3f, TaskStatus::Success, false, false, false},
        {"ShowBadge", 0.3f, TaskStatus::Success, true, false, true},
        {"HideSampleLater", 0.5f, TaskStatus::Running, true, false, false},
        {"HideSampleLater", 1.3f, TaskStatus::Success, false, false, false},
        {"WaitSampleShown", 0.3f, TaskStatus::Success, true, false, false},
        {"WaitOtherShown", 0.5f, TaskStatus::Running, true, false, false},
        {"WaitOtherShown", 1.3f, TaskStatus::Failure, true, false, false},
    };
    // Belongs to OpenNothing, whose class was not registered. The name is logged with the UI
    // prefix.
    test::ExpectError("Show Failed to found wnd type: UI.UITaskNothing");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tree << " after " << c.seconds << " s");
        BehaviorTreeMgr::I().Init();
        // The cases share one scene. Those that hide the sample leave it closed, and ShowBadge
        // leaves the badge on, so both are put back before the next tree starts.
        if (!WndMgr::Get("UITaskSample")) {
            Window = Open<UITaskSample>();
        }
        Window->GetChild("Badge")->SetActive(false);
        // Starts as Running and is overwritten by the callback alone, so a tree that has not ended
        // keeps this value.
        TaskStatus ended = TaskStatus::Running;
        const std::int64_t id =
            BehaviorTreeMgr::I().Start(std::string("Assets/Q7/Res/BehaviorTree/") + c.tree + ".asset", {},
                                       [&](const Ptr<BehaviourTree>& tree) { ended = tree->Status(); });
        ASSERT_NE(id, 0);
        RunFor(id, c.seconds);
        EXPECT_EQ(ended, c.status);
        EXPECT_EQ(WndMgr::Get("UITaskSample") != nullptr, c.sampleOpen);
        EXPECT_EQ(WndMgr::Get("UITaskOther") != nullptr, c.otherOpen);
        // Window still holds the closed window, so its badge can be read after a hide; it then
        // counts as inactive.
        EXPECT_EQ(Window->GetChild("Badge")->ActiveInHierarchy(), c.badgeActive);
        // Stopping a tree that still waits runs its callback, which writes to ended. This must
        // come after the checks above and before ended goes out of scope.
        BehaviorTreeMgr::I().DeInit();
        // Closed once it has come: one that still loads closes as soon as it is shown.
        WndMgr::Hide("UITaskOther");
        // Closing takes some frames, and an open window left over would spoil the next case's
        // check on it.
        RunUntil([] { return !WndMgr::Get("UITaskOther"); }, 10);
    }
}

} // namespace
} // namespace Q7::ScriptCore
