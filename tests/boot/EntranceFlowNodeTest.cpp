/*
 * Checks how the entrance step of the boot flow turns the server's answer into a result. One
 * fixture feeds an answer straight to Entrance and asks CheckMaintain, to test how the end time is
 * read; the other runs the whole node against a sandbox service and compares the flow code. Times
 * are Unix milliseconds taken from base::Clock.
 */
#include "boot/nodes/EntranceFlowNode.h"

#include "base/text/FormatError.h"
#include "base/time/Clock.h"
#include "boot/flow/FlowContext.h"
#include "online/entrance/Entrance.h"
#include "sandbox/services/EntranceService.h"
#include "support/core/CoreTest.h"
#include "support/online/OnlineTest.h"

#include <gtest/gtest.h>

#include <string>

namespace Q7::ScriptCore::BootFlow {
namespace {

class EntranceFlowNodeTest : public test::CoreTest
{
protected:
    void TearDown() override
    {
        // Entrance keeps the last answer in static state, so without this a maintenance end would
        // carry over to the next test.
        QEL::Entrance::Reset();
        CoreTest::TearDown();
    }

    // The end is pasted into a JSON string unescaped, so it must hold no quotes or backslashes.
    static void AnswerWithMaintenanceEnd(const std::string& end)
    {
        QEL::Entrance::OnEntranceAck(R"({"gate_addr": "127.0.0.1:1", "mt_end_at_ts": ")" + end + R"("})");
    }
};

TEST_F(EntranceFlowNodeTest, AMaintenanceEndIsANumberWithWhiteSpaceAroundItOrAFailureInOurOwnWords)
{
    // 3,600,000 milliseconds is one hour, far enough ahead that the maintenance cannot end while
    // the test runs.
    const std::string later = std::to_string(base::Clock::UnixMilliseconds() + 3'600'000);
    for (const std::string& end : {later, " " + later + " ", "  " + later}) {
        AnswerWithMaintenanceEnd(end);
        EXPECT_TRUE(EntranceFlowNode::CheckMaintain()) << '"' << end << '"';
    }
    // One millisecond in the past is enough for the maintenance to be over.
    AnswerWithMaintenanceEnd(std::to_string(base::Clock::UnixMilliseconds() - 1));
    EXPECT_FALSE(EntranceFlowNode::CheckMaintain());

    // The last text is all digits but has twenty of them, more than a 64-bit integer can hold, so
    // it must fail like the words do.
    for (const std::string end : {"abc", "12 34", "99999999999999999999"}) {
        AnswerWithMaintenanceEnd(end);
        // A plain throw check would not see the message, which has to quote the received text and
        // not a library's wording.
        try {
            EntranceFlowNode::CheckMaintain();
            ADD_FAILURE() << end << " was taken";
        } catch (const base::FormatError& error) {
            EXPECT_EQ(std::string(error.what()), "the maintenance end is no number: " + end);
        }
    }
}

class EntranceNode : public test::OnlineTest
{
protected:
    // The node starts before the requests are settled, since its own request must exist by then;
    // the result is awaited last.
    FlowCode Run(const base::Ptr<FlowContext>& context)
    {
        const base::Ptr<EntranceFlowNode> node = base::New<EntranceFlowNode>();
        const engine::Task<FlowCode> run = node->Run(context);
        SettleRequests();
        return Await(run);
    }

    sandbox::EntranceService& Service() const { return Sandbox.Get<sandbox::EntranceService>(); }
};

// A refusal is told before a maintenance, and a maintenance before an application that is too old, whatever else
// the entrance says at the same time.
TEST_F(EntranceNode, ARefusalComesBeforeAMaintenanceAndAMaintenanceBeforeAnOldApplication)
{
    StartSdk();
    struct Case
    {
        bool Refused;
        bool Maintained;
        bool TooOld;
        FlowCode Code;
    };
    // Each row leaves several causes in place and expects the code of the foremost; dropping the
    // refusal from the first row, for example, moves the result on to ServerMaintain. The last row
    // shows that no cause is left over.
    for (const Case& c : std::vector<Case>{{true, true, true, FlowCode::EntranceError},
                                           {true, false, true, FlowCode::EntranceError},
                                           {false, true, true, FlowCode::ServerMaintain},
                                           {false, false, true, FlowCode::NeedForceUpdate},
                                           {false, false, false, FlowCode::Success}}) {
        // The service is shared by all rows, so what an earlier row set has to be cleared first.
        for (const char* key : {"error_code", "error_msg", "mt_end_at_ts", "min_compatible_version"}) {
            Service().ClearOverride(key);
        }
        if (c.Refused) {
            Service().Refuse(7, "not now");
        }
        if (c.Maintained) {
            Service().Override("mt_end_at_ts", base::Clock::UnixMilliseconds() + 3'600'000);
        }
        if (c.TooOld) {
            Service().SetMinimumVersion("999.0.0");
        }
        // A new context for each row keeps an earlier message from satisfying the check below.
        const base::Ptr<FlowContext> context = base::New<FlowContext>();
        EXPECT_EQ(Run(context), c.Code) << c.Refused << c.Maintained << c.TooOld;
        if (c.Refused) {
            EXPECT_EQ(context->Message, "not now");
        }
    }
}

} // namespace
} // namespace Q7::ScriptCore::BootFlow
