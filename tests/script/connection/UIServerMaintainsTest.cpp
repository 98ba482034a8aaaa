#include "script/connection/UIServerMaintains.h"
#include "base/time/Clock.h"
#include "engine/scene/Node.h"
#include "online/outside/SupportSdk.h"
#include "support/script/ScriptTest.h"
#include "support/ui/ViewChecks.h"
#include "ui/widgets/buttons/ButtonScale.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>

namespace Q7::ScriptCore {
namespace {

class UIServerMaintainsTest : public test::ScriptTest
{
protected:
    // The script has to be running before a window can be opened, so the tests begin with Open.
    void SetUp() override { StartScript(); }

    static bool RetryUsable()
    {
        return test::WindowDriver::Find("UIServerMaintains", "retry")->GetComponent<ButtonScale>()->IsInteractable();
    }
};

TEST_F(UIServerMaintainsTest, TheCountdownRunsToTheEndAndThenRetryLogsInAgain)
{
    const Ptr<UIServerMaintains::UIServerMaintainsUIData> data = New<UIServerMaintains::UIServerMaintainsUIData>();
    // An absolute Unix time in milliseconds. With 2.5 seconds to go, the notice still counts after
    // the first one-second step and is over after the third.
    data->maintainsEndTs = Clock::UnixMilliseconds() + 2500;
    Open<UIServerMaintains>(data);
    EXPECT_FALSE(RetryUsable());
    Step(1);
    EXPECT_TRUE(Player.IsVisible("UIServerMaintains", "time"));
    EXPECT_FALSE(Player.Text("UIServerMaintains", "time").empty());
    Screenshot("script-maintenance");

    // Retry isn't interactable yet, so this tap must do nothing; the restart count below proves
    // it.
    Player.Tap("UIServerMaintains", "retry");
    EXPECT_EQ(App->Restarts, 0);
    Step(1);
    Step(1);
    EXPECT_TRUE(RetryUsable());
    EXPECT_FALSE(Player.IsVisible("UIServerMaintains", "time"));

    Player.Tap("UIServerMaintains", "retry");
    EXPECT_EQ(App->Restarts, 1);
    EXPECT_FALSE(Player.IsShown("UIServerMaintains"));
}

TEST_F(UIServerMaintainsTest, WithoutMaintenanceDataRetryIsUsableFromTheFirstSecond)
{
    Open<UIServerMaintains>();
    Step(1);
    // With no end time there is nothing to wait for, and the countdown's title stays hidden as
    // well.
    EXPECT_TRUE(RetryUsable());
    EXPECT_FALSE(Player.IsVisible("UIServerMaintains", "time_title"));
}

TEST_F(UIServerMaintainsTest, WithoutACountdownTextRetryStillBecomesUsableWhenMaintenanceEnds)
{
    const Ptr<UIServerMaintains::UIServerMaintainsUIData> data = New<UIServerMaintains::UIServerMaintainsUIData>();
    data->maintainsEndTs = Clock::UnixMilliseconds() + 1500;
    // The window is given this node as its view. It holds a retry button but no text for the
    // remaining time, which is the case that logs the error expected below.
    data->gameObject = Node::Create("NoticeWithoutTime");
    const Ref<ButtonScale> retry = Node::Create("retry", data->gameObject)->AddComponent<ButtonScale>();
    test::ExpectError("[UIServerMaintains] m_TimeRemaining == null, count down wouldn't run");
    Open<UIServerMaintains>(data);
    EXPECT_FALSE(retry->IsInteractable());

    Step(1);
    Step(1);
    // Two seconds have passed against an end 1.5 seconds away. Enabling retry must therefore not
    // depend on having a text to update.
    EXPECT_TRUE(retry->IsInteractable());
}

/// The support service's SDK, counting the conversations it was asked to open.
class CountingSupport final : public SupportSdk
{
public:
    std::string Version() const override { return "1"; }
    void EnableLogging(bool) override {}
    void SetOnInitialized(Action<>) override {}
    void Init(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    void UpdateUserInfo(const UserConfig&) override {}
    void StartUnreadMessagePolling(Action<int>) override {}
    void ShowAllFAQSections(bool) override {}
    void ShowConversation() override { ++Conversations; }
    bool IsShowing() const override { return false; }

    int Conversations = 0;
};

TEST_F(UIServerMaintainsTest, TheSupportButtonOpensTheSupportConversationAndLeavesTheNoticeOpen)
{
    // The test keeps its own pointer so it can read the count after the SDK has been installed.
    const auto support = std::make_shared<CountingSupport>();
    SupportSdk::Install(support);
    Open<UIServerMaintains>();
    Step(1);
    Player.Tap("UIServerMaintains", "cs");
    EXPECT_EQ(support->Conversations, 1);
    EXPECT_TRUE(Player.IsShown("UIServerMaintains"));
    SupportSdk::Install(nullptr);
    Player.Tap("UIServerMaintains", "cs");
    EXPECT_TRUE(Player.IsShown("UIServerMaintains")) << "without the service nothing opens, and nothing breaks";
}

TEST_F(UIServerMaintainsTest, TheReconnectingNoticeOpens)
{
    Open<UIReConnecting>();
    EXPECT_TRUE(Player.IsShown("UIReConnecting"));
    EXPECT_THAT(test::FindViewFaults(), testing::IsEmpty());
}

} // namespace
} // namespace Q7::ScriptCore
