#include "game/guide/UIDialog.h"

#include "engine/scene/Node.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/RegisterTypes.h"
#include "game/guide/GuideTypes.h"
#include "game/guide/UIFloatDialog.h"
#include "game/guide/UIGuideTrace.h"
#include "script/RegisterTypes.h"
#include "support/config/BakedTables.h"
#include "support/ui/WindowTest.h"
#include "ui/helpers/Listeners.h"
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

/// A window with one control for a trace to point at, away from the middle of the screen.
constexpr std::string_view kTraceTarget = R"yaml(
template TraceTarget:
  use: Overlay
  /windowRoot/Go: {use: HitArea, anchor: center, size: 120, pos: [260, 420], EventTriggerListener:}
)yaml";

struct UITraceTarget : QEL::UI::UIWnd
{
    UITraceTarget() { assetPath = "TraceTarget"; }
};

/// A window whose list shows the traced entry on the row that `Shown` names, or nowhere.
struct UITraceList : QEL::UI::UIWnd
{
    UITraceList() { assetPath = "TraceTarget"; }

    Ref<engine::RectTransform> TryGetFocusListItemById(const std::string& /*listPath*/, int id) override
    {
        return id == 7 ? Shown : nullptr;
    }

    Ref<engine::RectTransform> Shown;
};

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
        StartUi(kTraceTarget, {"guide", "kit", "engine"});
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

TEST_F(GuideWindowsTest, ASpeakersPanelFadesInAsItComesToItsSideAndATapEndsItsClip)
{
    const Ptr<UIDialog> dialog = Open<UIDialog>(Group(7));
    const auto alpha = [](const Ref<engine::Node>& panel) {
        return panel->GetComponent<engine::CanvasGroup>()->Alpha();
    };
    StepFrames(3);
    EXPECT_GT(alpha(dialog->V->GoLeft), 0);
    EXPECT_LT(alpha(dialog->V->GoLeft), 1);
    EXPECT_TRUE(dialog->V->AnimationLeft->IsPlaying(UIDialog::LeftAnimName));
    RunFor(0.3);
    EXPECT_FLOAT_EQ(alpha(dialog->V->GoLeft), 1);
    EXPECT_FALSE(dialog->V->AnimationLeft->IsPlaying());

    // The next speaker stands on the other side, whose panel comes in with its own clip; a tap ends it at once.
    Player.Tap("UIDialog", "Body");
    Player.Tap("UIDialog", "Body");
    StepFrames(2);
    ASSERT_TRUE(dialog->V->GoRight->ActiveSelf());
    EXPECT_TRUE(dialog->V->AnimationRight->IsPlaying(UIDialog::RightAnimName));
    EXPECT_LT(alpha(dialog->V->GoRight), 1);
    Player.Tap("UIDialog", "Body");
    StepFrames(1);
    EXPECT_FLOAT_EQ(alpha(dialog->V->GoRight), 1);
    EXPECT_TRUE(dialog->IsAnimFinish());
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

TEST_F(GuideWindowsTest, ATraceThatStepsAsideComesBackWithoutTheDarkMaskOfWhereItWas)
{
    const Ptr<UITraceTarget> target = Open<UITraceTarget>();
    auto para = New<UIGuideTrace::Para>();
    para->TraceCategory = UIGuideTraceLogic::TraceCategory::UI;
    para->TargetUIName = target->Name;
    para->ElementShowPath = "windowRoot/Go";
    para->CloseFinger = true;
    Open<UIGuideTrace>(para, "GuideTraceTest");
    RunFor(1);
    const Ref<engine::RectTransform> button =
        Player.Find("GuideTraceTest", "Btn")->GetComponent<engine::RectTransform>();
    const Ref<engine::RectTransform> hole =
        Player.Find("GuideTraceTest", "CircleHole")->GetComponent<engine::RectTransform>();
    const Ref<engine::Node> go = Player.Find(target->Name, "Go");
    const base::Vector2 first = button->AnchoredPosition();
    // A tap beside the button darkens all but the hole over it.
    Player.Thumb.Tap({100, 100});
    RunFor(0.5);
    ASSERT_TRUE(Player.IsVisible("GuideTraceTest", "GuideMask"));
    EXPECT_EQ(hole->AnchoredPosition(), first);

    // The control goes out of sight, and shows again elsewhere: the trace steps aside meanwhile, then points anew.
    go->SetActive(false);
    RunFor(0.5);
    EXPECT_FALSE(Player.IsVisible("GuideTraceTest", "Btn"));
    go->GetComponent<engine::RectTransform>()->SetAnchoredPosition({-260, -420});
    go->SetActive(true);
    RunFor(1);
    ASSERT_TRUE(Player.IsVisible("GuideTraceTest", "Btn"));
    EXPECT_NE(button->AnchoredPosition(), first);
    // No dark mask is left with its hole where the control stood; the next tap beside puts it over the control.
    EXPECT_FALSE(Player.IsVisible("GuideTraceTest", "GuideMask"));
    Player.Thumb.Tap({100, 100});
    RunFor(0.5);
    ASSERT_TRUE(Player.IsVisible("GuideTraceTest", "GuideMask"));
    EXPECT_EQ(hole->AnchoredPosition(), button->AnchoredPosition());
}

TEST_F(GuideWindowsTest, ATapOnAListEntryThatNoRowShowsAnyMoreReachesNoOtherRow)
{
    const Ptr<UITraceList> list = Open<UITraceList>();
    const Ref<engine::Node> row = Player.Find(list->Name, "Go");
    list->Shown = row->GetComponent<engine::RectTransform>();
    int taps = 0;
    QEL::UI::UIHelper::AddListener(row, QEL::EventTriggerType::Click, [&taps] { ++taps; });
    auto para = New<UIGuideTrace::Para>();
    para->TraceCategory = UIGuideTraceLogic::TraceCategory::UI;
    para->TargetUIName = list->Name;
    para->ElementShowPath = "List@7";
    para->ContinueClick = true;
    para->CloseFinger = true;
    Open<UIGuideTrace>(para, "GuideTraceTest");
    RunFor(1);
    Player.Tap("GuideTraceTest", "Btn");
    EXPECT_EQ(taps, 1);

    // The list is drawn anew without the entry: the row it stood on now shows another one, which the tap must miss.
    list->Shown = nullptr;
    Player.Tap("GuideTraceTest", "Btn");
    EXPECT_EQ(taps, 1);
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

TEST_F(GuideWindowsTest, AFloatingBubbleSwellsInAndFadesOutShrinkingBeforeTheNextLine)
{
    UIFloatDialog::Start({FloatDialogDesc{.Content = "Tide"}, FloatDialogDesc{.Content = "Turns"}}, true);
    const Ptr<UIFloatDialog> window = WndMgr::Get<UIFloatDialog>();
    ASSERT_TRUE(window && window->IsLogicShown());
    const Ref<engine::Node> bubble = window->V->GoDialogNoHead;
    const auto alpha = [&] { return bubble->GetComponent<engine::CanvasGroup>()->Alpha(); };
    const auto scale = [&] { return bubble->LocalScale().x; };

    RunFor(0.1);
    EXPECT_GT(alpha(), 0.2f);
    EXPECT_LT(alpha(), 0.8f);
    EXPECT_GT(scale(), 0.8f);
    EXPECT_LT(scale(), 1.1f);
    RunFor(0.3);
    EXPECT_FLOAT_EQ(alpha(), 1);
    EXPECT_FLOAT_EQ(scale(), 1);

    // Typed in 0.4 s and 0.02 s a letter, it stays 3 s, then leaves.
    RunUntil([&] { return alpha() < 0.9f; }, 5);
    EXPECT_EQ(window->QueueSize(), 1U);
    EXPECT_LT(scale(), 1);
    RunFor(0.1);
    EXPECT_GT(alpha(), 0);
    // Once its clip has ended the next line comes in as the first did.
    RunUntil([&] { return window->QueueSize() == 0; }, 1);
    EXPECT_LT(alpha(), 0.5f);
    RunFor(0.6);
    EXPECT_EQ(Player.Text("UIFloatDialog", "LabContentNoHead"), "Turns");
    EXPECT_FLOAT_EQ(alpha(), 1);
    EXPECT_FLOAT_EQ(scale(), 1);
}

} // namespace
} // namespace Q7::ScriptGame::Guide
