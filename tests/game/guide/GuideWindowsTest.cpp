#include "game/guide/UIDialog.h"

#include "game/RegisterTypes.h"
#include "game/guide/GuideTypes.h"
#include "game/guide/UIFloatDialog.h"
#include "game/guide/UIGuideTrace.h"
#include "script/RegisterTypes.h"
#include "support/config/BakedTables.h"
#include "support/ui/WindowTest.h"
#include "ui/window/WndMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace Q7::ScriptGame::Guide {
namespace {

using QEL::UI::WndMgr;

constexpr std::string_view kTables = R"yaml(
table NpcDialogue:
  1: {SceneId: 7, Dialogue: LC_FIRST, NpcName: LC_WENDY, Position: false, Pass: true}
  2: {SceneId: 7, Dialogue: LC_SECOND, NpcName: LC_HANS, Position: true, Pass: false}
)yaml";

class GuideWindowsTest : public test::WindowTest
{
protected:
    void SetUp() override
    {
        ScriptCore::RegisterTypes();
        ScriptGame::RegisterTypes();
        RegisterGuideWindows();
        // The test's bake has no built-in atlas for the shared shapes, and its speakers have no portraits.
        test::AllowError("Look.atlas");
        test::AllowError("Image not found");
        StartUi("", {"guide", "kit", "engine"});
        Tables.emplace(kTables);
        test::SetTexts(
            {{"LC_FIRST", "Hold on."}, {"LC_SECOND", "The raft floats."}, {"LC_WENDY", "Wendy"}, {"LC_HANS", "Hans"}});
    }

    void TearDown() override
    {
        Tables.reset();
        WindowTest::TearDown();
    }

    static Ptr<UIDialog::Para> Group(int32_t id)
    {
        auto para = New<UIDialog::Para>();
        para->GroupId = id;
        return para;
    }

    std::optional<test::BakedTables> Tables;
};

TEST_F(GuideWindowsTest, ATapCompletesALineTheNextGoesOnAndTheLastCloses)
{
    const Ptr<UIDialog> dialog = Open<UIDialog>(Group(7));
    StepFrames(3);
    EXPECT_TRUE(Player.IsShown("UIDialog"));
    EXPECT_TRUE(dialog->V->GoLeft->ActiveSelf());
    EXPECT_TRUE(dialog->V->GoSkipBtn->ActiveSelf());
    EXPECT_FALSE(dialog->IsAnimFinish());

    Player.Tap("UIDialog", "Body");
    EXPECT_TRUE(dialog->IsAnimFinish());
    EXPECT_EQ(Player.Text("UIDialog", "DialogLeftTxt"), "Hold on.");
    Player.Tap("UIDialog", "Body");
    StepFrames(2);
    EXPECT_EQ(dialog->Logic()->Index(), 1);
    EXPECT_TRUE(dialog->V->GoRight->ActiveSelf());
    EXPECT_FALSE(dialog->V->GoLeft->ActiveSelf());
    EXPECT_FALSE(dialog->V->GoSkipBtn->ActiveSelf());

    Player.Tap("UIDialog", "Body");
    Player.Tap("UIDialog", "Body");
    StepFrames(2);
    EXPECT_FALSE(Player.IsShown("UIDialog"));
}

TEST_F(GuideWindowsTest, ALineLeftAloneGoesOnAfterItsStay)
{
    const Ptr<UIDialog> dialog = Open<UIDialog>(Group(7));
    RunFor(5);
    EXPECT_EQ(dialog->Logic()->Index(), 0);
    RunFor(UIDialogLogic::StayDuration);
    EXPECT_EQ(dialog->Logic()->Index(), 1);
}

TEST_F(GuideWindowsTest, AGroupWithoutLinesClosesWithAnError)
{
    test::ExpectError("the dialogue group 8 has no line 0");
    WndMgr::Show<UIDialog>(Group(8));
    RunFor(1);
    EXPECT_FALSE(Player.IsShown("UIDialog"));
}

TEST_F(GuideWindowsTest, TheFingerPointsFromTheMiddleToTheButton)
{
    const struct
    {
        base::Vector2 Place;
        int Direction;
    } cases[] = {{{0, 0}, 0},    {{0, 100}, 0}, {{-100, 100}, 1}, {{-100, 0}, 2},
                 {{0, -100}, 4}, {{100, 0}, 6}, {{100, 100}, 7}};
    for (const auto& [place, direction] : cases) {
        EXPECT_EQ(UIGuideTrace::FingerDirection(place), direction) << place.x << ", " << place.y;
    }
}

TEST_F(GuideWindowsTest, FloatingLinesStayThenLeaveAndTheWindowClosesAfterTheLast)
{
    UIFloatDialog::Start({FloatDialogDesc{.Content = "One"}, FloatDialogDesc{.Content = "Two"}}, true);
    StepFrames(2);
    const Ptr<UIFloatDialog> window = WndMgr::Get<UIFloatDialog>();
    ASSERT_TRUE(window && window->IsLogicShown());
    EXPECT_EQ(window->QueueSize(), 1U);
    EXPECT_TRUE(window->V->GoDialogNoHead->ActiveSelf());
    RunFor(5);
    EXPECT_EQ(window->QueueSize(), 0U);
    RunFor(5);
    EXPECT_FALSE(window->IsLogicShown());

    // A line that waits stays until it is told to go on.
    UIFloatDialog::Start({FloatDialogDesc{.Content = "Wait", .CloseAutoNext = true}}, true);
    RunFor(10);
    EXPECT_TRUE(WndMgr::Get<UIFloatDialog>()->IsLogicShown());
    UIFloatDialog::Next(true);
    StepFrames(2);
    EXPECT_FALSE(WndMgr::Get<UIFloatDialog>()->IsLogicShown());
}

} // namespace
} // namespace Q7::ScriptGame::Guide
