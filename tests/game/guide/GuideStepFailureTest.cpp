/*
 * Breaks two asynchronous guide steps halfway and checks that each answers Failure and takes its
 * window off the screen. The templates below give both windows a background but not the parts the
 * steps write to, so the steps hit a null reference after they have begun to open something. One
 * test body runs over a table of cases, each with a way to make the node and a way to look for its
 * window.
 */
#include "game/guide/nodes/GuideActions.h"

#include "engine/render/Sprite.h"
#include "game/RegisterTypes.h"
#include "game/guide/GuideModel.h"
#include "game/guide/GuideTypes.h"
#include "game/guide/UICG.h"
#include "game/guide/screen/BlackScreenMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/RegisterTypes.h"
#include "script/RegisterTypes.h"
#include "support/ui/WindowTest.h"
#include "ui/window/WndMgr.h"

#include <gtest/gtest.h>

#include <functional>

namespace Q7::ScriptGame::Guide {
namespace {

using engine::TaskStatus;
using QEL::MessageMgr;
using QEL::UI::WndMgr;

// A chapter card and a cut-scene window whose templates lack the parts that their steps fill in.
constexpr std::string_view kBrokenWindows = R"yaml(
folder: Assets/Q7/Res/UI/BlackScreen
template UIBlackScreenChapter:
  use: Overlay
  CanvasGroup: {Alpha: 0}
  /Black: {anchor: fill, Image: {Color: "#000"}}
folder: Assets/Q7/Res/UI/UICG/Prefab
template UICGHud:
  use: Overlay
  /windowRoot/Black: {anchor: fill, Image: {Color: "#000"}}
)yaml";

class GuideStepFailureTest : public test::WindowTest
{
protected:
    void SetUp() override
    {
        ScriptCore::RegisterTypes();
        ScriptGame::RegisterTypes();
        RegisterGuideWindows();
        cspb::RegisterTypes();
        // The incomplete templates are loaded here, in place of full versions of the two windows,
        // and before the black screen manager starts.
        StartUi(kBrokenWindows, {"engine", "core", "script"});
        BlackScreenMgr::I().Init();
        MessageMgr::LogMessageHandler = [](const cspb::IMessage&, std::string_view) { return false; };
        GuideModel::I().BlackBoard = New<GuideTreeBlackBoard>();
    }

    void TearDown() override
    {
        GuideModel::I().BlackBoard = nullptr;
        MessageMgr::LogMessageHandler = {};
        BlackScreenMgr::I().DeInit();
        WindowTest::TearDown();
    }

    /// Ticks a step once a frame until it answers, as the guide system does.
    TaskStatus RunStep(engine::TreeNode& step)
    {
        step.OnStart();
        TaskStatus status = TaskStatus::Running;
        // The condition itself does the ticking and keeps the last answer, so the node gets no
        // further update once it has answered. If the limit of 10 runs out first, Running is
        // returned and the comparison with Failure fails.
        RunUntil([&] { return (status = step.OnUpdate()) != TaskStatus::Running; }, 10);
        return status;
    }
};

TEST_F(GuideStepFailureTest, AnAsynchronousStepThatBreaksFailsAndLeavesNothingOnTheScreen)
{
    struct Case
    {
        const char* Name;
        // A function rather than a finished node, so that each node is created inside the loop,
        // after its error has been announced and under its own trace name.
        std::function<Ptr<engine::TreeNode>()> Make;
        std::function<bool()> IsOnScreen;
    };
    const Case cases[] = {
        {"black subtitle",
         [] {
             auto subtitle = New<GuideActionBlackSubtitle>();
             subtitle->MActionType = GuideActionBlackSubtitle::ActionType::Chapter;
             subtitle->ChapterGroupCfgId = 1;
             return subtitle;
         },
         [] { return BlackScreenMgr::I().CurrentWindow() != nullptr; }},
        {"cut-scene",
         [] {
             auto cutscene = New<UICGAction>();
             cutscene->Cutscene = New<UICGCutscene>();
             // One page is enough to give the cut-scene a picture to place in the window.
             cutscene->Cutscene->PageImages.push_back(New<engine::Sprite>());
             return cutscene;
         },
         [] {
             // A window that exists but is hidden counts as gone, so both a closed and a hidden
             // window pass.
             const Ptr<UICGHud> window = WndMgr::Get<UICGHud>();
             return window && window->IsLogicShown();
         }},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.Name);
        // The exception is to be reported in the log and also turned into an answer. Announcing it
        // here keeps the log entry from failing the test.
        test::ExpectError("NullReference");
        const Ptr<engine::TreeNode> node = step.Make();
        EXPECT_EQ(RunStep(*node), TaskStatus::Failure);
        // The window gets time to close after the failure, as the step's answer may come before
        // the screen is clear.
        RunFor(1);
        EXPECT_FALSE(step.IsOnScreen());
    }
}

} // namespace
} // namespace Q7::ScriptGame::Guide
