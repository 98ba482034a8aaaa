#include "script/connection/UIServerMaintains.h"
#include "base/time/Clock.h"
#include "support/script/ScriptTest.h"
#include "support/ui/ViewChecks.h"
#include "ui/widgets/buttons/ButtonScale.h"

#include <gmock/gmock.h>

namespace Q7::ScriptCore {
namespace {

class UIServerMaintainsTest : public test::ScriptTest
{
protected:
    void SetUp() override { StartScript(); }

    static bool RetryUsable()
    {
        return test::WindowDriver::Find("UIServerMaintains", "retry")->GetComponent<ButtonScale>()->IsInteractable();
    }
};

TEST_F(UIServerMaintainsTest, TheCountdownRunsToTheEndAndThenRetryLogsInAgain)
{
    const Ptr<UIServerMaintains::UIServerMaintainsUIData> data = New<UIServerMaintains::UIServerMaintainsUIData>();
    data->maintainsEndTs = Clock::UnixMilliseconds() + 2500;
    Open<UIServerMaintains>(data);
    EXPECT_FALSE(RetryUsable());
    Step(1);
    EXPECT_TRUE(Player.IsVisible("UIServerMaintains", "time"));
    EXPECT_FALSE(Player.Text("UIServerMaintains", "time").empty());
    Screenshot("script-maintenance");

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
    EXPECT_TRUE(RetryUsable());
    EXPECT_FALSE(Player.IsVisible("UIServerMaintains", "time_title"));
}

TEST_F(UIServerMaintainsTest, TheReconnectingNoticeOpens)
{
    Open<UIReConnecting>();
    EXPECT_TRUE(Player.IsShown("UIReConnecting"));
    EXPECT_THAT(test::FindViewFaults(), testing::IsEmpty());
}

} // namespace
} // namespace Q7::ScriptCore
