/*
 * Checks the bubbles workers speak in: how a line is picked by chance, how long an opened bubble
 * lives, and how the repeating policy timer calls back. The fixture registers a fake widget for
 * the text bubble and then creates the dialog system. Tests fire a talk event through the event
 * manager, ask the system which bubble a worker holds, and ask the widget manager whether that
 * bubble is still open. Time moves by stepping frames, so the order of talking and running is what
 * each timing check rests on.
 */
#include "config/tables/constants.h"
#include "config/tables/workers.h"
#include "core/events/EventMgr.h"
#include "engine/scene/Node.h"
#include "game/kit/widget/UnifyBubbles.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/workers/bt/WorkerAction.h"
#include "game/workers/bubble/WorkerBubbleMgr.h"
#include "game/workers/bubble/WorkerDialogBubbleSystem.h"
#include "game/workers/bubble/WorkerWorkBubbleSystem.h"
#include "support/game/FakeWidget.h"
#include "support/game/WorkerTest.h"
#include "ui/window/UIWnd.h"

#include <gmock/gmock.h>

namespace Q7::ScriptGame::Worker {
namespace {

// The two Work rows weigh 5 each, so each has half of the total of 10. The Sick row has a weight
// of zero, and no row at all has the Hunger type.
constexpr const char* kTables = R"yaml(
table WorkerDialogue:
  1: {DialogueType: DialogueType.Work, Text: LC_FIRST, Chance: 5}
  2: {DialogueType: DialogueType.Work, Text: LC_SECOND, Chance: 5}
  3: {DialogueType: DialogueType.Sick, Text: LC_NONE, Chance: 0}
)yaml";

using test::MakeFakeWidget;

constexpr std::int64_t kWorker = 1;

class WorkerDialogBubbleTest : public test::WorkerTest
{
protected:
    WorkerDialogBubbleTest() : WorkerTest(kTables)
    {
        test::AllowError("ui_widgets_roots");
        Resources->Add(UIWnd::GetUIPrefabPath("FakeBubble"), New<engine::Node>("FakeBubble"));
        UnifyWidgetMgr::I().Init();
        UnifyWidgetMgr::I().RegisterType<UnifyTxtBubble>(&MakeFakeWidget, "", true);
        UnifyWidgetMgr::I().CutCategory(WidgetCategory::City);
        test::SetTexts({{"LC_FIRST", "first"}, {"LC_SECOND", "second"}});
        AddWorker(kWorker);
        AddWorker(2);
        Dialogs = New<WorkerDialogBubbleSystem>();
    }

    void TearDown() override
    {
        // Taken down in the reverse order of the constructor: the dialog system goes while the
        // widget manager that holds its bubbles is still up.
        Dialogs->DeInit();
        UnifyWidgetMgr::I().DeInit();
        WorkerTest::TearDown();
    }

    // Fires one event for the whole list of workers, so a single call can open a bubble for
    // several of them. A negative duration means no end time.
    static void Talk(std::vector<std::int64_t> workers, std::int64_t durationMs)
    {
        EventMgr::I().FireEvent(
            {}, TEventWorkerTalk{.Workers = std::move(workers), .Contents = {"Hello"}, .DurationMs = durationMs});
    }

    Ptr<WorkerDialogBubbleSystem> Dialogs;
};

TEST_F(WorkerDialogBubbleTest, ALineIsChosenByTheRowsChancesInTheirOrder)
{
    // The second argument is the roll, held against the rows' summed share in percent. The first
    // row's share is 5 of 10, or 50, and the bound belongs to it: 50 still gives "first" and 51 is
    // the lowest roll that gives "second".
    const std::int32_t work = XCfg::DialogueType::I().Work();
    EXPECT_EQ(Dialogs->PickText(work, 0), "first");
    EXPECT_EQ(Dialogs->PickText(work, 50), "first");
    EXPECT_EQ(Dialogs->PickText(work, 51), "second");
    EXPECT_EQ(Dialogs->PickText(work, 99), "second");
    // No rows, or chances that add up to nothing: the empty text.
    EXPECT_EQ(Dialogs->PickText(XCfg::DialogueType::I().Sick(), 10), "");
    EXPECT_EQ(Dialogs->PickText(XCfg::DialogueType::I().Hunger(), 10), "");
}

TEST_F(WorkerDialogBubbleTest, ATalkLastsItsTimeOrStaysAndASecondLineReplacesTheFirstWithItsOwnTimer)
{
    Dialogs->Enable();
    Talk({kWorker}, 1000);
    const std::int64_t first = Dialogs->BubbleOf(kWorker);
    ASSERT_NE(first, 0);
    // The first line would end at 1.0 s. The second starts at 0.6 s and ends at 1.6 s, so the
    // checks at 1.2 s and 1.8 s fall on either side of its end.
    RunFor(0.6);
    Talk({kWorker}, 1000);
    const std::int64_t second = Dialogs->BubbleOf(kWorker);
    EXPECT_NE(second, first);
    EXPECT_FALSE(UnifyWidgetMgr::I().IsOpened(first));
    // The first line's timer would have ended now; the second stays until its own.
    RunFor(0.6);
    EXPECT_TRUE(UnifyWidgetMgr::I().IsOpened(second));
    RunFor(0.6);
    EXPECT_FALSE(UnifyWidgetMgr::I().IsOpened(second));
    EXPECT_EQ(Dialogs->BubbleOf(kWorker), 0);

    // A negative time keeps the line open until the system is switched off.
    Talk({kWorker, 2}, -1);
    RunFor(30);
    const std::int64_t kept = Dialogs->BubbleOf(2);
    EXPECT_TRUE(UnifyWidgetMgr::I().IsOpened(kept));
    Dialogs->Disable();
    EXPECT_FALSE(UnifyWidgetMgr::I().IsOpened(kept));
    EXPECT_EQ(Dialogs->BubbleOf(kWorker), 0);
    // Once disabled, the system no longer answers the event, so the worker keeps id 0, which
    // stands for no bubble.
    Talk({kWorker}, -1);
    EXPECT_EQ(Dialogs->BubbleOf(kWorker), 0);
}

TEST_F(WorkerDialogBubbleTest, ADecreeTimerCallsItsHandlerAtOnceThenAfterADelayAndEndsAfterAnother)
{
    // The call counts below hold for a setting of three: a call at once, a call after one delay,
    // and the end after a second delay.
    ASSERT_EQ(XCfg::ConstCity::I().WorkerBubblePolicyTimes(), 3);
    const Cfg::Range<std::int32_t>& delay = XCfg::ConstCity::I().WorkerBubblePolicyCD();
    const Ptr<WorkerBubblePolicyTimer> timer = New<WorkerBubblePolicyTimer>();
    std::vector<double> calls;
    // Minus one means not ended yet; the loop runs on while it is negative, and its limit of 40
    // seconds keeps a timer that never ends from hanging the test.
    double ended = -1;
    double now = 0;
    timer->StartPolicyTimer(7, {[&](int type) {
                                EXPECT_EQ(type, 7);
                                calls.push_back(now);
                            }},
                            {[&](WorkerBubblePolicyTimer& /*self*/) { ended = now; }});
    for (; now < 40 && ended < 0; now += kFrame) {
        Step();
    }
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(calls[0], 0);
    // Times are noted in whole frames, so the bounds of the delay are widened by 0.05 s on both
    // sides.
    EXPECT_GE(calls[1], delay.Min() - 0.05);
    EXPECT_LT(calls[1], delay.Max() + 0.05);
    EXPECT_GE(ended - calls[1], delay.Min() - 0.05);
    EXPECT_LT(ended - calls[1], delay.Max() + 0.05);

    // Disposed while a delay runs, it never fires again.
    calls.clear();
    timer->Dispose();
    // The same timer can be started again after Dispose. The immediate call is made inside the
    // start, which is why one call is counted although the timer is disposed right after.
    timer->StartPolicyTimer(7, {[&](int /*type*/) { calls.push_back(now); }}, {});
    timer->Dispose();
    RunFor(20);
    EXPECT_EQ(calls.size(), 1U);
    EXPECT_FALSE(timer->IsPending());
}

} // namespace
} // namespace Q7::ScriptGame::Worker
