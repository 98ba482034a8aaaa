#include "base/log/Log.h"
#include "base/text/Utf.h"
#include "devtools/console/ConsoleRegistry.h"
#include "devtools/console/CustomLogHandler.h"
#include "devtools/console/DebugConsoleMain.h"
#include "devtools/console/DebugConsoleRemote.h"
#include "devtools/console/ExpressionCommand.h"
#include "devtools/evaluation/Context.h"
#include "support/engine/EngineTest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace DebugConosle {
namespace {

using testing::ElementsAre;

class ConsoleTest : public test::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ConsoleRegistry::I().Clear();
        ConsoleRegistry::I().Register("say", "", {{"text", ConsoleParameterKind::Text}},
                                      [this](const std::vector<ConsoleValue>& values) {
                                          Said.push_back(std::get<std::string>(values.at(0)));
                                          return std::string();
                                      });
        ConsoleRegistry::I().Register("count", "", {{"n", ConsoleParameterKind::Int32}},
                                      [this](const std::vector<ConsoleValue>& values) {
                                          Counted.push_back(std::get<std::int32_t>(values.at(0)));
                                          return std::string();
                                      });
    }

    // The commands hold this test, the console's filter stands before the log, and its lines went to the main
    // context: the next test finds none of them.
    void TearDown() override
    {
        ConsoleRegistry::I().Clear();
        CustomLogHandler::Uninstall();
        if (Xpron::Context* main = Xpron::Context::Main()) {
            main->Reset();
        }
        EngineTest::TearDown();
    }

    std::vector<std::string> Said;
    std::vector<int> Counted;
};

TEST_F(ConsoleTest, ListStringCommandsTakeTheRestOfTheLine)
{
    DebugConsoleMain::Init(nullptr);
    DebugConsoleMain::GetInstance().RegisterCommands(
        {"Sample", {{.Name = "say", .Item = {.IsListString = true}, .Parameters = {{"text"}}, .Function = {}}}});
    ConsoleRegistry::I().Register("say", "", {{"text", ConsoleParameterKind::Text}},
                                  [this](const std::vector<ConsoleValue>& values) {
                                      Said.push_back(std::get<std::string>(values.at(0)));
                                      return std::string();
                                  });
    DebugConsoleMain::ExecuteCommand("say a  b c");
    DebugConsoleMain::ExecuteCommand("count 7");
    DebugConsoleMain::ExecuteCommand("count x");
    DebugConsoleMain::ExecuteCommand("count 1 2");
    DebugConsoleMain::ExecuteCommand(" say x");
    DebugConsoleMain::ExecuteCommand("missing");
    EXPECT_THAT(Said, ElementsAre("a  b c"));
    EXPECT_THAT(Counted, ElementsAre(7));
    EXPECT_FALSE(ConsoleRegistry::I().Register("two words", "", {}, {}));
    EXPECT_FALSE(ConsoleRegistry::I().Register("", "", {}, {}));
}

TEST_F(ConsoleTest, TheLogFlowsOnlyWhileTheConsoleIsSetUp)
{
    std::vector<std::string> heard;
    const base::LogListener listener([&](const base::LogMessage& message) { heard.emplace_back(message.Text); });
    DebugConsoleMain::Init(nullptr);
    DebugConsoleMain::Init(nullptr);
    base::LogInfo("before");
    EXPECT_FALSE(DebugConsoleMain::LogOrSend("nowhere"));
    DebugConsoleMain::HasSetup = true;
    base::LogInfo("during");
    EXPECT_TRUE(DebugConsoleMain::LogOrSend("routed"));
    DebugConsoleMain::HasSetup = false;
    base::LogInfo("after");
    EXPECT_THAT(heard, ElementsAre("during", "routed"));
}

TEST_F(ConsoleTest, ExpressionsAreEvaluatedInTheMainContext)
{
    EXPECT_EQ(ExpressionCommand::Evaluate("x = 5"), "5");
    EXPECT_EQ(ExpressionCommand::Evaluate("x"), "5");
    EXPECT_EQ(ExpressionCommand::Evaluate("x = 1 +"),
              "Error: Syntax Error: unexpected token '+' while EndOfFile expected");
    EXPECT_EQ(ExpressionCommand::Evaluate("x"), "5");
}

TEST(RemoteLinkTest, LogsAreCutIntoWholeCharacters)
{
    const auto sizes = [](const std::string& text) {
        std::vector<size_t> lengths;
        for (const std::string& piece : DebugConsoleRemote::SplitLog(text)) {
            lengths.push_back(base::Utf16Length(piece));
        }
        return lengths;
    };
    EXPECT_THAT(sizes(std::string(2999, 'a')), ElementsAre(2999));
    EXPECT_THAT(sizes(std::string(3000, 'a')), ElementsAre(3000));
    EXPECT_THAT(sizes(std::string(3001, 'a')), ElementsAre(3000, 1));
    EXPECT_THAT(sizes(std::string(6000, 'a')), ElementsAre(3000, 3000));
    EXPECT_THAT(sizes(""), ElementsAre(0));
    // A character of two units that would straddle the cut moves whole into the next piece.
    const std::vector<std::string> pieces = DebugConsoleRemote::SplitLog(std::string(2999, 'a') + "😀b");
    ASSERT_EQ(pieces.size(), 2U);
    EXPECT_EQ(pieces[1], "😀b");
    EXPECT_EQ(DebugConsoleRemote::TakeLast("abcdef", 3), "def");
    EXPECT_EQ(DebugConsoleRemote::TakeLast("ab", 3), "ab");
    EXPECT_EQ(DebugConsoleRemote::MessageJson(nullptr, nullptr).substr(0, 11), "{\"appName\":");
}

} // namespace
} // namespace DebugConosle
