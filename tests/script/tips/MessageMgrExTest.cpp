/*
 * Follows an error code from a network reply to the tip that the player sees. The code becomes a
 * text key, the text is looked up, and the result goes to the queue of FloatTips, which shows it
 * over the following frames. The tests raise the event from a second thread, then step the main
 * thread and read the tips from the host.
 */
#include "script/tips/MessageMgrEx.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "protocol/registry/PType.h"
#include "script/tips/FloatTips.h"
#include "script/tips/UIFloatTips.h"
#include "support/core/CoreTest.h"
#include "support/script/ScriptTest.h"

#include <gmock/gmock.h>

#include <thread>

namespace Q7::ScriptCore {
namespace {

using testing::ElementsAre;

class MessageMgrExTest : public test::ScriptTest
{
protected:
    void SetUp() override
    {
        StartScript();
        // The key is the prefix followed by the code, so this one entry gives code 1001 a text and
        // leaves the other codes without.
        test::SetTexts({{"LC_ERRCODE_1001", "This battle has ended."}});
        MessageMgrEx::Init();
    }

    void TearDown() override
    {
        // The hook is static and would otherwise stay set for later tests.
        MessageMgrEx::HasDebugConsole = nullptr;
        ScriptTest::TearDown();
    }

    /// As a reply's handler on the network thread would.
    static void ReportFromAnotherThread(int errorCode)
    {
        // Joining at once means the event has been raised in full when this returns, so whatever
        // is still missing waits for the main thread.
        std::thread([errorCode] { cspb::PType::OnMessageGotErrorCode().Invoke(errorCode, "cspb.SomeAck"); }).join();
    }

    /// The texts of the tips shown so far.
    std::vector<std::string> Shown()
    {
        // Long enough for two queued tips to appear. The host may not exist before the first tip,
        // which gives an empty list.
        RunFor(0.3);
        std::vector<std::string> texts;
        if (const Ptr<UIFloatTips> host = FloatTips::I().UIInstance()) {
            for (const auto& tip : host->Tips()) {
                texts.push_back(tip->gameObject->Find("Cont1/Animation/BG/Txt")->GetComponent<Text>()->GetText());
            }
        }
        return texts;
    }
};

// Right after the report the queue is still empty, because the message is handed over in a later
// frame. The second check sees the item of the first tip again and nothing for 4242.
TEST_F(MessageMgrExTest, ACodeWithATextIsShownOnTheMainThreadAndOneWithoutIsDropped)
{
    ReportFromAnotherThread(1001);
    EXPECT_EQ(FloatTips::I().MsgToShowCount(), 0);
    EXPECT_THAT(Shown(), ElementsAre("This battle has ended."));

    ReportFromAnotherThread(4242);
    EXPECT_THAT(Shown(), ElementsAre("This battle has ended."));
}

TEST_F(MessageMgrExTest, TestersAlsoSeeTheKeysOfCodesWithoutAText)
{
    MessageMgrEx::HasDebugConsole = [] { return true; };
    MessageMgrEx::LocalizeAckErrorCodeAndShowItByFloatTips(-7, "");
    MessageMgrEx::LocalizeAckErrorCodeAndShowItByFloatTips(1001, "");
    EXPECT_THAT(Shown(), ElementsAre("LC_ERRCODE_-7(此消息仅测试环境出现)", "This battle has ended."));
}

} // namespace
} // namespace Q7::ScriptCore
