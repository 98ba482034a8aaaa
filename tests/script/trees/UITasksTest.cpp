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

struct UITaskSampleView : UIView
{
    UITaskSampleView() : UIView("UITaskSample") {}
};

class UITaskSample final : public UIWndOf<UITaskSampleView>
{};

class UITasksTest : public test::ScriptTest
{
protected:
    void SetUp() override
    {
        WndRegistry::Register<UITaskSample>();
        StartScript(R"(
template UITaskSample:
  use: Overlay
  /Panel: {size: 100, /Badge: {size: 20, active: false}}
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
)");
        Window = Open<UITaskSample>();
        EventMgr::I().RegisterEvent(kListener, [this](const TEventBahaviourActionEnd& e) { Ends.push_back(e); });
        EventMgr::I().RegisterEvent(kListener, [this](const TEventBahaviourOpenMask& e) { Masks.push_back(e.Active); });
    }

    void TearDown() override
    {
        EventMgr::I().UnregisterEvent(kListener);
        BehaviorTreeMgr::I().DeInit();
        ScriptTest::TearDown();
    }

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

TEST_F(UITasksTest, AWaitForAnObjectFailsAfterItsTimeAndAnnouncesItsEnd)
{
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
    EXPECT_THAT(Masks, testing::ElementsAre(false, true));
}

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

} // namespace
} // namespace Q7::ScriptCore
