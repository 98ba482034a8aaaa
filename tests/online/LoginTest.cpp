/*
 * Takes a player from the entrance to the game against sandbox services, and checks what callers
 * see when a step is refused, stalls or gets bad input. The steps build on each other: the SDK
 * starts, the entrance gives the gateway address, the gateway connects, the SDK log-in yields an
 * account and a character, and LLogin sends these to the game server. EnterGateway and
 * LogInToTheSdk wrap the steps before the last. LLogin, the preferences and the user table outlive
 * a single step, so several tests save, reload or clear them on purpose. Outcomes arrive as events
 * or tasks and are read after settling.
 */
#include "protocol/messages/login.h"
#include "base/files/File.h"
#include "base/log/Log.h"
#include "base/text/FormatError.h"
#include "core/events/ConnectionEvents.h"
#include "core/events/EventMgr.h"
#include "core/module/ModuleMgr.h"
#include "core/settings/ClientSettings.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"
#include "net/connection/GameServer.h"
#include "online/entrance/Entrance.h"
#include "online/handler/SDKHandler.h"
#include "online/login/LLogin.h"
#include "online/login/LoginAuthType.h"
#include "online/login/LoginEvents.h"
#include "online/remotelog/RemoteLog.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/game/LoginService.h"
#include "sdk/users/SdkUserTable.h"
#include "support/core/RecordingUIProxy.h"
#include "support/core/SecretsKept.h"
#include "support/online/OnlineTest.h"

#include <algorithm>
#include <functional>
#include <mutex>

namespace QEL {
namespace {

using ZUB::AuthV3CallbackCode;
using ZUB::Login::Platform;

class GameLogin : public test::OnlineTest
{
protected:
    // Registers the login module before a test body runs, so that a test can go straight to
    // connecting and logging in.
    GameLogin() { ModuleMgr::I().Register(LLogin::I()); }

    // Returns void because the ASSERT macros need it. A failed ASSERT leaves this function but not
    // the test that called it, so later failures in that test may stem from here.
    void EnterGateway()
    {
        StartSdk();
        // The entrance answer holds the gateway address that ConnectGateway reads, so it has to be
        // complete before connecting.
        const Task<bool> entrance = Entrance::EntranceReq();
        SettleRequests();
        ASSERT_TRUE(Await(entrance));
        // Stays empty until the callback runs, which keeps a callback that was not called apart
        // from one that reports an error.
        std::optional<SocketError> connected;
        LLogin::ConnectGateway([&](SocketError error) { connected = error; });
        Settle();
        ASSERT_EQ(connected, SocketError::Success);
    }

    // Logs in with the device's own account. A serverId of 0 asks for no particular server, and
    // the callback object then picks the character played last.
    Ptr<AuthCallBack> LogInToTheSdk(int serverId)
    {
        const Task<Ptr<AuthCallBack>> login =
            SDKHandler::I().AutoLogin(serverId, Platform::Anonymous, LLogin::GetAnonymousLoginUserData());
        SettleRequests();
        // The log-in is a chain of requests, so the first settling may not end it; frames are
        // pumped until the task completes. The settling after that lets requests sent on
        // completion finish before a test looks at them.
        PumpUntil([&] { return login.IsCompleted(); });
        SettleRequests();
        return login.Result();
    }

    std::vector<TEventLoginResult> Results;
};

TEST_F(GameLogin, AFreshDeviceLogsInAnonymouslyAndThePlayerIsInTheGame)
{
    // Registered before the first step, so that an event published early, or twice, would be seen
    // too.
    EventMgr::I().RegisterEvent("test", [&](const TEventLoginResult& result) { Results.push_back(result); });
    EnterGateway();

    const Task<std::optional<int>> recommended = LLogin::RequestRecommendServer();
    Settle();
    ASSERT_EQ(Await(recommended), sandbox::LoginService::kServerId);

    const Ptr<AuthCallBack> auth = LogInToTheSdk(*recommended.Result());
    ASSERT_EQ(auth->Code, AuthV3CallbackCode::AUTH_SUCCESS) << auth->Message;
    // Compares the pointers: SDKHandler has to keep the very object that the log-in returned, not
    // a copy.
    EXPECT_EQ(SDKHandler::AuthInfo(), auth);
    EXPECT_FALSE(auth->Data.access_token.empty());
    EXPECT_EQ(auth->SelectedServerId, sandbox::LoginService::kServerId);

    // Hands LLogin the character that the SDK log-in chose, as text. The request checked below has
    // to carry the same id as a number.
    LLogin::I().SetLoginAccountInfo(LoginAuthType::ToString(Platform::Anonymous),
                                    std::to_string(auth->SelectedCharacterId));
    EXPECT_TRUE(LLogin::I().Login());
    Settle();
    SettleRequests();

    // Exactly one event for one log-in; the ASSERT also guards the access to the first element.
    ASSERT_EQ(Results.size(), 1U);
    EXPECT_TRUE(Results[0].IsSucceed);
    EXPECT_EQ(Results[0].SceneId, sandbox::LoginService::kCitySceneId);
    EXPECT_TRUE(LLogin::I().IsLogin());
    EXPECT_EQ(LLogin::I().GetLoginServerID(), sandbox::LoginService::kServerId);

    const auto requests = Server.Received<cspb::LoginReq>();
    ASSERT_EQ(requests.size(), 1U);
    // Ties the request to its sources: character and token from the SDK log-in, the account id
    // from SDKHandler, and the device id from the anonymous log-in data.
    EXPECT_EQ(requests[0]->playerID, auth->SelectedCharacterId);
    EXPECT_EQ(requests[0]->accountToken, auth->Data.access_token);
    EXPECT_EQ(requests[0]->accountID, SDKHandler::GetAccountID());
    EXPECT_EQ(requests[0]->cInfo->openUDID, LLogin::GetAnonymousLoginUserData().passport);
    EXPECT_EQ(requests[0]->cInfo->build, "6002");

    // The account's record lists the device's own platform, which the game keeps.
    EXPECT_TRUE(LLogin::IsAccountLinked(Platform::Anonymous));
    EXPECT_FALSE(LLogin::IsAccountLinkedAnyPlatform());

    const std::vector<std::string> road = Requests();
    const std::vector<std::string> expected{"POST /batchlocate",
                                            "GET /entrance",
                                            "POST /authorize/anonymous",
                                            "POST /authorize",
                                            "GET /characters/query/or/create",
                                            "POST /authorize/character",
                                            "GET /account/find"};
    // Searches on from the last match, so the steps have to come in this order while other
    // requests may lie between them. Texts are compared whole: with at on "POST
    // /authorize/anonymous", the search for "POST /authorize" passes over it and finds the later
    // request.
    auto at = road.begin();
    for (const std::string& step : expected) {
        at = std::find(at, road.end(), step);
        ASSERT_NE(at, road.end()) << step << " is missing or out of order";
    }
}

TEST_F(GameLogin, NoPasswordOrTokenOfTheWholeLogInIsLeftInTheClear)
{
    // Log messages may come from worker threads, so the mutex guards the text. Both are declared
    // before the listener and thus destroyed after it, which keeps them alive for its last call.
    std::mutex mutex;
    std::string lines;
    const base::LogListener listener([&](const base::LogMessage& message) {
        const std::scoped_lock lock(mutex);
        lines.append(message.Text).append("\n");
    });
    EnterGateway();
    const Ptr<AuthCallBack> auth = LogInToTheSdk(0);
    ASSERT_EQ(auth->Code, AuthV3CallbackCode::AUTH_SUCCESS);
    LLogin::I().Login();
    Settle();
    SettleRequests();
    // The remote log starts after the log-in, and the stream has to fall quiet before its records
    // are read, or late ones would escape the check.
    RemoteLog::Start();
    WaitForQuietStream();
    ASSERT_TRUE(LLogin::I().IsLogin());

    // The values are taken from the settings and from this log-in's answer, so the search is for
    // what was really sent and received.
    const std::vector<std::string> secrets{ClientSettings::Current().AnonymousPassword, auth->Data.access_token,
                                           auth->Data.jwt, auth->Data.id_token};
    std::string records;
    for (const auto& record : Stream().Records()) {
        records += ToText(record.Data);
    }
    // Without records the search for secrets would pass and prove nothing.
    EXPECT_FALSE(records.empty());
    const std::scoped_lock lock(mutex);
    // The same guard for the log: the entries about the request and the log-in parameters, where
    // secrets would show, have to be there.
    EXPECT_GT(Log.Count("LoginReq"), 0);
    EXPECT_GT(Log.Count("auth init parameter"), 0);
    test::ExpectSecretsKept(secrets, Log, {lines, records});
}

TEST_F(GameLogin, AGatewayAddressThatCannotBeUsedIsReportedAndFailsTheConnection)
{
    const auto proxy = New<test::RecordingUIProxy>();
    App->SetUIProxy(proxy);
    test::AllowError("[LLogin]");
    // Three unusable addresses: none at all, one without a port, and one with a part too many, as
    // "a:1:2" splits into three.
    for (const std::string& address : {std::string(), std::string("host"), std::string("a:1:2")}) {
        if (address.empty()) {
            Entrance::Reset();
        } else {
            Entrance::OnEntranceAck(R"({"gate_addr": ")" + address + R"("})");
        }
        std::optional<SocketError> result;
        // The result is checked with no settling between, so an unusable address has to be
        // answered within the call.
        LLogin::ConnectGateway([&](SocketError error) { result = error; });
        EXPECT_EQ(result, SocketError::NotConnected) << address;
    }
    EXPECT_EQ(std::ranges::count(proxy->Shown, "InternalError LE_Wrong_Gate_Addr"), 3);
    // The log tells the cases apart, one null address and two invalid ones, while the player sees
    // the same notice for all three.
    EXPECT_EQ(test::CountErrors("[LLogin] Connect gateway gateAddress is null"), 1);
    EXPECT_EQ(test::CountErrors("[LLogin] Invalid gateway address: "), 2);

    // This address has the right two parts but a port that is no number. That leaves
    // ConnectGateway as a FormatError, and the callback is not called.
    Entrance::OnEntranceAck(R"({"gate_addr": "127.0.0.1:port"})");
    bool called = false;
    EXPECT_THROW(LLogin::ConnectGateway([&](SocketError) { called = true; }), FormatError);
    EXPECT_FALSE(called);
}

TEST_F(GameLogin, AServerListThatNeverComesEndsAfterTheTimeLimit)
{
    EnterGateway();
    // The server stalls only after the gateway is connected, so the server list is the one answer
    // that fails to come.
    Server.SetFaults({.IsStalled = true});
    const Task<std::optional<int>> recommended = LLogin::RequestRecommendServer();
    // One second before the limit the task must still be waiting. The next step allows 2 seconds,
    // so it has to end at most one second past the limit.
    RunFor(LLogin::TimeoutThreshold - 1);
    EXPECT_FALSE(recommended.IsCompleted());
    RunUntil([&] { return recommended.IsCompleted(); }, 2);
    // The time limit completes the task with an empty value instead of failing it, so callers have
    // to test the optional.
    EXPECT_EQ(recommended.Result(), std::nullopt);

    // The late answer finds no wait that it would end.
    Server.SetFaults({});
    // Gives the delayed answer time to arrive while no request waits. The request after it must
    // then get an answer of its own.
    PlayFor(1);
    const Task<std::optional<int>> next = LLogin::RequestRecommendServer();
    Settle();
    EXPECT_EQ(Await(next), sandbox::LoginService::kServerId);
}

TEST_F(GameLogin, ARefusedLogInIsPublishedWithItsCode)
{
    EventMgr::I().RegisterEvent("test", [&](const TEventLoginResult& result) { Results.push_back(result); });
    // Adds a check to the sandbox's login service that writes an error code into the answer. The
    // SDK log-in is not touched by it and still succeeds, so the refusal comes from the game
    // server.
    Sandbox.Get<sandbox::LoginService>().Checks.push_back(
        [](const cspb::LoginReq&, cspb::LoginAck& answer) { answer.errCode = 4321; });
    EnterGateway();
    ASSERT_EQ(LogInToTheSdk(0)->Code, AuthV3CallbackCode::AUTH_SUCCESS);

    test::ExpectError("Login failed: 4321");
    LLogin::I().Login();
    Settle();
    ASSERT_EQ(Results.size(), 1U);
    EXPECT_FALSE(Results[0].IsSucceed);
    EXPECT_EQ(Results[0].ErrorCode, 4321);
    EXPECT_FALSE(LLogin::I().IsLogin());
}

TEST_F(GameLogin, AFailedBindingIsPublishedAndALogOutRestartsTheGame)
{
    EnterGateway();
    ASSERT_EQ(LogInToTheSdk(0)->Code, AuthV3CallbackCode::AUTH_SUCCESS);
    LLogin::I().Login();
    Settle();
    SettleRequests();

    std::vector<TEventPlayerAccountBinding> bindings;
    EventMgr::I().RegisterEvent("test", [&](const TEventPlayerAccountBinding& event) { bindings.push_back(event); });
    // Announced before BindAccount, which logs this error when the platform cannot be bound.
    test::ExpectError("Failed to bind account, msg:not available");
    LLogin::I().BindAccount(Platform::Facebook);
    SettleRequests();
    ASSERT_EQ(bindings.size(), 1U);
    EXPECT_NE(bindings[0].Code, AuthV3CallbackCode::AUTH_SUCCESS);
    // A failed binding changes nothing for the player: the platform is not linked and the log-in
    // type stays anonymous.
    EXPECT_FALSE(LLogin::IsAccountLinked(Platform::Facebook));
    EXPECT_EQ(LLogin::I().LoginType(), "anonymous");

    int updates = 0;
    EventMgr::I().RegisterEvent("test", [&](const TEventServersUpdate&) { ++updates; });
    // Switching stores the new type as the last one, publishes one servers update and restarts the
    // game, so that the next start logs in through the other platform.
    LLogin::I().SwitchPlatformAccount(Platform::GooglePlusV3);
    EXPECT_EQ(App->Restarts, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(LLogin::LastLoginType(), "googleplusv3");

    EXPECT_FALSE(LLogin::IsAccountLogout());
    LLogin::LogoutAccount();
    EXPECT_TRUE(LLogin::IsAccountLogout());
    // The count runs on from the switch: one restart there and one for the log-out make 2.
    EXPECT_EQ(App->Restarts, 2);
    LLogin::I().Logout();
    EXPECT_FALSE(LLogin::I().IsLogin());
}

/// What a start may find of the preferences and their copy, both lost.
struct LostPreferences
{
    const char* Name;
    // Damages the file at the path. It is called once for the preferences and once for their copy.
    std::function<void(const std::string& path)> Apply;
};

// The cut file keeps its first nine characters and so ends in the middle of its JSON; the garbage
// is 64 bytes that do not form valid UTF-8. Together with a deleted and an emptied file these are
// the states that a start has to survive.
const LostPreferences kLostPreferences[] = {
    {"deleted", [](const std::string& path) { base::File::Delete(path); }},
    {"cut", [](const std::string& path) { base::File::WriteText(path, base::File::ReadText(path).substr(0, 9)); }},
    {"garbage", [](const std::string& path) { base::File::WriteText(path, std::string(64, '\x9c')); }},
    {"emptied", [](const std::string& path) { base::File::WriteText(path, ""); }},
};

TEST_F(GameLogin, APlatformSwitchedToOutlivesThePreferencesAndTheirCopyInTheUserTable)
{
    test::AllowError("The preferences in");
    const std::string preferences = engine::Folders::Persistent() + "/preferences.json";
    for (const LostPreferences& lost : kLostPreferences) {
        SCOPED_TRACE(lost.Name);
        // The player logged in through the device, then switched to the account of another platform, which logged
        // in last.
        ZUB::SdkUserTable::Ins().UpdateInfo(
            {.LoginType = static_cast<int>(Platform::Anonymous), .LoginTimeStamp = 100, .UserId = "device"});
        // Its time stamp of 200 is later than the device's 100, which makes this entry the last
        // log-in when the table has to decide.
        ZUB::SdkUserTable::Ins().UpdateInfo(
            {.LoginType = static_cast<int>(Platform::GooglePlusV3), .LoginTimeStamp = 200, .UserId = "google"});
        LLogin::I().SetLoginType("googleplusv3");
        // Writes the files before they are damaged; cutting one needs its content.
        engine::Preferences::Save();
        ASSERT_EQ(LLogin::LastLoginType(), "googleplusv3");

        lost.Apply(preferences);
        // The copy has to go as well, or the value could be read back from it and the table would
        // not be asked.
        lost.Apply(preferences + ".copy");
        // Acts as a new start: the values are read from the files again instead of being kept in
        // memory.
        engine::Preferences::Reload();
        EXPECT_EQ(LLogin::LastLoginType(), "googleplusv3");

        // What the preferences say, when they say it, still holds.
        LLogin::I().SetLoginType("anonymous");
        // Saved and reloaded, so the answer comes from the file. The table still has Google as its
        // newest entry, which shows that readable preferences come first.
        engine::Preferences::Save();
        engine::Preferences::Reload();
        EXPECT_EQ(LLogin::LastLoginType(), "anonymous");
        // Clears the preferences and the Google entry, so that the next kind of damage does not
        // start with this round's values.
        engine::Preferences::DeleteAll();
        engine::Preferences::Save();
        ZUB::SdkUserTable::Ins().DeleteInfo(
            {.LoginType = static_cast<int>(Platform::GooglePlusV3), .UserId = "google"});
    }
    // With no entry in the table either, the device's own account.
    base::File::Delete(preferences);
    base::File::Delete(preferences + ".copy");
    engine::Preferences::Reload();
    EXPECT_EQ(LLogin::LastLoginType(), "anonymous");
}

TEST_F(GameLogin, TheAnonymousPasswordComesFromTheSettings)
{
    ClientSettings settings = ClientSettings::Current();
    EXPECT_EQ(settings.AnonymousPassword, "907318");
    settings.AnonymousPassword = "112233";
    // Applied before StartSdk, so nothing in the start can have used the earlier password.
    ClientSettings::Apply(settings);
    StartSdk();
    const LoginUserData data = LLogin::GetAnonymousLoginUserData();
    EXPECT_EQ(data.password, "112233");
    // The anonymous account has no log-in type of its own: it goes by Unknown, which
    // SDKHandler::GetPlatform maps to the anonymous platform.
    EXPECT_EQ(data.loginType, SDKLoginType::Unknown);
}

TEST_F(GameLogin, TheCacheKeepsPlayedCharactersNewestFirst)
{
    GameServer::I();
    CharacterData first;
    first.playerid = 1;
    first.serverid = 1;
    // Copied from the first, so both characters are on server 1 and the search by server has to
    // choose between them.
    CharacterData second = first;
    second.playerid = 2;
    CharacterData pending = first;
    // Its action marks a character whose log-in is still to come. Saving it must leave the cache
    // at two entries.
    pending.playerid = 3;
    pending.action = LoginAction::LoginCharacter;

    LLogin& login = LLogin::I();
    login.SaveCacheCharacter(&first);
    // Puts time between the two saves; newest first could not be told from equal times.
    Step(1);
    login.SaveCacheCharacter(&second);
    ASSERT_EQ(login.GetCacheAccounts().size(), 2U);
    EXPECT_EQ(login.GetLastCharacter()->playerid, 2);

    login.SaveCacheCharacter(&pending);
    EXPECT_EQ(login.GetCacheAccounts().size(), 2U);
    // Characters 1 and 2 both fit server 1, and the one saved later wins.
    EXPECT_EQ(login.FindCharacterByServerID(1)->playerid, 2);

    // After clearing, one character is saved and the cache loaded again. A count of 1 shows that
    // the clearing reached the stored accounts and that loading replaces the list instead of
    // adding to it.
    login.ClearCacheAccounts();
    login.SaveCacheCharacter(&first);
    login.LoadCacheAccounts();
    EXPECT_EQ(login.GetCacheAccounts().size(), 1U);
}

// Needs no fixture: the choice is made from the given list alone, without requests or frames.
TEST(AuthCallBackTest, ChoosesTheAskedServerElseTheNewestAndAnUnreadableTimeCountsAsOldest)
{
    const auto character = [](std::string id, std::string server, std::string lastLogin) {
        ZUB::CharacterStruct c;
        c.CharacterId = std::move(id);
        c.ServerId = std::move(server);
        c.LastLogin = std::move(lastLogin);
        return c;
    };
    // Four characters on four servers. The one on server 4 has the latest readable time; those on
    // servers 7 and 5 have times that cannot be read.
    const std::vector<ZUB::CharacterStruct> list{
        character("11", "3", "2024-05-01T10:00:00Z"), character("12", "7", "not a time"),
        character("5000000000", "4", "2024-06-01T10:00:00Z"), character("14", "5", "")};
    struct Case
    {
        int Server;
        int64_t Chosen;
    };
    // Server 7 is in the list, so 12 is chosen in spite of its unreadable time. No character is on
    // server 9, and 0 asks for none, so both fall back to the newest, whose id needs more than 32
    // bits.
    for (const Case& c : {Case{7, 12}, Case{9, 5'000'000'000}, Case{0, 5'000'000'000}}) {
        const auto auth = New<AuthCallBack>(c.Server);
        const Task<std::string> chosen = auth->FilterCharacter(list);
        ASSERT_TRUE(chosen.IsCompleted());
        EXPECT_EQ(auth->SelectedCharacterId, c.Chosen) << c.Server;
        EXPECT_EQ(chosen.Result(), std::to_string(c.Chosen));
    }
    // A readable time, even an old one without seconds or zone, beats an unreadable one: 22 wins
    // although 21 comes first in the list.
    const auto oldOnly = New<AuthCallBack>(0);
    const Task<std::string> chosen =
        oldOnly->FilterCharacter({character("21", "1", ""), character("22", "2", "2020-01-01 00:00")});
    EXPECT_EQ(chosen.Result(), "22");
    // The server follows the chosen character, so the 0 that was asked for becomes 2.
    EXPECT_EQ(oldOnly->SelectedServerId, 2);
}

} // namespace
} // namespace QEL
