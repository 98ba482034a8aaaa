/*
 * Checks that the bubbles a guide opens over a worker take the place of the worker's own one and
 * give it back when the guide closes them. The action node finds its speakers in the blackboard
 * held by GuideModel, and the ids of the bubbles it opened are read back from there. Which bubble
 * is on show comes from WorkerBubbleMgr, and whether one is still open from UnifyWidgetMgr. These
 * singletons outlive a test, so the fixture fills them before it and clears them after it.
 */
#include "game/guide/nodes/GuideActions.h"

#include "engine/scene/Node.h"
#include "game/guide/GuideModel.h"
#include "game/kit/widget/UnifyBubbles.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/WidgetRgsConf.h"
#include "game/workers/bubble/WorkerBubbleMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/RegisterTypes.h"
#include "support/game/FakeWidget.h"
#include "support/game/WorkerTest.h"
#include "ui/window/UIWnd.h"

#include <gtest/gtest.h>

namespace Q7::ScriptGame::Guide {
namespace {

using engine::TaskStatus;
using QEL::MessageMgr;
using Worker::WorkerBubbleMgr;

constexpr int64_t kWorker = 1;

class GuideBubbleTest : public test::WorkerTest
{
protected:
    GuideBubbleTest()
    {
        cspb::RegisterTypes();
        test::AllowError("ui_widgets_roots");
        // The prefab is stored under the path that UIWnd derives from the widget's name, so a
        // lookup by that path finds a bare node instead of a real asset.
        Resources->Add(QEL::UI::UIWnd::GetUIPrefabPath("FakeBubble"), New<engine::Node>("FakeBubble"));
        UnifyWidgetMgr::I().Init();
        UnifyWidgetMgr::I().RegisterType<test::FakeWidget>(&test::MakeFakeWidget, "", true);
        UnifyWidgetMgr::I().RegisterType<UnifyTxtBubble>(&test::MakeFakeWidget, "", true);
        UnifyWidgetMgr::I().RegisterType<UnifyIconBubble>(&test::MakeFakeWidget,
                                                          std::string(WidgetRgsConf::StyleWorker), true);
        UnifyWidgetMgr::I().CutCategory(WidgetCategory::City);
        MessageMgr::LogMessageHandler = [](const cspb::IMessage&, std::string_view) { return false; };
        GuideModel::I().BlackBoard = New<GuideTreeBlackBoard>();
        AddWorker(kWorker);
    }

    void TearDown() override
    {
        GuideModel::I().BlackBoard = nullptr;
        MessageMgr::LogMessageHandler = {};
        // The worker's bubbles are closed while the widget manager is still up; after its DeInit
        // there would be no manager left to close them through.
        WorkerBubbleMgr::I().CloseAllWorkerBubbles(kWorker);
        UnifyWidgetMgr::I().DeInit();
        WorkerTest::TearDown();
    }

    /// Runs a bubble action to its answer: it takes one tick to start.
    static TaskStatus Run(GuideActionBubble::BubbleType type)
    {
        GuideActionBubble action;
        action.MBubbleType = type;
        action.I18n = "LC_GUIDE_HELLO";
        action.OnStart();
        // A node still running after the second tick returns Running, which matches neither
        // expected answer, so a slow start fails the test instead of hanging it.
        TaskStatus status = action.OnUpdate();
        if (status == TaskStatus::Running) {
            status = action.OnUpdate();
        }
        action.OnEnd();
        return status;
    }

    static int64_t Shown() { return WorkerBubbleMgr::I().GetWorkerCurBubbleId(kWorker); }
};

TEST_F(GuideBubbleTest, ClosingTheGuideBubblesGivesTheWorkerItsOwnBubblesBack)
{
    using Type = GuideActionBubble::BubbleType;
    GuideTreeBlackBoard& board = *GuideModel::I().BlackBoard;
    // Without workers there is no one to speak.
    EXPECT_EQ(Run(Type::WorkerSpeech), TaskStatus::Failure);
    EXPECT_TRUE(board.GuideBubbleIdList.empty());

    board.WorkerIdList = {kWorker};
    // The worker's own bubble opens first, so the guide has something to cover and later to give
    // back.
    const int64_t job = WorkerBubbleMgr::I().OpenWorkerBubble<test::FakeWidget>(kWorker, 1);
    ASSERT_EQ(Run(Type::WorkerSpeech), TaskStatus::Success);
    ASSERT_EQ(Run(Type::WorkerIcon), TaskStatus::Success);
    ASSERT_EQ(board.GuideBubbleIdList.size(), 2U);
    // The speech bubble, first in the list, stays on show although the icon was opened after it.
    EXPECT_EQ(Shown(), board.GuideBubbleIdList[0]);

    EXPECT_EQ(Run(Type::CloseAll), TaskStatus::Success);
    for (const int64_t bubble : board.GuideBubbleIdList) {
        EXPECT_FALSE(UnifyWidgetMgr::I().IsOpened(bubble)) << bubble;
    }
    // The worker's own bubble shows again, and a later one of its own sorts in as usual.
    EXPECT_EQ(Shown(), job);
    const int64_t chatter = WorkerBubbleMgr::I().OpenWorkerBubble<test::FakeWidget>(kWorker, 2);
    EXPECT_EQ(Shown(), chatter);
    // The two left are job and chatter: the worker's list has dropped both guide bubbles, not
    // merely hidden them.
    EXPECT_EQ(WorkerBubbleMgr::I().GetWorkerBubbles(kWorker)->size(), 2U);
}

} // namespace
} // namespace Q7::ScriptGame::Guide
