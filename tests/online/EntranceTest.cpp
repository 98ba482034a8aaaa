#include "online/entrance/Entrance.h"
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
    Sandbox.Http().SetFault("/entrance", sandbox::HttpFault::Refuse);
    EXPECT_FALSE(RequestEntrance());
    EXPECT_EQ(Entrance::GetEntranceText("gate_addr"), gateway);
}

TEST_F(EntranceTest, EachAnswerReplacesTheTablesWhole)
{
    Entrance::OnEntranceAck(R"({"gate_addr": "a:1", "res_version": "7", "error_code": 0})");
    EXPECT_EQ(Entrance::GetEntranceInfo("error_code"), "0");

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
    for (const std::string& body : {kept.substr(0, kept.size() / 2), std::string("[1, 2]")}) {
        EXPECT_THROW(Entrance::OnEntranceAck(body), Cancelled);
    }
    EXPECT_EQ(Entrance::RawEntranceJson(), kept);
    EXPECT_EQ(Entrance::GetEntranceText("gate_addr"), gateway);
}

TEST_F(EntranceTest, AnOlderAppMustBeUpdatedAndVersionsCompareAsNumbers)
{
    struct Case
    {
        std::string App;
        std::string Minimum;
        bool Needed;
    };
    for (const Case& c : {Case{"1.10.0", "1.9.0", false}, Case{"1.2", "1.2.0", false}, Case{"1.2.3", "1.3", true},
                          Case{"2.0.0", "2.0.1", true}}) {
        Product::Current().Version = c.App;
        Entrance::OnEntranceAck(R"({"min_compatible_version": ")" + c.Minimum + R"("})");
        EXPECT_EQ(Entrance::NeedForceUpdate(), c.Needed) << c.App << " against " << c.Minimum;
    }
    Product::Current().Version = "2";
    EXPECT_THROW(Entrance::NeedForceUpdate(), std::invalid_argument);

    test::ExpectError("[Entrance] Failed to parse min_compatible_version");
    Entrance::OnEntranceAck("{}");
    EXPECT_FALSE(Entrance::NeedForceUpdate());
}

TEST_F(EntranceTest, APatchIsNeededUntilItsNameIsRecordedAsInstalled)
{
    Entrance::OnEntranceAck(R"({"res_version": "r7", "flag_debug": "d3"})");
    EXPECT_EQ(Entrance::GetPatchName(), "r7");
    EXPECT_TRUE(Entrance::NeedPatchUpdate());

    Entrance::SetInstalledPatchName("r7");
    EXPECT_FALSE(Entrance::NeedPatchUpdate());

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
    RunUntil([&] { return missing.IsCompleted(); }, 2);
    EXPECT_EQ(missing.Result(), std::nullopt);

    WaitForQuietStream();
    const auto requests = StreamRecords<ClientHttpRequest>();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0]->Host, "127.0.0.1");
    EXPECT_EQ(requests[0]->Code, 200);
    EXPECT_NE(requests[1]->ErrorMessage, "");
    EXPECT_EQ(requests[1]->TimeTotal, 0);
}

TEST_F(EntranceTest, TheNameServiceAnswerNamesTheEntranceHost)
{
    Entrance::OnNameAck(R"({"host": "entrance.example"})");
    EXPECT_EQ(AppInfos::EntranceHost, "entrance.example");

    test::ExpectError("[Entrance] OnNameAck host not found!");
    EXPECT_THROW(Entrance::OnNameAck(R"({"host": ""})"), Cancelled);
}

} // namespace
} // namespace QEL
