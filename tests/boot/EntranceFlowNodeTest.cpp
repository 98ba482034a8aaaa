#include "boot/nodes/EntranceFlowNode.h"

#include "base/text/FormatError.h"
#include "base/time/Clock.h"
#include "online/entrance/Entrance.h"
#include "support/core/CoreTest.h"

#include <gtest/gtest.h>

#include <string>

namespace Q7::ScriptCore::BootFlow {
namespace {

class EntranceFlowNodeTest : public test::CoreTest
{
protected:
    void TearDown() override
    {
        QEL::Entrance::Reset();
        CoreTest::TearDown();
    }

    static void AnswerWithMaintenanceEnd(const std::string& end)
    {
        QEL::Entrance::OnEntranceAck(R"({"gate_addr": "127.0.0.1:1", "mt_end_at_ts": ")" + end + R"("})");
    }
};

TEST_F(EntranceFlowNodeTest, AMaintenanceEndIsANumberWithWhiteSpaceAroundItOrAFailureInOurOwnWords)
{
    const std::string later = std::to_string(base::Clock::UnixMilliseconds() + 3'600'000);
    for (const std::string& end : {later, " " + later + " ", "  " + later}) {
        AnswerWithMaintenanceEnd(end);
        EXPECT_TRUE(EntranceFlowNode::CheckMaintain()) << '"' << end << '"';
    }
    AnswerWithMaintenanceEnd(std::to_string(base::Clock::UnixMilliseconds() - 1));
    EXPECT_FALSE(EntranceFlowNode::CheckMaintain());

    for (const std::string end : {"abc", "12 34", "99999999999999999999"}) {
        AnswerWithMaintenanceEnd(end);
        try {
            EntranceFlowNode::CheckMaintain();
            ADD_FAILURE() << end << " was taken";
        } catch (const base::FormatError& error) {
            EXPECT_EQ(std::string(error.what()), "the maintenance end is no number: " + end);
        }
    }
}

} // namespace
} // namespace Q7::ScriptCore::BootFlow
