/*
 * Drives the black screen manager with real windows, stepping time by hand, and checks which
 * window is current, how opaque it is and which stage is reached. A test holds the tasks that
 * Enter, Playing and Exit return and runs time until they complete, looking at the window on the
 * way. Much of the code starts a second screen, or stops a guide step, while an earlier fade or
 * load is still under way, and checks that the late end of the earlier work leaves the newer
 * screen alone. All tests share one manager, so the looping ones clear the screen before their
 * next round.
 */
#include "game/guide/screen/BlackScreenMgr.h"

#include "core/localization/LocalizationMgr.h"
#include "engine/tasks/Task.h"
#include "game/RegisterTypes.h"
#include "game/guide/GuideTypes.h"
#include "game/guide/nodes/GuideActions.h"
#include "game/guide/nodes/GuideConditions.h"
#include "game/guide/screen/UIBlackScreenChapter.h"
#include "game/guide/screen/UIBlackScreenImage.h"
#include "game/guide/screen/UIBlackScreenText.h"
#include "script/RegisterTypes.h"
#include "support/config/BakedTables.h"
#include "support/ui/WindowTest.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace Q7::ScriptGame::Guide {
namespace {

using base::New;
using base::Ptr;
using engine::Task;
using QEL::UI::WndMgr;

class BlackScreenTest : public test::WindowTest
{
protected:
    void SetUp() override
    {
        ScriptCore::RegisterTypes();
        ScriptGame::RegisterTypes();
        RegisterGuideWindows();
        StartUi("", {"guide", "engine", "core", "script"});
        // The manager comes up after the types and the UI, and TearDown takes it down again before
        // the base class ends the UI under it.
        BlackScreenMgr::I().Init();
    }

    void TearDown() override
    {
        BlackScreenMgr::I().DeInit();
        WindowTest::TearDown();
    }

    // Reads the alpha of the CanvasGroup on the window's own object, so the opacity of the window
    // as a whole and not of a text in it. Neither the window nor the component is checked for
    // null.
    static float AlphaOf(const Ptr<QEL::UI::UIWnd>& window)
    {
        return window->gameObject->GetComponent<engine::CanvasGroup>()->Alpha();
    }

    // Bound while the fixture is constructed, before SetUp calls Init. It refers to the shared
    // instance and is no copy.
    BlackScreenMgr& Black = BlackScreenMgr::I();
};

TEST_F(BlackScreenTest, AnImageFadesInThenOutAndCloses)
{
    const Task<> entering = Black.Enter(BSStyle::Image);
    // Loading takes time of its own. Waiting for it here makes the quarter second below count from
    // the fade and not from the load.
    PumpUntil([&] { return Black.CurrentWindow() && Black.CurrentWindow()->IsLoaded(); });
    // Kept in a variable because CurrentWindow is null once the exit is over, and the window is
    // still asked then whether it is shown.
    const Ptr<QEL::UI::UIWnd> window = Black.CurrentWindow();
    EXPECT_EQ(Black.CurrentStage, BSStage::FadeIn);
    RunFor(0.25);
    // Both bounds are needed: the lower one catches a fade that has not begun, the upper one a
    // jump straight to black.
    EXPECT_GT(AlphaOf(window), 0.2f);
    EXPECT_LT(AlphaOf(window), 0.8f);
    RunUntil([&] { return entering.IsCompleted(); }, 1);
    EXPECT_FLOAT_EQ(AlphaOf(window), 1);

    const Task<> leaving = Black.Exit();
    // Read with no time step after Exit, so the stage has to change within the call itself.
    EXPECT_EQ(Black.CurrentStage, BSStage::FadeOut);
    RunUntil([&] { return leaving.IsCompleted(); }, 1);
    EXPECT_FALSE(window->IsLogicShown());
    EXPECT_EQ(Black.CurrentWindow(), nullptr);
    EXPECT_EQ(Black.CurrentStage, BSStage::Hiding);
}

TEST_F(BlackScreenTest, WithNothingRunningPlayingAndExitEndAtOnce)
{
    // No time is run here, so both tasks must already be complete when they are returned. A caller
    // that awaits them with no screen up then goes straight on.
    EXPECT_TRUE(Black.Playing().IsCompleted());
    EXPECT_TRUE(Black.Exit().IsCompleted());
    EXPECT_EQ(Black.CurrentStage, BSStage::Hiding);
}

// The late end of the older exit must neither hide the newer window nor set the stage back to
// Hiding. The alpha is sampled throughout the wait, so that a short dip fails the test as well as
// a wrong final value.
TEST_F(BlackScreenTest, AnExitThatANewerEnterOvertookLeavesTheNewScreenBlack)
{
    struct Case
    {
        const char* Name;
        BSStyle Newer;
        float NewerFade;
    };
    // At once black, the newer screen would show the older fade-out that went on in its window.
    for (const Case& which : {Case{"same style", BSStyle::Image, 0.5f}, Case{"other style", BSStyle::Text, 0.5f},
                              Case{"same style, at once black", BSStyle::Image, 0}}) {
        SCOPED_TRACE(which.Name);
        const Task<> black = Black.Enter(BSStyle::Image);
        // Full black first, so that the exit starts from alpha 1 and has its whole fade ahead of
        // it.
        RunUntil([&] { return black.IsCompleted(); }, 2);
        const Ptr<QEL::UI::UIWnd> first = Black.CurrentWindow();
        // As a guide step does: the exit is not awaited.
        const Task<> leaving = Black.Exit(0.5f);
        RunFor(0.1);
        const Task<> entering = Black.Enter(which.Newer, New<UIBlackScreenTextData>(), which.NewerFade);
        float lowest = 1;
        // Sampling starts once the newer Enter is complete, since a lower alpha is right while it
        // fades in. With a fade of 0 that is early: the exit was overtaken after 0.1 of its 0.5,
        // so about 0.4 of it is still left to show in `lowest`. The overtaken exit must complete
        // too, or its waiter would hang.
        RunUntil(
            [&] {
                if (entering.IsCompleted()) {
                    lowest = std::min(lowest, AlphaOf(Black.CurrentWindow()));
                }
                return leaving.IsCompleted() && entering.IsCompleted();
            },
            3);
        RunFor(0.5);

        const Ptr<QEL::UI::UIWnd> newer = Black.CurrentWindow();
        ASSERT_NE(newer, nullptr);
        EXPECT_TRUE(newer->IsLogicShown());
        EXPECT_FLOAT_EQ(AlphaOf(newer), 1);
        EXPECT_FLOAT_EQ(lowest, 1);
        // One check for both outcomes: if the newer screen uses the first window again, that
        // window must be shown; if it has a window of its own, the first must be hidden.
        EXPECT_EQ(first->IsLogicShown(), first == newer);
        EXPECT_EQ(Black.CurrentStage, BSStage::FadeIn);

        // A fade of 0 clears the screen at once, so the next case starts from Hiding.
        const Task<> cleared = Black.Exit(0);
        RunUntil([&] { return cleared.IsCompleted(); }, 1);
        EXPECT_FALSE(newer->IsLogicShown());
        EXPECT_EQ(Black.CurrentStage, BSStage::Hiding);
    }
}

// Here an Enter is overtaken, not an Exit. The older fade-in must not bring its own window back
// over the newer one, and its task must still complete.
TEST_F(BlackScreenTest, AnEnterThatANewerEnterOvertookLeavesOnlyTheNewScreenToSee)
{
    struct Case
    {
        const char* Name;
        double OvertakenAfter;
        BSStyle Newer;
    };
    // The first case must come first: only then is the older window still loading when it is overtaken.
    for (const Case& which : {Case{"other style, while the older one loads", 0, BSStyle::Text},
                              Case{"other style, while the older one fades in", 0.2, BSStyle::Text},
                              Case{"same style, while it fades in", 0.2, BSStyle::Image}}) {
        SCOPED_TRACE(which.Name);
        const Task<> older = Black.Enter(BSStyle::Image, nullptr, 0.5f);
        // Taken with no time step after Enter, so the manager has to name its window even while
        // that is loading. The checks at the end of the round use it without a null test.
        const Ptr<QEL::UI::UIWnd> first = Black.CurrentWindow();
        RunFor(which.OvertakenAfter);
        const Task<> newer = Black.Enter(which.Newer, New<UIBlackScreenTextData>(), 0.5f);
        RunUntil([&] { return older.IsCompleted() && newer.IsCompleted(); }, 3);
        RunFor(0.5);

        const Ptr<QEL::UI::UIWnd> current = Black.CurrentWindow();
        ASSERT_NE(current, nullptr);
        EXPECT_TRUE(current->IsLogicShown());
        EXPECT_FLOAT_EQ(AlphaOf(current), 1);
        if (first != current) {
            // Left open, as the newer one took its place, but not to be seen.
            EXPECT_FLOAT_EQ(AlphaOf(first), 0);
        }

        const Task<> cleared = Black.Exit(0);
        RunUntil([&] { return cleared.IsCompleted(); }, 1);
        EXPECT_FALSE(current->IsLogicShown());
        // Either state will do for the older window: closed, or open and fully transparent.
        EXPECT_TRUE(!first->IsLogicShown() || AlphaOf(first) == 0);
        // The exit may leave the older window open at alpha 0, so it is closed by hand before the
        // next case.
        WndMgr::Hide(first);
    }
}

TEST_F(BlackScreenTest, ATextLineShowsItsTranslation)
{
    test::SetTexts({{"LC_STORY_DAWN", "The tide turns at dawn."}});
    const auto line = New<UIBlackScreenTextData>();
    line->TextKey = "LC_STORY_DAWN";
    line->EachLineTiime = 1;
    const Task<> black = Black.Enter(BSStyle::Text, line, 0);
    RunUntil([&] { return black.IsCompleted(); }, 1);
    const Task<> playing = Black.Playing();
    // Playing sets the stage within the call, before any time has run.
    EXPECT_EQ(Black.CurrentStage, BSStage::Playing);
    // The line time is 1, yet playing is still under way at 1.5 and has to end by 2.5: the task
    // covers more than the time of the line.
    RunFor(1.5);
    EXPECT_FALSE(playing.IsCompleted());
    EXPECT_EQ(Player.Text("UIBlackScreenText", "Text"), "The tide turns at dawn.");
    RunUntil([&] { return playing.IsCompleted(); }, 1);
}

// Checks the card at three moments of playing: at 0.4 the name is part way in and the subtitle
// still clear, at 0.9 the subtitle is part way in, and at 1.5 both are opaque, the card has its
// full size and the description is still empty.
TEST_F(BlackScreenTest, AChapterCardFadesItsNameAndSubtitleInAsItSettlesThenTypesItsDescription)
{
    const test::BakedTables tables(
        "table Chapter: {1: {Fort: 3, Name: LC_CHAPTER_NAME, Subtitle: LC_CHAPTER_SUB, Desc: LC_CHAPTER_DESC}}");
    test::SetTexts({{"LC_CHAPTER_NAME", "High Water"},
                    {"LC_CHAPTER_SUB", "Chapter three"},
                    {"LC_CHAPTER_DESC", "The raft holds."}});
    const auto chapter = New<UIBlackScreenChapterData>();
    // Matches the `Fort` of the row, which is 3, and not its key, which is 1. The two differ here
    // so that a lookup by key would find nothing.
    chapter->ChapterIndex = 3;
    const Task<> black = Black.Enter(BSStyle::Chapter, chapter, 0);
    RunUntil([&] { return black.IsCompleted(); }, 1);
    const Ptr<UIBlackScreenChapter> card = WndMgr::Get<UIBlackScreenChapter>();
    ASSERT_NE(card, nullptr);
    // The alpha of the text's own colour. AlphaOf would not do, as the window can be opaque while
    // a text in it is still clear.
    const auto alpha = [](const Ref<QEL::UI::QELText>& text) { return text->GetColor().a; };
    const auto scale = [&] { return card->V->GoAnimation->GetNode()->LocalScale().x; };
    EXPECT_FLOAT_EQ(alpha(card->V->GoTitle), 0);
    EXPECT_FLOAT_EQ(alpha(card->V->GoSubTitle), 0);

    const Task<> playing = Black.Playing();
    RunFor(0.4);
    EXPECT_EQ(Player.Text("UIBlackScreenChapter", "Title"), "High Water");
    EXPECT_GT(alpha(card->V->GoTitle), 0.2f);
    EXPECT_LT(alpha(card->V->GoTitle), 0.9f);
    // The subtitle follows the name.
    EXPECT_FLOAT_EQ(alpha(card->V->GoSubTitle), 0);
    // The card grows into place: its scale starts a little below 1 and must not have reached it
    // yet.
    EXPECT_LT(scale(), 1);
    EXPECT_GT(scale(), 0.94f);
    RunFor(0.5);
    EXPECT_GT(alpha(card->V->GoSubTitle), 0.1f);
    EXPECT_LT(alpha(card->V->GoSubTitle), 0.9f);

    RunFor(0.6);
    EXPECT_FLOAT_EQ(alpha(card->V->GoTitle), 1);
    EXPECT_FLOAT_EQ(alpha(card->V->GoSubTitle), 1);
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_EQ(Player.Text("UIBlackScreenChapter", "Desc"), "");
    RunUntil([&] { return playing.IsCompleted(); }, 4);
    EXPECT_EQ(Player.Text("UIBlackScreenChapter", "Desc"), "The raft holds.");
    EXPECT_FLOAT_EQ(alpha(card->V->GoTitle), 1);
}

// Both cards have the same style, so a leftover step of the older one could write its texts or
// fade into what the newer one shows.
TEST_F(BlackScreenTest, AChapterCardThatANewerCardOvertookShowsOnlyTheNewerOne)
{
    const test::BakedTables tables("table Chapter: {1: {Fort: 1, Name: LC_ASH_NAME, Subtitle: LC_ASH_SUB, Desc: "
                                   "LC_ASH_DESC}, 2: {Fort: 2, Name: LC_RAFT_NAME, Subtitle: LC_RAFT_SUB, Desc: "
                                   "LC_RAFT_DESC}}");
    test::SetTexts({{"LC_ASH_NAME", "Ash"},
                    {"LC_ASH_SUB", "Chapter one"},
                    {"LC_ASH_DESC", "Ash falls."},
                    {"LC_RAFT_NAME", "High Water"},
                    {"LC_RAFT_SUB", "Chapter two"},
                    {"LC_RAFT_DESC", "The raft holds."}});
    const auto card = [](uint8_t fort) {
        const auto data = New<UIBlackScreenChapterData>();
        data->ChapterIndex = fort;
        return data;
    };
    struct Case
    {
        const char* Name;
        // False in the last case only, where card 2 is entered alone and must end just as it does
        // after overtaking card 1.
        bool Overtaken;
        /// When the newer card comes, counted from the older one's entry.
        double After;
        /// Whether the older card has begun to play, and waits to type its description.
        bool Playing;
    };
    // The first case must come first: only then is the card's window still loading when it is overtaken.
    for (const Case& which :
         {Case{"overtaken while it loads", true, 0, false}, Case{"overtaken while it fades in", true, 0.2, false},
          Case{"overtaken while it waits to type", true, 1, true}, Case{"not overtaken", false, 1, true}}) {
        SCOPED_TRACE(which.Name);
        // Card 2 is the one expected at the end in every case, so a case without a newer card
        // enters it here.
        const Task<> older = Black.Enter(BSStyle::Chapter, card(which.Overtaken ? 1 : 2), 0.5f);
        Task<> olderPlaying;
        if (which.Playing) {
            RunUntil([&] { return older.IsCompleted(); }, 2);
            olderPlaying = Black.Playing();
        }
        // When the older card plays, this time counts from the start of playing, as the wait above
        // comes first. After 1 its description is still untyped; the test before this one finds it
        // empty even at 1.5.
        RunFor(which.After);
        if (which.Overtaken) {
            // At once black, so that any late fade of the older card would show.
            const Task<> newer = Black.Enter(BSStyle::Chapter, card(2), 0);
            RunUntil([&] { return newer.IsCompleted(); }, 2);
        }
        const Ptr<QEL::UI::UIWnd> window = Black.CurrentWindow();
        ASSERT_NE(window, nullptr);
        Task<> newerPlaying;
        if (which.Overtaken) {
            newerPlaying = Black.Playing();
        }
        // A case that is not overtaken must have Playing set, or this would refer to a task that
        // was never started.
        const Task<>& playing = which.Overtaken ? newerPlaying : olderPlaying;
        float lowest = 1;
        std::string typed;
        RunUntil(
            [&] {
                lowest = std::min(lowest, AlphaOf(window));
                const std::string desc = Player.Text("UIBlackScreenChapter", "Desc");
                // While typing, the text is a beginning of the full line, so "The ra" passes, and
                // so does the empty text. Anything else, such as "Ash f" from the older card, is
                // kept in `typed` and fails the check below.
                if (!std::string_view("The raft holds.").starts_with(desc)) {
                    typed = desc;
                }
                return playing.IsCompleted() && (!which.Playing || olderPlaying.IsCompleted());
            },
            8);
        EXPECT_FLOAT_EQ(lowest, 1);
        EXPECT_EQ(typed, "");
        EXPECT_EQ(Player.Text("UIBlackScreenChapter", "Title"), "High Water");
        EXPECT_EQ(Player.Text("UIBlackScreenChapter", "Desc"), "The raft holds.");

        const Task<> cleared = Black.Exit(0);
        RunUntil([&] { return cleared.IsCompleted(); }, 1);
        EXPECT_FALSE(window->IsLogicShown());
    }
}

TEST_F(BlackScreenTest, ABlackScreenStepStoppedBeforeItsChildEndsStillFadesOut)
{
    // Stopped while the screen goes black, and stopped while its child runs.
    for (const double stopAfter : {0.0, 1.0}) {
        SCOPED_TRACE(stopAfter);
        GuideActionBlackScreen step;
        step.OnStart();
        RunFor(stopAfter);
        step.OnEnd();
        // Nothing else in this test calls Exit, so the window can only go if stopping the step
        // brings the fade-out with it.
        RunUntil([&] { return Black.CurrentWindow() == nullptr; }, 2);
        EXPECT_EQ(Black.CurrentStage, BSStage::Hiding);
    }
}

TEST_F(BlackScreenTest, ABlackScreenStepStoppedBeforeItsChildEndsLeavesANewerScreenAlone)
{
    // Stopped while the screen goes black, and stopped while its child runs; a subtitle follows at once.
    for (const double stopAfter : {0.1, 1.0}) {
        SCOPED_TRACE(stopAfter);
        GuideActionBlackScreen step;
        step.OnStart();
        RunFor(stopAfter);
        step.OnEnd();
        // Follows OnEnd with no time between, so the fade-out of the step meets a screen that is
        // no longer its own.
        const Task<> subtitle = Black.Enter(BSStyle::Text, New<UIBlackScreenTextData>(), 0.5f);
        RunUntil([&] { return subtitle.IsCompleted(); }, 2);
        // Gives a late exit of the step time to do its harm before the checks.
        RunFor(1);

        const Ptr<QEL::UI::UIWnd> current = Black.CurrentWindow();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current, WndMgr::Get<UIBlackScreenText>());
        EXPECT_TRUE(current->IsLogicShown());
        EXPECT_FLOAT_EQ(AlphaOf(current), 1);
        const Task<> cleared = Black.Exit(0);
        RunUntil([&] { return cleared.IsCompleted(); }, 1);
    }
}

TEST_F(BlackScreenTest, ABlackScreenStepStartedAgainWhileItGoesBlackKeepsTheBlackForItsChild)
{
    GuideActionBlackScreen step;
    step.OnStart();
    RunFor(0.1);
    // Started again with no OnEnd between. What the first start left under way must not end the
    // black that the second one needs.
    step.OnStart();
    RunFor(1.5);

    const Ptr<QEL::UI::UIWnd> current = Black.CurrentWindow();
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->IsLogicShown());
    EXPECT_FLOAT_EQ(AlphaOf(current), 1);
    EXPECT_EQ(step.CurrentChildIndex(), 0);
    step.OnEnd();
    RunUntil([&] { return Black.CurrentWindow() == nullptr; }, 2);
}

TEST_F(BlackScreenTest, ABlackSubtitleThatANewerScreenOvertookLeavesThatScreenAlone)
{
    test::SetTexts({{"LC_STORY_DAWN", "The tide turns at dawn."}});
    GuideActionBlackSubtitle subtitle;
    subtitle.BlackSubtitleTextKey = "LC_STORY_DAWN";
    // Its first update starts it; the step report of its start plays no part here.
    EXPECT_EQ(subtitle.OnUpdate(), engine::TaskStatus::Running);
    RunFor(1);
    const Task<> newer = Black.Enter(BSStyle::Image, nullptr, 0.5f);
    RunUntil([&] { return newer.IsCompleted(); }, 2);
    // The line would have faded in and stayed by now.
    RunFor(3.5);

    // The step must finish although its screen was taken over; one that went on reporting Running
    // would hold up whatever waits for it.
    EXPECT_EQ(subtitle.OnUpdate(), engine::TaskStatus::Success);
    const Ptr<QEL::UI::UIWnd> current = Black.CurrentWindow();
    ASSERT_NE(current, nullptr);
    // Comparing with the image window shows that the end of the subtitle did not bring its own
    // window back.
    EXPECT_EQ(current, WndMgr::Get<UIBlackScreenImage>());
    EXPECT_TRUE(current->IsLogicShown());
    EXPECT_FLOAT_EQ(AlphaOf(current), 1);
    const Task<> cleared = Black.Exit(0);
    RunUntil([&] { return cleared.IsCompleted(); }, 1);
}

} // namespace
} // namespace Q7::ScriptGame::Guide
