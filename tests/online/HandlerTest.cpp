/*
 * Runs the SDK's start, its log-in parameters, its id mappings and its signed uploads against
 * sandbox services that record the requests they get. Much of the state is process-wide, in
 * SDKHandler, PlatformInfo and ClientSettings, so a test sets a value in one place and reads the
 * effect in another. Tests that need a running SDK call StartSdk first; the others call the
 * mapping functions or hand in a message directly. Requests finish asynchronously, so counts and
 * records are read after Await or SettleRequests.
 */
#include "base/time/Clock.h"
#include "core/app/ISDKInfoProvider.h"
#include "core/events/EventMgr.h"
#include "core/log/appenders/ObjectStoreRequest.h"
#include "core/settings/ClientSettings.h"
#include "engine/http/Http.h"
#include "engine/tasks/MainThread.h"
#include "net/messages/MessageMgr.h"
#include "online/analytics/SDKStatistics.h"
#include "online/handler/SDKHandler.h"
#include "online/platform/AppInfos.h"
#include "online/platform/PlatformInfo.h"
#include "online/remotelog/RemoteLog.h"
#include "online/settings/SDKConfig.h"
#include "protocol/messages/analytics.h"
#include "protocol/messages/login.h"
#include "sandbox/services/EntranceService.h"
#include "sandbox/services/LogStoreService.h"
#include "sdk/auth/SDKAuth.h"
#include "sdk/device/VXOpenUDID.h"
#include "sdk/hub/V3SDKManager.h"
#include "support/online/OnlineTest.h"

#include <algorithm>
#include <atomic>

namespace QEL {
namespace {

using ZUB::Login::Platform;

class HandlerTest : public test::OnlineTest
{
protected:
    // Compares the whole text, method and path together, and counts repeats, so a second fetch of
    // the same address shows. The result is signed, as std::ranges::count gives it, and compares
    // with plain int literals.
    long CountOf(const std::string& request) const { return std::ranges::count(Requests(), request); }
};

TEST_F(HandlerTest, WithoutANameServiceTheStartStillEnds)
{
    // A copy of the current settings is changed and applied back, so the name service alone
    // differs. This comes before InitBasicSDK, the call under test.
    ClientSettings settings = ClientSettings::Current();
    settings.SetNameService("");
    ClientSettings::Apply(settings);
    test::AllowError("");

    const Task<> start = SDKHandler::I().InitBasicSDK();
    Await(start);
    // A start without a name service still counts as finished: the task holds no failure, both
    // completion flags are set and the statistics exist, so code that waits on them can go on.
    EXPECT_FALSE(start.HasFailed());
    EXPECT_TRUE(SDKHandler::InitBasicSDKCompleted());
    EXPECT_TRUE(SDKHandler::InitUdidCompleted());
    EXPECT_NE(SDKHandler::Statistics(), nullptr);
}

TEST_F(HandlerTest, TheClientConfigurationIsFetchedAgainAfterTwentyFiveMinutesOfServerTime)
{
    StartSdk();
    EXPECT_EQ(CountOf("GET /client/config"), 1);
    // The start waits in frames of game time for its records to leave, longer the slower the machine; the interval
    // runs from the last fetch, so the count starts at one made now.
    Await(SDKHandler::I().GetClientConfig());
    SettleRequests();
    EXPECT_EQ(CountOf("GET /client/config"), 2);

    // Twenty-five minutes are 25 * 60 = 1500 seconds. At 1499 seconds after the last fetch
    // OnUpdate must send nothing, so the count stays at 2.
    TheClock.AdvanceSeconds(1499);
    Step(0);
    SDKHandler::I().OnUpdate();
    SettleRequests();
    EXPECT_EQ(CountOf("GET /client/config"), 2);

    // 1499 + 2 = 1501 seconds, just past the interval, so the next OnUpdate fetches for the third
    // time.
    TheClock.AdvanceSeconds(2);
    Step(0);
    SDKHandler::I().OnUpdate();
    SettleRequests();
    EXPECT_EQ(CountOf("GET /client/config"), 3);
}

TEST_F(HandlerTest, TheLogInParametersFollowThePlatform)
{
    StartSdk();
    const std::string udid = PlatformInfo::I().GetUDID();

    // The last argument is the server asked for. 7 arrives as the text "7" under force_server_id,
    // while the 0 used further down leaves ClientInfo empty.
    const ZUB::SDKAuthInitparameter anonymous =
        SDKHandler::GenAuthInitParameter(Platform::Anonymous, LoginUserData{.passport = udid, .password = "907318"}, 7);
    EXPECT_EQ(anonymous.Account, udid);
    EXPECT_EQ(anonymous.Password, "907318");
    EXPECT_EQ(anonymous.AppId, "q7:" + AppInfos::Version());
    EXPECT_EQ(anonymous.AppKey, AppInfos::ClientKey());
    EXPECT_EQ(anonymous.ClientInfo.at("force_server_id"), "7");
    EXPECT_EQ(ZUB::SDKAuth::DefaultScope(), (std::vector<std::string>{"auth", "pay", "message", "mail", "chat"}));

    // An entry pushed onto what DefaultScope gives must not last: once the next parameters are
    // generated, the scope has its five entries again.
    ZUB::SDKAuth::DefaultScope().push_back("extra");
    const ZUB::SDKAuthInitparameter facebook = SDKHandler::GenAuthInitParameter(Platform::Facebook, {}, 0);
    // The permissions are one text joined with semicolons, unlike the scope, which is a list of
    // texts.
    EXPECT_EQ(facebook.Permissions, "public_profile;email");
    EXPECT_TRUE(facebook.ClientInfo.empty());
    EXPECT_EQ(ZUB::SDKAuth::DefaultScope().size(), 5U);

    // Here the app key is the OAuth2 client id, where the anonymous log-in uses the app's own
    // client key.
    const ZUB::SDKAuthInitparameter google = SDKHandler::GenAuthInitParameter(Platform::GooglePlusV3, {}, 0);
    EXPECT_EQ(google.AppKey, SDKConfig::GoogleApiOAuth2ClientID());

    // An anonymous log-in is identified by its user data, so empty data is refused with an
    // exception. The Facebook and Google calls above accept the same empty data.
    EXPECT_THROW(SDKHandler::GenAuthInitParameter(Platform::Anonymous, {}, 0), std::invalid_argument);
}

TEST_F(HandlerTest, AnAccountIdThatIsNoNumberCountsAsNone)
{
    // The whole text has to be a number: "12x" gives 0 and an error in the log, not the 12 that
    // its leading digits would make.
    ZUB::V3SDKManager::Instance().AuthResultInfo.account_id_str = "12x";
    test::ExpectError("Illegal account id: 12x");
    EXPECT_EQ(SDKHandler::GetAccountID(), 0);
    // Nine billion does not fit into 32 bits, so this fails if the id is narrowed on its way.
    ZUB::V3SDKManager::Instance().AuthResultInfo.account_id_str = "9000000000";
    EXPECT_EQ(SDKHandler::GetAccountID(), 9'000'000'000);
}

TEST_F(HandlerTest, PlatformsAndEnvironmentsMapAsTheServicesNameThem)
{
    EXPECT_EQ(SDKHandler::GetPlatform(SDKLoginType::Unknown), Platform::Anonymous);
    // The two Google log-in types part here: GooglePlay gives the default platform and GooglePlus
    // the third version of the Google one.
    EXPECT_EQ(SDKHandler::GetPlatform(SDKLoginType::GooglePlay), Platform::Default);
    EXPECT_EQ(SDKHandler::GetPlatform(SDKLoginType::GooglePlus), Platform::GooglePlusV3);
    EXPECT_EQ(SDKHandler::GetEnv("gold"), ZUB::Names::Env::gold);
    EXPECT_EQ(SDKHandler::GetEnv("beta"), ZUB::Names::Env::beta);
    EXPECT_EQ(SDKHandler::GetEnv("dev"), ZUB::Names::Env::dev);
    // A name that matches none of the environments falls back to dev and raises no error.
    EXPECT_EQ(SDKHandler::GetEnv("other"), ZUB::Names::Env::dev);
}

TEST_F(HandlerTest, TheUdidIsTheDeviceIdWithTheUniversalPartAndTheTail)
{
    StartSdk();
    const std::string device = ZUB::VXOpenUDID::GetUDID();
    EXPECT_EQ(PlatformInfo::I().GetUDID(), device + "@0077");

    // The universal part goes between the device id and the tail, with an @ on both sides. Before
    // it is set, the tail follows the device id directly.
    PlatformInfo::I().SetUniversalUdid("0123456789abcdef0123456789abcdef");
    EXPECT_EQ(PlatformInfo::I().GetUDID(), device + "@0123456789abcdef0123456789abcdef@0077");
    // The new suffix is what GetUdidSuffix returns, yet the composed UDID keeps the tail it had.
    PlatformInfo::I().CreateNewUDIDSuffix("ignored");
    EXPECT_EQ(PlatformInfo::GetUdidSuffix(), "ignored");
    EXPECT_EQ(PlatformInfo::I().GetUDID(), device + "@0123456789abcdef0123456789abcdef@0077");
}

TEST_F(HandlerTest, ThePlatformNoticeReplacesTheServiceAddressesAndIsPublished)
{
    int notices = 0;
    // Registered before the message is handled. The count is checked straight after HandleMessage
    // with no wait between, so the event has to be published within that call.
    EventMgr::I().RegisterEvent("test", [&](const TEventPlatformNtf& event) {
        ++notices;
        EXPECT_EQ(event.Data->payURL, "http://127.0.0.1:9/pay");
    });
    auto ntf = New<cspb::PlatformNtf>();
    ntf->payURL = "http://127.0.0.1:9/pay";
    ntf->chatPassword = "chat-secret";
    ntf->clientID = "client";
    MessageMgr::HandleMessage(ntf);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(PlatformInfo::I().PayUrl, "http://127.0.0.1:9/pay");
    EXPECT_EQ(PlatformInfo::I().ChatPassword, "chat-secret");
    EXPECT_EQ(PlatformInfo::I().ClientID, "client");
    EXPECT_EQ(PlatformInfo::I().FileUrl, "");
}

TEST_F(HandlerTest, TheExtraStartGivesTheStatisticsThePlayerWhichOnlyTheMainThreadAsks)
{
    struct Player : ISDKInfoProvider
    {
        int64_t GetPlayerID() override
        {
            // Counts calls from other threads instead of failing on the spot, so one check at the
            // end covers both the click and the remote log.
            offMainThread += MainThread::IsCurrent() ? 0 : 1;
            return id;
        }
        float GetPlayerPayTotal() override { return 0; }
        int GetLastLoginServerID() override { return 1; }
        bool GetGamePlayStatus() override { return true; }
        std::string GetPlayerName() override { return "Ann"; }
        bool IsInnerCharge() override { return false; }
        int GetMainBuildingLevel() override { return 1; }

        // Atomic because a faulty call could come from a worker while the test thread changes the
        // id.
        std::atomic<int64_t> id = 42;
        std::atomic<int> offMainThread = 0;
    };
    StartSdk();
    Player player;
    SDKHandler::I().InitExtraSDK(player);
    // The click has to carry the id of the player handed to InitExtraSDK just before, 42.
    SDKHandler::Statistics()->TraceUserClick("button", "", "", "");
    SettleRequests();
    const auto clicks = StreamRecords<UserClick>();
    ASSERT_EQ(clicks.size(), 1U);
    EXPECT_EQ(clicks[0]->UserId, "42");

    // The remote log hands its records on from a worker: they carry the player of the last frame.
    player.id = 43;
    SDKHandler::I().OnUpdate(); // as the application root does in each frame
    // The order matters: the id changes, OnUpdate takes it over on the main thread, and then the
    // ping is logged. Without that OnUpdate the record could still carry 42.
    RemoteLog::ClientPing(12, 10);
    WaitForQuietStream();
    const auto logs = StreamRecords<ClientApplicationLog>();
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs.back()->EventName, "client_ping_time");
    EXPECT_EQ(logs.back()->UserId, "43");
    EXPECT_EQ(player.offMainThread, 0);
    // Done while player still exists, since the statistics have been reading the id of this local
    // object.
    SDKHandler::Statistics()->AttachBasicDataPipeline(nullptr);
}

TEST_F(HandlerTest, TheLogStoreTakesWhatIsSignedWithTheCredentialsOfTheClientConfiguration)
{
    StartSdk();
    const sandbox::EntranceService& entrance = Sandbox.Get<sandbox::EntranceService>();
    // The account is put together from three sources: endpoint and region from the settings, the
    // bucket from SDKConfig, and the keys and session token from the entrance service.
    ObjectStoreAccount account{.Endpoint = ClientSettings::Current().Services.LogStorageEndpoint,
                               .Region = ClientSettings::Current().Services.LogStorageRegion,
                               .Bucket = SDKConfig::ClientLogBucket(),
                               .AccessKey = entrance.StorageAccessKey,
                               .SecretKey = entrance.StorageSecretKey,
                               .SessionToken = entrance.StorageSessionToken};
    // The space in the name tests the encoding: the signature and the request have to agree on it,
    // and the store has to list the object under the plain name.
    const Task<HttpResponse> stored =
        Http::SendAsync(MakePutObjectRequest(account, "logs/q7/gold/a b.zip", ToBytes("zip"), Clock::UtcNow()));
    EXPECT_EQ(Await(stored).StatusCode, 200);
    const auto objects = Sandbox.Get<sandbox::LogStoreService>().Objects();
    ASSERT_EQ(objects.size(), 1U);
    EXPECT_EQ(objects.begin()->first, "logs/q7/gold/a b.zip");

    // The secret key is the one part of the account that changes, so the 403 comes from the
    // signature. The object count staying at 1 shows that the refused upload stored nothing.
    account.SecretKey = "not the secret";
    const Task<HttpResponse> refused =
        Http::SendAsync(MakePutObjectRequest(account, "logs/q7/gold/b.zip", ToBytes("zip"), Clock::UtcNow()));
    EXPECT_EQ(Await(refused).StatusCode, 403);
    EXPECT_EQ(Sandbox.Get<sandbox::LogStoreService>().Objects().size(), 1U);
}

} // namespace
} // namespace QEL
