#include "base/log/Log.h"
#include "sandbox/services/EntranceService.h"
#include "sandbox/services/NameService.h"
#include "sdk/device/Foundation.h"
#include "sdk/dispatch/ZubThreadMgr.h"
#include "sdk/eventlog/UploadLogUtil.h"
#include "sdk/gateway/ClientConfig.h"
#include "sdk/gateway/EntranceResult.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/GlobalUtil.h"
#include "support/base/LogLines.h"
#include "support/sdk/SdkTest.h"

#include <mutex>

namespace ZUB {
namespace {

using sandbox::EntranceService;
using sandbox::HttpFault;
using testing::ElementsAre;
using testing::HasSubstr;

class Startup : public test::SdkTest
{
protected:
    void Answer(const std::string& path, const std::string& body)
    {
        Box.Http().Get(path, [body](const sandbox::Request&) { return sandbox::Response{.Body = body}; });
    }

    /// The entrance, or else the message in `Failure`.
    std::optional<EntranceResult> AskEntrance()
    {
        std::optional<EntranceResult> entrance;
        const auto keep = [&](bool success, const std::string& message, const EntranceResult* result) {
            success ? void(entrance = *result) : void(Failure = message);
        };
        Hub().GetPackagedEntrance(keep, "device-1");
        SettleRequests();
        return entrance;
    }

    std::optional<ClientConfig> AskClientConfig()
    {
        std::optional<ClientConfig> config;
        Hub().GetClientConfig("a$b&c", [&](bool success, const std::string& message, const ClientConfig* result) {
            success ? void(config = *result) : void(Failure = message);
        });
        SettleRequests();
        return config;
    }

    test::SdkAnswers Reports;
    std::string Failure;
};

TEST_F(Startup, FindsTheServicesAndThenAsksForTheLogConfiguration)
{
    Foundation::SetUdidExceptionEnable(true);
    std::string udid;
    Hub().Init(AppInfo(), Reports.Callback(), [&](bool) { udid = Foundation::GetUDID(); });
    SettleRequests();

    EXPECT_THAT(Requests(), ElementsAre("POST /batchlocate", "GET /sdklog/config"));
    const sandbox::Request lookup = Box.Http().Journal().front();
    EXPECT_EQ(lookup.Query.at("client_id"), "q7:1.0.0");
    EXPECT_EQ(lookup.Form.at("user"), "game:mytype");
    EXPECT_THAT(lookup.Form.at("services"), testing::StartsWith("auth2,chat2,translate,gateway2,"));
    ASSERT_EQ(Reports.size(), 1U);
    EXPECT_TRUE(Reports[0].Success);
    EXPECT_EQ(Reports[0].Message, "Request success");
    EXPECT_TRUE(Json::Parse(Reports[0].Content).Contains("servers"));
    EXPECT_TRUE(UploadLogUtil::Instance().IsLogEnabled());
    EXPECT_EQ(Json::Parse(GlobalUtil::sDeviceInfo).Size(), 12U);

    RestartSdk();
    EXPECT_EQ(Foundation::GetUDID(), udid);
}

TEST_F(Startup, RefusesToStartWithoutANameService)
{
    test::ExpectError("Name address invalid");
    std::optional<bool> foundation;
    Hub().Init({.NameAddress = " "}, Reports.Callback(), [&](bool success) { foundation = success; });
    SettleRequests();

    ASSERT_EQ(Reports.size(), 1U);
    EXPECT_FALSE(Reports[0].Success);
    EXPECT_EQ(foundation, false);
    EXPECT_FALSE(V3SDKManager::HasRegisterUpdate());
    EXPECT_THAT(Requests(), ElementsAre());
}

// A page, an empty answer, a JSON of another shape, a loop of redirects or a server's error in place of the names:
// the start fails once and says so, and the SDK is not started on them.
TEST_F(Startup, AnAnswerOfAnotherKindFromTheNameServiceFailsTheStart)
{
    test::AllowError("");
    for (const HttpFault fault : sandbox::kUnexpectedAnswers) {
        Reports.clear();
        Box.Http().SetFault("/batchlocate", fault);
        Hub().Init(AppInfo(), Reports.Callback());
        SettleRequests();
        ASSERT_EQ(Reports.size(), 1U) << static_cast<int>(fault);
        EXPECT_FALSE(Reports[0].Success) << static_cast<int>(fault);
        EXPECT_NE(Reports[0].Message, "") << static_cast<int>(fault);
        EXPECT_NE(Reports[0].Message, "Request success") << static_cast<int>(fault);
        EXPECT_FALSE(Hub().isInit) << static_cast<int>(fault);
        Box.Http().ClearFaults();
        RestartSdk();
    }
}

TEST_F(Startup, RepeatsAFailedLookupEvery30SecondsUntilItSucceeds)
{
    Box.Http().SetFault("/batchlocate", HttpFault::Refuse, 1);
    Hub().Init(AppInfo(), Reports.Callback());
    SettleRequests();
    RunFor(29, 1);
    SettleRequests();
    ASSERT_EQ(Reports.size(), 1U);
    EXPECT_FALSE(Reports[0].Success || Hub().isInit);
    // The transport's own reason, not two empty texts.
    EXPECT_NE(Reports[0].Message, "");
    EXPECT_EQ(Reports[0].Content, "");

    for (int i = 0; i < 3; ++i) {
        RunFor(31, 1);
        SettleRequests();
    }
    ASSERT_EQ(Reports.size(), 2U);
    EXPECT_TRUE(Reports[1].Success && Hub().isInit);
}

TEST_F(Startup, TellsACallbackThatThrowsOfItsException)
{
    Hub().Init(AppInfo(), [&](bool success, const std::string& message, const std::string& data) {
        Reports.Callback()(success, message, data);
        if (success) {
            throw std::runtime_error("not ready");
        }
    });
    SettleRequests();

    ASSERT_EQ(Reports.size(), 2U);
    EXPECT_EQ(Reports[1].Message, "Init Exception!");
    EXPECT_THAT(Reports[1].Content, HasSubstr("not ready"));
}

TEST_F(Startup, TheUpdateLoopWaitsFirstUnlessTheOlderOneIsChosen)
{
    int runs = 0;
    ZubThreadMgr::RunInMainThread([] { throw std::runtime_error("broken"); });
    ZubThreadMgr::RunInMainThread([&] { ++runs; });
    StartSdk();
    RunFor(0.14);
    EXPECT_EQ(runs, 0);
    RunFor(0.14);
    EXPECT_EQ(runs, 1);

    StopSdk();
    ZubThreadMgr::RunInMainThread([&] { ++runs; });
    SDKAppInfo info = AppInfo();
    info.DisableNewUpdateRegister = true;
    Hub().Init(info, nullptr);
    EXPECT_EQ(runs, 2);
}

TEST_F(Startup, TheEntranceTellsMaintenanceVersionAndPatch)
{
    StartSdk();
    EXPECT_EQ(AskEntrance().value().MtEndAtTs, 0);
    EXPECT_EQ(Box.Http().Journal("/entrance").back().Header("udid"), "device-1");

    auto& service = Box.Get<EntranceService>();
    service.BeginMaintenance(TimeSpan::FromMinutes(1));
    service.SetMinimumVersion("2.0");
    service.SetPatchVersion("7");
    const EntranceResult entrance = AskEntrance().value();
    EXPECT_EQ(entrance.MtEndAtTs, Clock::UnixMilliseconds() + 60'000);
    EXPECT_EQ(entrance.MinCompatibleVersion, "2.0");
    EXPECT_EQ(entrance.ResVersion, "7");
    EXPECT_FALSE(entrance.BundleSource);

    service.Refuse(12, "closed");
    EXPECT_FALSE(AskEntrance());
    EXPECT_EQ(Failure, "closed");
}

TEST_F(Startup, UsesTheSecondGatewayWhenTheFirstIsDead)
{
    auto& names = Box.Get<sandbox::NameService>();
    names.SetAddresses("gateway2", {{.Port = 1}, names.Home()});
    StartSdk();

    EXPECT_TRUE(AskEntrance());
    EXPECT_EQ(Names::SharedInstance().GetServerUrl(Names::ServerName::GateWay), Box.Http().Url());
}

TEST_F(Startup, TheClientConfigurationCarriesTheStorageKeysButDoesNotPrintThem)
{
    StartSdk();
    auto& service = Box.Get<EntranceService>();
    service.SetClientConfig(Json::Object({{"level", 2}}));

    const ClientConfig config = AskClientConfig().value();
    EXPECT_EQ(config.S3SK, service.StorageSecretKey);
    EXPECT_EQ(config.S3SessionToken, service.StorageSessionToken);
    EXPECT_EQ(config.ToString(), "s3_ak: " + service.StorageAccessKey + R"(, config: {"level":2})");
    EXPECT_EQ(Box.Http().Journal().back().Query.at("udid"), "a$b&c");
}

TEST_F(Startup, NamesWhatIsWrongWithAGatewayAnswer)
{
    StartSdk();
    const std::array<std::string, 3> cases[] = {
        {" ", "result is empty", "empty data"},
        {"[1]", "parse json error", "null dic"},
        {R"({"error_code":1,"error_msg":"no"})", "no", R"({"error_code":1,"error_msg":"no"})"},
        {R"({"hotfix":"x","s3_ak":"a"})", "get entrance cause exception, e=", "empty data"},
    };
    for (const auto& [body, ofEntrance, ofConfig] : cases) {
        Answer("/entrance", body);
        Answer("/client/config", body);
        EXPECT_FALSE(AskEntrance());
        EXPECT_THAT(Failure, testing::StartsWith(ofEntrance));
        EXPECT_FALSE(AskClientConfig());
        EXPECT_EQ(Failure, ofConfig);
    }

    // An error status with an empty body is an empty answer; a service that does not answer gives none at all.
    Box.Http().Get("/client/config", [](const sandbox::Request&) { return sandbox::Response{.Status = 500}; });
    EXPECT_FALSE(AskClientConfig());
    EXPECT_EQ(Failure, "empty data");
    Answer("/client/config", R"({"s3_ak":"a"})");
    Box.Http().SetFault("/client/config", HttpFault::Cut, 1);
    EXPECT_FALSE(AskClientConfig());
    EXPECT_EQ(Failure, "null content");
}

TEST_F(Startup, TheEntrancesAnswerIsLoggedOnOneLineAsItReads)
{
    StartSdk();
    const test::LogLines entrances("GetEntrance success=");
    Answer("/entrance", "{\"a\":1}\n[sdkzub] GetEntrance success=true \u202efake\x1b[2J");
    EXPECT_FALSE(AskEntrance());
    const std::vector<std::string> lines = entrances.Lines();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_THAT(lines[0],
                HasSubstr(R"(content={"a":1}\n[sdkzub] GetEntrance success=true \u202efake\x1b[2J (53 bytes))"));
}

TEST_F(Startup, TheHeartbeatRunsOnceAndRestsDuringAPause)
{
    StartSdk();
    GlobalUtil::sCharacterJwtToken = "token";
    const auto beatsAfter = [&](double seconds) {
        RunFor(seconds, 1);
        SettleRequests();
        return Box.Http().Journal("/character/heartbeat").size();
    };
    CommonUtil::InitLogHeartBeat();
    CommonUtil::InitLogHeartBeat();
    EXPECT_EQ(beatsAfter(65), 2U);
    Hub().FireEvent(V3EventType::OnApplicationPause, {true});
    EXPECT_EQ(beatsAfter(65), 2U);
    Hub().FireEvent(V3EventType::OnApplicationPause, {false});
    EXPECT_EQ(beatsAfter(35), 3U);
}

} // namespace
} // namespace ZUB
