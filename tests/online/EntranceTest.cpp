/*
 * Runs the entrance request against a sandbox HTTP server and checks what Entrance keeps of the
 * answer: gateway, patch name, lowest version and raw JSON. A test either starts the SDK and calls
 * RequestEntrance, which takes in the web request and the parsing, or hands a body straight to
 * OnEntranceAck for the parsing alone. An accepted answer replaces the static tables the getters
 * read. A rejected one throws Cancelled out of OnEntranceAck, shows as false from EntranceReq and
 * leaves the tables as they were.
 */
#include "online/entrance/Entrance.h"
#include "base/text/Strings.h"
#include "base/text/Utf.h"
#include "base/time/Clock.h"
#include "core/events/ConnectionEvents.h"
#include "core/events/EventMgr.h"
#include "engine/platform/Product.h"
#include "online/platform/AppInfos.h"
#include "protocol/messages/analytics.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/services/EntranceService.h"
#include "support/online/OnlineTest.h"

namespace QEL {
namespace {

class EntranceTest : public test::OnlineTest
{
protected:
    sandbox::EntranceService& Service() const { return Sandbox.Get<sandbox::EntranceService>(); }

    // Starts the attempt, lets the requests settle and then awaits the outcome. A refused
    // connection and an unusable body both come back as false, not as an exception, so a test that
    // wants the exception calls OnEntranceAck itself.
    bool RequestEntrance()
    {
        const Task<bool> attempt = Entrance::EntranceReq();
        SettleRequests();
        return Await(attempt);
    }
};

TEST_F(EntranceTest, TheAnswerIsKeptAsTextsAndAnnouncesTheReconnect)
{
    int reconnects = 0;
    EventMgr::I().RegisterEvent("test", [&](const TEventReconnectSuccess&) { ++reconnects; });
    Service().Override("sdk_config", R"({"log_level": 2, "upload": true})");
    StartSdk();

    ASSERT_TRUE(RequestEntrance());
    EXPECT_EQ(Entrance::GetEntranceText("gate_addr"), "127.0.0.1:" + std::to_string(Server.Port()));
    EXPECT_EQ(Entrance::GetEntranceText("iso_code"), "US");
    EXPECT_EQ(Entrance::ClientIP(), "127.0.0.1");
    // With true as second argument the key is looked up among the sdk_config values. They are kept
    // as text whatever their JSON type: the number 2 becomes "2" and true becomes "True" with a
    // capital, which a comparison has to match.
    EXPECT_EQ(Entrance::GetEntranceInfo("log_level", true), "2");
    EXPECT_EQ(Entrance::GetEntranceInfo("upload", true), "True");
    EXPECT_EQ(Entrance::GetEntranceInfo("missing"), std::nullopt);
    EXPECT_FALSE(Entrance::NeedForceUpdate());
    EXPECT_EQ(reconnects, 1);
    EXPECT_NE(Entrance::RawEntranceJson().find("gate_addr"), std::string::npos);
    EXPECT_EQ(Requests().back(), "GET /entrance");
}

TEST_F(EntranceTest, AFailedAttemptKeepsTheTablesOfTheLastAnswer)
{
    StartSdk();
    ASSERT_TRUE(RequestEntrance());
    const std::string gateway = Entrance::GetEntranceText("gate_addr");

    test::ExpectError("GetEntranceError!");
    // Set only after one good attempt, so that there is an older answer to lose.
    Sandbox.Http().SetFault("/entrance", sandbox::HttpFault::Refuse);
    EXPECT_FALSE(RequestEntrance());
    EXPECT_EQ(Entrance::GetEntranceText("gate_addr"), gateway);
}

TEST_F(EntranceTest, EachAnswerReplacesTheTablesWhole)
{
    Entrance::OnEntranceAck(R"({"gate_addr": "a:1", "res_version": "7", "error_code": 0})");
    EXPECT_EQ(Entrance::GetEntranceInfo("error_code"), "0");

    // This answer has no res_version, so the "7" of the first one must vanish: a merge of old and
    // new would leave a stale patch name. The empty error_code is still present and reads as "",
    // while an absent key gives nullopt.
    Entrance::OnEntranceAck(R"({"gate_addr": "b:2", "sdk_config": {"nested": 1}, "error_code": ""})");
    EXPECT_EQ(Entrance::GetEntranceInfo("res_version"), std::nullopt);
    EXPECT_EQ(Entrance::GetEntranceInfo("error_code"), "");
    EXPECT_EQ(Entrance::GetEntranceInfo("nested", true), std::nullopt);
}

TEST_F(EntranceTest, AnAnswerThatIsNoJsonObjectIsAFailedAttemptAndKeepsTheLastAnswer)
{
    StartSdk();
    ASSERT_TRUE(RequestEntrance());
    const std::string kept = Entrance::RawEntranceJson();
    const std::string gateway = Entrance::GetEntranceText("gate_addr");

    test::ExpectError("[Entrance] OnEntranceAck json format error!");
    Sandbox.Http().SetFault("/entrance", sandbox::HttpFault::Garbage);
    EXPECT_FALSE(RequestEntrance());
    EXPECT_EQ(Log.Count("GetEntrance success:"), 1); // the first attempt's alone
    // The first body is an object cut off in the middle, the second is well-formed JSON of the
    // wrong kind.
    for (const std::string& body : {kept.substr(0, kept.size() / 2), std::string("[1, 2]")}) {
        EXPECT_THROW(Entrance::OnEntranceAck(body), Cancelled);
    }
    EXPECT_EQ(Entrance::RawEntranceJson(), kept);
    EXPECT_EQ(Entrance::GetEntranceText("gate_addr"), gateway);

    // Nor is a page, an empty answer, a loop of redirects or a server's error with its page: each fails the attempt.
    test::AllowError("GetEntranceError!");
    for (const sandbox::HttpFault fault : sandbox::kUnexpectedAnswers) {
        Sandbox.Http().SetFault("/entrance", fault);
        EXPECT_FALSE(RequestEntrance()) << static_cast<int>(fault);
        EXPECT_EQ(Entrance::RawEntranceJson(), kept) << static_cast<int>(fault);
        EXPECT_EQ(Entrance::GetEntranceText("gate_addr"), gateway) << static_cast<int>(fault);
    }
}

// The next steps need the gateway, and the content server where a patch is asked for: an answer without them is as
// good as none. A refusal and a maintenance end the boot at the entrance and need neither.
TEST_F(EntranceTest, AnAnswerWithoutWhatTheNextStepsNeedIsAFailedAttemptAndKeepsTheLastAnswer)
{
    StartSdk();
    ASSERT_TRUE(RequestEntrance());
    const std::string kept = Entrance::RawEntranceJson();

    // A maintenance end one hour ahead means the maintenance is still running, one a second ago
    // means it is over. Both are taken from the clock, as fixed times would go stale.
    const std::string later = std::to_string(base::Clock::UnixMilliseconds() + 3'600'000);
    const std::string earlier = std::to_string(base::Clock::UnixMilliseconds() - 1000);
    struct Case
    {
        std::string Body;
        bool Accepted;
    };
    const Case cases[] = {
        {"{}", false},
        {R"({"foo": 1})", false},
        {R"({"gate_addr": "", "iso_code": "US"})", false},
        {R"({"gate_addr": "127.0.0.1:1", "res_version": "3"})", false},
        {R"({"gate_addr": "127.0.0.1:1", "mt_end_at_ts": )" + earlier + "}", true},
        {R"({"mt_end_at_ts": )" + earlier + "}", false},
        {R"({"error_code": 7, "error_msg": "not now"})", true},
        {R"({"mt_end_at_ts": )" + later + "}", true},
        {R"({"gate_addr": "127.0.0.1:1", "res_version": "3", "cdn_url": "http://127.0.0.1:1"})", true},
        {R"({"gate_addr": "127.0.0.1:1"})", true},
    };
    test::AllowError("[Entrance] OnEntranceAck the answer lacks ");
    for (const Case& c : cases) {
        // The handler holds its own copy of the body, so it does not depend on the loop variable.
        Sandbox.Http().Get("/entrance", [body = c.Body](const sandbox::Request&) {
            return sandbox::Response{.Body = body, .ContentType = "application/json"};
        });
        EXPECT_EQ(RequestEntrance(), c.Accepted) << c.Body;
        EXPECT_EQ(Entrance::RawEntranceJson(), c.Accepted ? c.Body : kept) << c.Body;
        if (!c.Accepted) {
            EXPECT_EQ(Entrance::GetEntranceText("iso_code"), "US") << c.Body;
        }
        // Puts the first answer back before the next case. Without it, an accepted body would stay
        // in the tables and a later rejected case would be compared with the wrong content.
        Entrance::Reset();
        Entrance::OnEntranceAck(kept);
    }
    // Five bodies are refused. Four lack a gateway: the empty object, the one with foo, the one
    // with an empty gate_addr and the past maintenance alone. The fifth has a gateway but names
    // patch "3" without a cdn_url.
    EXPECT_EQ(test::CountErrors("[Entrance] OnEntranceAck the answer lacks gate_addr!"), 4);
    EXPECT_EQ(test::CountErrors("[Entrance] OnEntranceAck the answer lacks cdn_url!"), 1);

    // The patch name follows the debug patch's choice, and so does the need of a content server.
    AppInfos::SetUseDebugDLC(true);
    // With the debug patch chosen, the name comes from flag_debug. The first body has none, so its
    // res_version asks for no patch and the missing cdn_url does not matter. The second names d3
    // and is refused for the same lack.
    EXPECT_NO_THROW(Entrance::OnEntranceAck(R"({"gate_addr": "127.0.0.1:1", "res_version": "3"})"));
    EXPECT_THROW(Entrance::OnEntranceAck(R"({"gate_addr": "127.0.0.1:1", "flag_debug": "d3"})"), Cancelled);
}

// A body that is no text, or a long one, must leave the log a file of text lines.
TEST_F(EntranceTest, TheLogShowsAnAnswerAsEscapedTextCutShortWithItsSize)
{
    test::AllowError("[Entrance] OnEntranceAck json format error!");
    using namespace std::string_literals;
    // The s suffix is needed: without it the string would be built from a plain pointer and end at
    // the zero byte, losing all that follows.
    std::string garbage = "{\"gate\xff\x00\n\x1b[2J\\ é"s;
    garbage += std::string(5000, 'x');
    EXPECT_THROW(Entrance::OnEntranceAck(garbage), Cancelled);
    const std::vector<std::string> lines = Log.Lines("[Entrance] RequestWeb: ");
    // One line only, although the body holds a line break of its own.
    ASSERT_EQ(lines.size(), 1U);
    // Trimmed first, so that a line end is not taken for a control character below.
    const std::string line = base::TrimEnd(lines.front());
    // In this raw string \xff is four visible characters. Bytes that are no valid text and control
    // characters appear as escapes and a backslash is doubled, while é is valid UTF-8 and stays.
    EXPECT_NE(line.find(R"({"gate\xff\x00\n\x1b[2J\\ é)"), std::string::npos) << line;
    // The size is that of the whole body in bytes, over 5000, not of the part shown.
    EXPECT_NE(line.find("… (" + std::to_string(garbage.size()) + " bytes)"), std::string::npos) << line;
    EXPECT_LT(line.size(), 1200U);
    // Where char is signed, the bytes of é and … are negative and would count as below 0x20, so
    // the test for c >= 0 leaves them out.
    EXPECT_TRUE(std::ranges::none_of(line, [](char c) { return c >= 0 && c < 0x20; })) << line;
    EXPECT_TRUE(base::IsValidUtf8(line));
}

TEST_F(EntranceTest, AnOlderAppMustBeUpdatedAndVersionsCompareAsNumbers)
{
    struct Case
    {
        std::string App;
        std::string Minimum;
        bool Needed;
    };
    // As text 1.10.0 would sort before 1.9.0, but 10 is more than 9. A missing last part does not
    // make 1.2 older than 1.2.0, and 1.2.3 against 1.3 is settled by the second part, 2 against 3.
    for (const Case& c : {Case{"1.10.0", "1.9.0", false}, Case{"1.2", "1.2.0", false}, Case{"1.2.3", "1.3", true},
                          Case{"2.0.0", "2.0.1", true}}) {
        Product::Current().Version = c.App;
        Entrance::OnEntranceAck(R"({"gate_addr": "a:1", "min_compatible_version": ")" + c.Minimum + R"("})");
        EXPECT_EQ(Entrance::NeedForceUpdate(), c.Needed) << c.App << " against " << c.Minimum;
    }
    // An app version of a single part throws, whereas a missing minimum, below, only logs an error
    // and asks for no update.
    Product::Current().Version = "2";
    EXPECT_THROW(Entrance::NeedForceUpdate(), std::invalid_argument);

    test::ExpectError("[Entrance] Failed to parse min_compatible_version");
    Entrance::OnEntranceAck(R"({"gate_addr": "a:1"})");
    EXPECT_FALSE(Entrance::NeedForceUpdate());
}

TEST_F(EntranceTest, APatchIsNeededUntilItsNameIsRecordedAsInstalled)
{
    // The cdn_url has to be there, as an answer that names a patch is refused without one.
    Entrance::OnEntranceAck(R"({"gate_addr": "a:1", "cdn_url": "http://c", "res_version": "r7", "flag_debug": "d3"})");
    EXPECT_EQ(Entrance::GetPatchName(), "r7");
    EXPECT_TRUE(Entrance::NeedPatchUpdate());

    Entrance::SetInstalledPatchName("r7");
    EXPECT_FALSE(Entrance::NeedPatchUpdate());

    // The same answer now yields another name. The recorded r7 does not match d3, so a patch is
    // needed again without a new request.
    AppInfos::SetUseDebugDLC(true);
    EXPECT_EQ(Entrance::GetPatchName(), "d3");
    EXPECT_TRUE(Entrance::NeedPatchUpdate());
}

TEST_F(EntranceTest, AWebRequestGivesTheBodyOrNothingAndIsCounted)
{
    StartSdk();
    const Task<std::optional<std::string>> found = Entrance::RequestWeb(Sandbox.Http().Url("/entrance"));
    SettleRequests();
    const std::optional<std::string> body = Await(found);
    ASSERT_TRUE(body);
    EXPECT_NE(body->find("gate_addr"), std::string::npos);

    test::ExpectError("WebReq Error:");
    const Task<std::optional<std::string>> missing = Entrance::RequestWeb("http://127.0.0.1:1/nothing");
    SettleRequests();
    // The result is read only once the task has completed, so the failed connection gets time to
    // be reported.
    RunUntil([&] { return missing.IsCompleted(); }, 2);
    EXPECT_EQ(missing.Result(), std::nullopt);

    // The records are counted only after the stream has gone quiet, as one may still be on its way
    // when the request itself is done.
    WaitForQuietStream();
    const auto requests = StreamRecords<ClientHttpRequest>();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0]->Host, "127.0.0.1");
    EXPECT_EQ(requests[0]->Code, 200);
    // A request that never reached a server is recorded too, with the error text and a total time
    // of 0.
    EXPECT_NE(requests[1]->ErrorMessage, "");
    EXPECT_EQ(requests[1]->TimeTotal, 0);
}

TEST_F(EntranceTest, TheNameServiceAnswerNamesTheEntranceHost)
{
    Entrance::OnNameAck(R"({"host": "entrance.example"})");
    EXPECT_EQ(AppInfos::EntranceHost, "entrance.example");

    test::ExpectError("[Entrance] OnNameAck host not found!");
    // An empty host counts as a missing one.
    EXPECT_THROW(Entrance::OnNameAck(R"({"host": ""})"), Cancelled);
}

} // namespace
} // namespace QEL
