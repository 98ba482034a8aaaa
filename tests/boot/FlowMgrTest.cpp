/*
 * Checks how FlowMgr runs a list of nodes: in order, up to the first failure, with one current run
 * that a newer one cancels. Scripted nodes record their start in a shared trace and then succeed,
 * fail, throw or wait as their fields say. A run's outcome is read from its context, from the
 * finish callback or, for runs with restart, from the recorded prompts. The runs are tasks, so
 * each test steps the loop with RunUntil before it looks at results.
 */
#include "boot/flow/FlowMgr.h"

#include "core/localization/LocalizationMgr.h"
#include "engine/tasks/Wait.h"
#include "support/base/ExpectedErrors.h"
#include "support/core/CoreTest.h"
#include "support/core/RecordingUIProxy.h"

#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Q7::ScriptCore::BootFlow {
namespace {

using base::New;
using base::Ptr;
using engine::Task;
using testing::ElementsAre;

/// A node that notes its runs and ends as it is told, a frame after it starts.
class ScriptedNode : public FlowNode
{
public:
    ScriptedNode(std::string name, FlowCode code, int32_t weight = 1000)
        : Name(std::move(name)), Code(code), Weight(weight)
    {}

    // The weight is the node's share of the flow's progress, not a measured duration.
    int32_t FlowTime() const override { return Weight; }

    std::string Name;
    FlowCode Code;
    int32_t Weight;
    /// Called a frame after the start, to throw; none ends the node as `Code` says.
    std::function<void()> Throw;
    // When set, the node does not end by itself; the run has to be cancelled.
    bool WaitsForCancel = false;
    std::string OwnMessage;
    // Not owned. It must point to a living vector before the node runs, because OnStart uses it
    // unchecked; FlowMgrTest::Node sets it.
    std::vector<std::string>* Trace = nullptr;
    int32_t ReportedTime = 0;

protected:
    Task<FlowCode> OnStart(Ptr<FlowContext> context, std::any /*args*/) override
    {
        // Noted before any wait or throw, so the trace lists nodes that started, whether or not
        // they finished.
        Trace->push_back(Name);
        SetFlowTime(*context, ReportedTime);
        if (WaitsForCancel) {
            // The condition is never true, so the context's token is the one thing that can end
            // this wait.
            co_await engine::WaitUntil([] { return false; }, context->CancellationToken());
        }
        // Gives up control once, so even a node that fails does so a frame after its start and not
        // inside the call that started it.
        co_await engine::NextFrame();
        if (Throw) {
            Throw();
        }
        if (!OwnMessage.empty()) {
            // Code and message are set together, as a node does that wants its own words kept for
            // the code it returns.
            context->Code = Code;
            context->Message = OwnMessage;
        }
        co_return Code;
    }
};

// A selector whose choice is fixed by the test and answered without waiting.
class OneOf : public FlowNodeSelector
{
public:
    OneOf(bool choice, FlowNodes trueNodes, FlowNodes falseNodes)
        : FlowNodeSelector(std::move(trueNodes), std::move(falseNodes)), Choice(choice)
    {}
    bool Choice;

protected:
    Task<bool> Check() override { co_return Choice; }
};

class FlowMgrTest : public test::CoreTest
{
public:
    FlowMgrTest() { App->SetUIProxy(UI); }

    // Builds a node that is already tied to the fixture's trace; nodes made another way would have
    // none.
    Ptr<ScriptedNode> Node(std::string name, FlowCode code = FlowCode::Success, int32_t weight = 1000)
    {
        auto node = New<ScriptedNode>(std::move(name), code, weight);
        node->Trace = &Trace;
        return node;
    }

    std::vector<std::string> Trace;
    Ptr<test::RecordingUIProxy> UI = New<test::RecordingUIProxy>();
};

TEST_F(FlowMgrTest, NodesRunInOrderAndTheFirstFailureEndsTheFlow)
{
    std::vector<FlowCode> finished;
    const FlowNodes nodes{Node("a"), Node("b", FlowCode::GatewayError), Node("c")};
    const Ptr<FlowContext> run = FlowMgr::FlowRun("Test", nodes, [&](FlowCode code) { finished.push_back(code); });

    RunUntil([&] { return !finished.empty(); });
    EXPECT_THAT(Trace, ElementsAre("a", "b"));
    EXPECT_THAT(finished, ElementsAre(FlowCode::GatewayError));
    // Only "a" counts as passed, since "b" failed: 1000 of the 3000 that the three nodes weigh
    // together.
    EXPECT_EQ(run->PassFlowTime(), 1000);
    EXPECT_EQ(run->FullFlowTime(), 3000);
    EXPECT_EQ(FlowMgr::FlowContextOb(), run);
}

TEST_F(FlowMgrTest, ANodeKeepsTheMessageItSetWithItsCode)
{
    const Ptr<ScriptedNode> refusing = Node("entrance", FlowCode::EntranceError);
    refusing->OwnMessage = "closed for repairs";
    bool done = false;
    const Ptr<FlowContext> run = FlowMgr::FlowRun("Test", {refusing}, [&](FlowCode) { done = true; });

    RunUntil([&] { return done; });
    EXPECT_EQ(run->Code, FlowCode::EntranceError);
    EXPECT_EQ(run->Message, "closed for repairs");
}

TEST_F(FlowMgrTest, AThrowingNodeEndsTheFlowWithItsMessageAndALibrarysTextStaysInTheLog)
{
    // The exception's type alone does not decide which message is shown: an invalid_argument
    // thrown with its own text keeps it, while the one from stoll is replaced by a general
    // sentence. The log receives the type and the original text either way. The out_of_range row
    // expects the wording of libstdc++.
    const struct
    {
        std::function<void()> Throw;
        std::string Message;
        std::string Logged;
    } cases[] = {
        {[] { throw std::runtime_error("the patcher broke"); }, "the patcher broke",
         "message: the patcher broke, stack: std::runtime_error"},
        {[] { throw std::invalid_argument("min > max : 3 > 1"); }, "min > max : 3 > 1",
         "stack: std::invalid_argument: min > max"},
        {[] { static_cast<void>(std::stoll("abc")); }, "an unexpected error in ScriptedNode",
         "std::invalid_argument: stoll"},
        {[] { static_cast<void>(std::vector<int>().at(3)); }, "an unexpected error in ScriptedNode",
         "std::out_of_range: vector::_M_range_check"},
        {[] { static_cast<void>(std::optional<int>().value()); }, "an unexpected error in ScriptedNode",
         "std::bad_optional_access"},
        {[] { throw 7; }, "an unexpected error in ScriptedNode", "an exception of unknown type"},
    };
    for (const auto& [thrower, message, logged] : cases) {
        // Announced before the run, in each round, because every row logs this error once.
        test::ExpectError("run node exception: ScriptedNode");
        const Ptr<ScriptedNode> broken = Node("patcher");
        broken->Throw = thrower;
        bool done = false;
        Trace.clear();
        const Ptr<FlowContext> run = FlowMgr::FlowRun("Test", {broken, Node("after")}, [&](FlowCode) { done = true; });

        RunUntil([&] { return done; });
        EXPECT_EQ(run->Code, FlowCode::Exception);
        EXPECT_EQ(run->Message, message);
        // The logged texts differ from row to row, so a count of one belongs to the row at hand.
        EXPECT_EQ(test::CountErrors(logged), 1) << message;
        EXPECT_THAT(Trace, ElementsAre("patcher"));
    }
}

// Three runs start without a frame between them. "a", "download" and "x" are in the trace because
// a run's first node starts inside the call itself; "b", "c" and "never" must not follow, as their
// runs were replaced by then.
TEST_F(FlowMgrTest, ANewerFlowEndsTheOlderWithCancelBeforeItsNextNode)
{
    std::vector<FlowCode> older;
    std::vector<FlowCode> newer;
    const Ptr<ScriptedNode> waiting = Node("download", FlowCode::AssetUpdateError);
    // The node carries AssetUpdateError but waits, so the Cancel expected below has to come from
    // the replacement.
    waiting->WaitsForCancel = true;
    const Ptr<FlowContext> first =
        FlowMgr::FlowRun("Old", {Node("a"), Node("b"), Node("c")}, [&](FlowCode code) { older.push_back(code); });
    const Ptr<FlowContext> patching = FlowMgr::FlowRunWithRestart("Patching", {waiting, Node("never")});
    const Ptr<FlowContext> second =
        FlowMgr::FlowRun("New", {Node("x", FlowCode::LoginFailed)}, [&](FlowCode code) { newer.push_back(code); });

    // The patching run takes no callback, so its end is seen by its code leaving None.
    RunUntil([&] { return !older.empty() && !newer.empty() && patching->Code != FlowCode::None; });
    // Runs on for a while so that a late node or prompt would still be caught.
    RunFor(1);
    EXPECT_THAT(Trace, ElementsAre("a", "download", "x"));
    EXPECT_THAT(older, ElementsAre(FlowCode::Cancel));
    EXPECT_THAT(newer, ElementsAre(FlowCode::LoginFailed));
    EXPECT_EQ(patching->Code, FlowCode::Cancel);
    EXPECT_EQ(second->Code, FlowCode::LoginFailed);
    // Neither replaced run prompts the player, and the newer one's code stays its own.
    EXPECT_TRUE(UI->Shown.empty());
    EXPECT_EQ(FlowMgr::FlowContextOb(), second);
}

TEST_F(FlowMgrTest, AFailedRunWithRestartPromptsWithTheTextOfItsCodeAndRestartsOnOk)
{
    // The empty node list is a case of its own: with nothing to run, the flow must fail with the
    // text for a failed start and not pass as a success.
    struct Case
    {
        FlowNodes Nodes;
        std::string Prompt;
    };
    // The player reads a text of the content, never the code's name.
    const std::vector<Case> cases{
        {{Node("login", FlowCode::GatewayTimeout)},
         "ShowMessage " + QEL::LocalizationMgr::Get("LC_BOOT_failed_gateway_timeout")},
        {{Node("login", FlowCode::LoginFailed)}, "ShowMessage " + QEL::LocalizationMgr::Get("LC_BOOT_failed_login")},
        {{}, "ShowMessage " + QEL::LocalizationMgr::Get("LC_BOOT_failed_start")},
    };
    for (const Case& which : cases) {
        UI->Shown.clear();
        App->Restarts = 0;
        FlowMgr::FlowRunWithRestart("BootFlow", which.Nodes);
        RunUntil([&] { return !UI->Shown.empty(); });
        EXPECT_THAT(UI->Shown, ElementsAre(which.Prompt));
        // Showing the prompt must not restart by itself; the restart is counted only after the
        // answer and a step.
        EXPECT_EQ(App->Restarts, 0);
        UI->Answer(QEL::BtnType::Ok);
        Step();
        EXPECT_EQ(App->Restarts, 1) << which.Prompt;
    }
}

TEST_F(FlowMgrTest, ASuccessfulRunWithRestartShowsNothing)
{
    const Ptr<FlowContext> run = FlowMgr::FlowRunWithRestart("BootFlow", {Node("a"), Node("b")});
    RunUntil([&] { return run->Code == FlowCode::Success; });
    // The success code may be set before later work is done, so the loop runs on to let a wrong
    // prompt appear.
    RunFor(1);
    EXPECT_TRUE(UI->Shown.empty());
    EXPECT_EQ(App->Restarts, 0);
}

TEST_F(FlowMgrTest, ASelectorInsertsItsChoiceRightAfterItself)
{
    // The whole weight is fixed at 2000, for the selector and "last". The chosen node adds another
    // 1000 to what is passed, so the run ends at 3000 of 2000, which is the 1.5 below.
    const FlowNodes nodes{New<OneOf>(true, FlowNodes{Node("chosen")}, FlowNodes{Node("other")}), Node("last")};
    bool done = false;
    const Ptr<FlowContext> run = FlowMgr::FlowRun("Test", nodes, [&](FlowCode) { done = true; });

    RunUntil([&] { return done; });
    EXPECT_THAT(Trace, ElementsAre("chosen", "last"));
    EXPECT_EQ(run->Code, FlowCode::Success);
    // The inserted node was not part of the whole weight, so progress passes 1; the caller's list is unchanged.
    EXPECT_FLOAT_EQ(run->FlowProgress(), 1.5f);
    EXPECT_EQ(nodes.size(), 2u);
}

TEST_F(FlowMgrTest, ProgressInsideANodeIsCappedAtItsWeight)
{
    const Ptr<ScriptedNode> patch = Node("patch", FlowCode::Success, 5000);
    // More than the node's weight of 5000, so the report has to be cut: with the 1000 of "a"
    // passed, progress is 6000 of 6000.
    patch->ReportedTime = 9000;
    // Keeps the node current while its time is read; otherwise it would end a frame later.
    patch->WaitsForCancel = true;
    // The finish callback may be null.
    const Ptr<FlowContext> run = FlowMgr::FlowRun("Test", {Node("a"), patch}, nullptr);

    RunUntil([&] { return run->CurrFlowTime() > 0; });
    EXPECT_EQ(run->CurrFlowTime(), 5000);
    EXPECT_FLOAT_EQ(run->FlowProgress(), 1.0f);
    // The waiting node would never end by itself, so the run is cancelled and followed to its end
    // before the fixture goes away.
    run->Cancel();
    RunUntil([&] { return run->Code == FlowCode::Cancel; });
}

} // namespace
} // namespace Q7::ScriptCore::BootFlow
