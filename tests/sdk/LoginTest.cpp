/*
 * Runs the SDK's log-in, account binding and push registration against the sandbox's services.
 * Accounts starts the SDK; its AutoLogin() passes a new GameSide as callback and settles the
 * requests, after which a test compares what the callback was told, what the HTTP journal holds
 * and what the shared state in Hub(), GlobalUtil and the preferences has become. A second start is
 * played by RestartSdk() followed by another log-in, which meets the accounts that the sandbox
 * still holds. Faults and replaced answers are set after the start or restart and before the
 * log-in they should meet. MailBinding adds a bound mailbox to this, and PushRegistration a push
 * client that answers from other threads.
 */
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/log/Log.h"
#include "engine/platform/Folders.h"
#include "engine/platform/KeyStore.h"
#include "engine/platform/Preferences.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/services/CollectorService.h"
#include "sandbox/services/NameService.h"
#include "sdk/auth/SDKAuth.h"
#include "sdk/auth/SDKAuthImplement.h"
#include "sdk/device/Foundation.h"
#include "sdk/eventlog/PendingRecords.h"
#include "sdk/login/Proxy.h"
#include "sdk/proxies/AMLoginProxy.h"
#include "sdk/proxies/MailboxLoginProxy.h"
#include "sdk/proxies/PhoneLoginProxy.h"
#include "sdk/push/PushProxy.h"
#include "sdk/push/SDKPush.h"
#include "sdk/request/Http2.h"
#include "sdk/request/SDKCore.h"
#include "sdk/users/SdkUserTable.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/GlobalUtil.h"
#include "sdk/util/LogUtil.h"
#include "support/base/ExpectedErrors.h"
#include "support/core/SecretsKept.h"
#include "support/engine/LoopbackHttpServer.h"
#include "support/sdk/SdkTest.h"

#include <functional>
#include <mutex>
#include <thread>

namespace ZUB {
namespace {

using sandbox::AccountService;
using sandbox::HttpFault;
using testing::ElementsAre;
using testing::IsSupersetOf;

/// The game's side of an automatic log-in, which keeps what it is told.
class GameSide final : public Object, public IAuthCallBack
{
public:
    // It has no co_await of its own, so once it runs it goes to its end: the offered list is kept
    // and the log-in goes on with whatever Choice holds.
    Task<std::string> FilterCharacter(std::vector<CharacterStruct> characters) override
    {
        Offered = characters;
        co_return Choice;
    }
    // All three ends add to Answers. Success and Failure keep just the last value, so without the
    // count a log-in that answered twice would look like one that answered once.
    void OnSuccess(const std::string& data) override
    {
        Success = data;
        ++Answers;
    }
    void OnCancel() override
    {
        Cancelled = true;
        ++Answers;
    }
    void OnFail(AuthV3CallbackCode code, const std::string& message) override
    {
        Failure = code;
        FailureMessage = message;
        ++Answers;
    }

    std::string Choice;
    std::vector<CharacterStruct> Offered;
    // Unset until OnSuccess comes, so testing it for true asks whether the log-in succeeded,
    // whatever the text it brought.
    std::optional<std::string> Success;
    // An unset value equals no code, so comparing it with an expected code also fails when no
    // failure was told.
    std::optional<AuthV3CallbackCode> Failure;
    std::string FailureMessage;
    bool Cancelled = false;
    // The sum over success, cancel and failure: 1 is a log-in that ended once, 0 one that has not
    // answered by the time its requests settled.
    int Answers = 0;
};

// The constructor starts the SDK but logs nobody in, so a test of the state before a log-in can
// act at once, while one that needs an account calls LoggedIn() first. The derived fixtures rely
// on the same start.
class Accounts : public test::SdkTest
{
protected:
    Accounts() { StartSdk(); }

    // The accounts live in the sandbox, not in the SDK, so they outlast RestartSdk(): a ban, a
    // bound mailbox or a character made before the restart is met by the log-in after it.
    AccountService& Service() { return Box.Get<AccountService>(); }

    // Each call makes a new GameSide, so the answers of two log-ins are never added up. The
    // requests are settled before it returns, so the caller can read the outcome at once.
    Ptr<GameSide> AutoLogin(Login::Platform platform = Login::Platform::Default)
    {
        const Ptr<GameSide> game = New<GameSide>();
        SDKAuth::AutoLogin({.Udid = Foundation::GetUDID()}, platform, game);
        SettleRequests();
        return game;
    }

    /// What the gateway's authorisation of the character answered.
    Json LoggedIn()
    {
        const Ptr<GameSide> game = AutoLogin();
        EXPECT_EQ(game->Answers, 1);
        // ASSERT macros return nothing and so cannot stand in a function that returns a value; the
        // failure is added by hand and an empty Json returned, which keeps the empty optional
        // below from being read.
        if (!game->Success) {
            ADD_FAILURE() << "no log-in: " << game->FailureMessage;
            return {};
        }
        return Json::Parse(*game->Success);
    }

    // The name under which the account service knows the device's account. With the device id
    // "ab12" it is "anonymous:ab12@q7"; the part before the colon names the platform, as in
    // "email:" and "facebook:" further down.
    std::string DeviceAccount() { return "anonymous:" + Foundation::GetUDID() + "@q7"; }
};

TEST_F(Accounts, AFreshProfileLogsInAnonymouslyAndASecondStartReusesTheStoredPair)
{
    // Drops what the start in the fixture's constructor may have sent, so that the list below
    // belongs to the log-in alone.
    Box.Http().ClearJournal();
    const Json first = LoggedIn();
    EXPECT_THAT(Requests(), IsSupersetOf({"POST /authorize/anonymous", "POST /authorize",
                                          "GET /characters/query/or/create", "POST /authorize/character"}));
    // IsSupersetOf ignores order and extra requests. To check the order as well, the log records
    // sent under /sdklog/ are taken out, and the rest must be exactly these four, one after
    // another.
    std::vector<std::string> road;
    for (const std::string& request : Requests()) {
        if (!request.starts_with("GET /sdklog/") && !request.starts_with("POST /sdklog/")) {
            road.push_back(request);
        }
    }
    EXPECT_THAT(road, ElementsAre("POST /authorize/anonymous", "POST /authorize", "GET /characters/query/or/create",
                                  "POST /authorize/character"));
    ASSERT_EQ(Box.Http().Journal("/authorize").size(), 1U);
    const sandbox::Request authorize = Box.Http().Journal("/authorize").front();
    EXPECT_EQ(authorize.Form.at("user"), DeviceAccount());
    EXPECT_EQ(authorize.Form.at("password"), "907318");

    const std::optional<int64_t> account = Service().AccountOf(DeviceAccount());
    // The account is dereferenced on the next line, so the test has to stop here if the service
    // does not know the device.
    ASSERT_TRUE(account);
    const std::vector<int32_t> characters = Service().CharactersOf(*account);
    ASSERT_EQ(characters.size(), 1U);
    // The service counts characters as numbers and the hub keeps the id as text, hence the
    // conversion.
    EXPECT_EQ(Hub().CharacterInfo.CharacterId, std::to_string(characters[0]));
    EXPECT_TRUE(Service().IsGameToken(first.Get("access_token").Text(), characters[0]));
    EXPECT_EQ(SdkUserTable::Ins().GetLastInfo().value().LoginType, static_cast<int>(Login::Platform::Anonymous));

    // The second start finds the pair that the first one stored: no new anonymous account is asked
    // for, /authorize is called once, and the account still has its one character. The access
    // token differs, which shows that the second log-in was authorised anew and did not reuse the
    // first answer.
    RestartSdk();
    Box.Http().ClearJournal();
    const Json second = LoggedIn();
    EXPECT_TRUE(Box.Http().Journal("/authorize/anonymous").empty());
    EXPECT_EQ(Box.Http().Journal("/authorize").size(), 1U);
    EXPECT_EQ(Hub().CharacterInfo.CharacterId, std::to_string(characters[0]));
    EXPECT_EQ(Service().CharactersOf(*account).size(), 1U);
    EXPECT_NE(second.Get("access_token").Text(), first.Get("access_token").Text());
}

// The requests of a log-in carry its device id, also where the requests' hooks were put back as a new process has
// them, before any log-in, as the end of an earlier test in the process puts them back.
TEST_F(Accounts, EveryLogInsRequestsCarryItsDeviceIdAfterTheHooksWerePutBackAsANewProcessHasThem)
{
    // The first turn logs in on a fresh profile, the second with the stored pair after the restart
    // at the end of the loop, so both roads are checked with the hook emptied.
    for (int login = 1; login <= 2; ++login) {
        SCOPED_TRACE(login);
        Http2::UdidSource = {};
        Box.Http().ClearJournal();
        LoggedIn();
        for (const char* path : {"/authorize", "/authorize/character"}) {
            // front() on an empty journal would be undefined, so a path that was not called ends
            // the test here.
            ASSERT_FALSE(Box.Http().Journal(path).empty()) << path;
            EXPECT_EQ(Box.Http().Journal(path).front().Header("udid"), Foundation::GetUDID()) << path;
        }
        RestartSdk();
    }
}

TEST_F(Accounts, NoPasswordOrTokenIsLeftInTheClearInLogsRecordsOrFiles)
{
    // Log lines may come from other threads than the test's, so the listener appends under this
    // mutex, and the test takes it too before it reads the lines.
    std::mutex mutex;
    std::string lines;
    const base::LogListener listener([&](const base::LogMessage& message) {
        const std::scoped_lock lock(mutex);
        lines.append(message.Text).append("\n");
    });
    Box.Get<sandbox::CollectorService>().Enable(true, true);
    const Json answer = LoggedIn();
    // Copied before the restart, so the search at the end looks for the values of this log-in,
    // whatever the hub and GlobalUtil hold by then.
    const std::vector<std::string> secrets{"907318", Hub().AccountToken(), GlobalUtil::sCharacterJwtToken,
                                           answer.Get("access_token").Text(), answer.Get("id_token").Text()};
    RestartSdk();
    SettleRequests();

    // Records can be in three places: in the batches and the events that the collector received,
    // and among those still waiting on the disk. Their dumps are joined into one text, so one
    // search covers them all.
    std::string records;
    for (const Json& record : Box.Get<sandbox::CollectorService>().BatchRecords()) {
        records += record.Dump();
    }
    for (const Json& event : Box.Get<sandbox::CollectorService>().Events()) {
        records += event.Dump();
    }
    for (const TextMap& record : PendingRecords::Read()) {
        records += Json::ObjectOf(record).Dump();
    }
    // With nothing recorded the search for secrets would pass without testing a thing. The check
    // for a known log line below guards the listener's text in the same way.
    EXPECT_FALSE(records.empty());
    std::string logged;
    {
        // The listener lives to the end of the test and may still append, so a copy is made under
        // the lock and the search runs on the copy.
        const std::scoped_lock lock(mutex);
        logged = lines;
    }
    EXPECT_NE(logged.find("PrivateAuthorize do post finished"), std::string::npos);
    test::ExpectSecretsKept(secrets, Log, {logged, records});
}

TEST_F(Accounts, ABanEndsInItsCodeAndAFailedRequestAfterItInCodeOne)
{
    // Creates the device's account, since there is none to ban on a fresh profile; the value read
    // on the next line depends on it.
    LoggedIn();
    const int64_t account = *Service().AccountOf(DeviceAccount());
    Service().Ban(account);
    RestartSdk();
    const Ptr<GameSide> banned = AutoLogin();
    EXPECT_EQ(banned->Failure, AuthV3CallbackCode::AUTH_ACCOUNT_BANNED_ERROR);
    EXPECT_EQ(SDKAuth::GetCurrentAccountBannedType(), AccountBannedType::AccountBannedTypePermanent);

    // The account information still holds the ban, but this failure has no answer of the service.
    Service().Ban(account, false);
    // The ban is lifted and the request refused, so no answer arrives. Code one shows that the
    // failure is judged by this request and not by the ban that the previous answer left behind.
    Box.Http().SetFault("/authorize", HttpFault::Refuse);
    const Ptr<GameSide> unreachable = AutoLogin();
    EXPECT_EQ(unreachable->Failure, AuthV3CallbackCode::AUTH_UNKNOWN_ERROR);
    EXPECT_EQ(unreachable->Answers, 1);

    // With the ban lifted and the fault gone the same profile logs in again, so neither failure
    // left anything that blocks it.
    Box.Http().ClearFaults();
    EXPECT_TRUE(AutoLogin()->Success);
}

// A page, an empty answer, a JSON of another shape, a loop of redirects or a server's error in place of the account
// service's answer, or of the gateway's list or authorisation of the characters: each log-in fails once and says
// so, none logs in with what it could not read.
TEST_F(Accounts, AnAnswerOfAnotherKindFailsTheLogInOnce)
{
    test::AllowError("");
    // Leaves a stored pair, so the log-ins below start at /authorize. The three routes are called
    // in the order of the list, and each is reached only if the ones before it answered well.
    LoggedIn();
    for (const char* route : {"/authorize", "/characters/query/or/create", "/authorize/character"}) {
        for (const HttpFault fault : sandbox::kUnexpectedAnswers) {
            const std::string name = std::string(route) + " " + std::to_string(static_cast<int>(fault));
            RestartSdk();
            // Set after the restart, so that the log-in meets it rather than the start.
            Box.Http().SetFault(route, fault);
            const Ptr<GameSide> failed = AutoLogin();
            EXPECT_FALSE(failed->Success) << name;
            EXPECT_NE(failed->Failure, AuthV3CallbackCode::AUTH_SUCCESS) << name;
            EXPECT_NE(failed->FailureMessage, "") << name;
            EXPECT_EQ(failed->Answers, 1) << name;
            // A fault left on /authorize would end the later log-ins there, and the two routes
            // after it would go untested while the checks still passed.
            Box.Http().ClearFaults();
        }
    }
    // After all the failed log-ins the stored pair must still be usable.
    RestartSdk();
    EXPECT_TRUE(AutoLogin()->Success);
}

TEST_F(Accounts, TheSecondGatewayAddressServesWhenTheFirstIsDead)
{
    auto& names = Box.Get<sandbox::NameService>();
    // Port 1 of the first address stands for a dead gateway, the sandbox's own address comes
    // second. The fixture has already started the SDK with the former addresses, so a restart has
    // to follow.
    names.SetAddresses("gateway2", {{.Port = 1}, names.Home()});
    RestartSdk();
    EXPECT_TRUE(LoggedIn().Contains("access_token"));
}

// The steps add up from the log-in: 3599 seconds bring no refresh, 2 more make 3601 and the first
// one, 3600 more make 7201 and the second. Each step is followed by a settling of the requests,
// since moving the clock merely starts them.
TEST_F(Accounts, TokensRefreshEveryHourAndAnAnswerWithoutATokenKeepsTheOldOnes)
{
    LoggedIn();
    const std::string accountToken = Hub().AccountToken();
    const std::string characterToken = GlobalUtil::sCharacterJwtToken;
    Box.Http().ClearJournal();
    // One second short of the hour. The heartbeat has run by then and carries the character's
    // token, not the account's.
    Step(3599);
    SettleRequests();
    EXPECT_TRUE(Box.Http().Journal("/refresh/token").empty());

    ASSERT_FALSE(Box.Http().Journal("/character/heartbeat").empty());
    EXPECT_EQ(Box.Http().Journal("/character/heartbeat").back().BearerToken(), characterToken);

    Step(2);
    SettleRequests();
    // The journal was cleared after the log-in, so these counts are of the refresh alone: one new
    // account token, and one authorisation of the character that follows it.
    EXPECT_EQ(Box.Http().Journal("/refresh/token").size(), 1U);
    EXPECT_EQ(Box.Http().Journal("/authorize/character").size(), 1U);
    EXPECT_NE(Hub().AccountToken(), accountToken);
    EXPECT_NE(GlobalUtil::sCharacterJwtToken, characterToken);

    const std::string renewed = GlobalUtil::sCharacterJwtToken;
    const std::string idToken = Hub().CharacterIdToken();
    // Replaces the gateway's answer by an error without a token. The refresh still takes place, as
    // the count of 2 shows, but the character's two tokens stay as they were.
    Box.Http().Post("/authorize/character", [](const sandbox::Request&) {
        return sandbox::Response::Of(Json::Object({{"error_code", 401}, {"error_msg", "not now"}}));
    });
    Step(3600);
    SettleRequests();
    EXPECT_EQ(Box.Http().Journal("/refresh/token").size(), 2U);
    EXPECT_EQ(GlobalUtil::sCharacterJwtToken, renewed);
    EXPECT_EQ(Hub().CharacterIdToken(), idToken);

    // An account answer without a token keeps the account's, and the character's is renewed with it.
    Box.Http().ClearFaults();
    Box.Http().Get("/refresh/token", [](const sandbox::Request&) {
        return sandbox::Response::Of(Json::Object({{"expire_at", 4102444800LL}}));
    });
    Box.Http().Post("/authorize/character", [](const sandbox::Request&) {
        return sandbox::Response::Of(Json::Object({{"jwt", "character-3"}, {"id_token", "id-3"}}));
    });
    // Taken before the step, because it is compared twice: the hub must still hold it, and the
    // character's authorisation must have been sent with it. The refresh thus goes on to the
    // character even when the account's answer brought no token.
    const std::string account = Hub().AccountToken();
    Box.Http().ClearJournal();
    Step(3600);
    SettleRequests();
    EXPECT_EQ(Hub().AccountToken(), account);
    ASSERT_EQ(Box.Http().Journal("/authorize/character").size(), 1U);
    EXPECT_EQ(Box.Http().Journal("/authorize/character").back().BearerToken(), account);
    EXPECT_EQ(GlobalUtil::sCharacterJwtToken, "character-3");
}

// Each body arrives as an answer that was delivered, so the refusal must come from reading it. The
// token held before has to survive, or a bad answer would log the character out.
TEST_F(Accounts, TheCharacterIsAuthorisedOnlyByAnAnswerThatCarriesItsOwnToken)
{
    LoggedIn();
    const std::string held = GlobalUtil::sCharacterJwtToken;
    for (const std::string body : {"not json", "[1]", R"({"jwt":""})"}) {
        // The body is captured by copy, as the handler stays in the sandbox after this turn of the
        // loop has ended.
        Box.Http().Post("/authorize/character",
                        [body](const sandbox::Request&) { return sandbox::Response{.Body = body}; });
        // Unset means that the callback never came, which the comparison with false tells apart
        // from a refusal.
        std::optional<bool> authorised;
        SDKAuth::DoCharacterAuthorize(Hub().CharacterInfo.CharacterId,
                                      [&](bool success, const std::string&, const AuthData&) { authorised = success; });
        SettleRequests();
        EXPECT_EQ(authorised, false) << body;
        EXPECT_EQ(GlobalUtil::sCharacterJwtToken, held);
    }
}

// Asks three times: before a log-in, after it, and with the request refused. Every call is settled
// before the next one, so the answers stand in the order of the calls and can be checked by index.
TEST_F(Accounts, FindAccountListsTheBoundPlatformsAndReportsAFailedRequest)
{
    std::vector<std::pair<AuthV3CallbackCode, AuthData>> answers;
    const auto keep = [&](AuthV3CallbackCode code, const std::string&, const AuthData& data) {
        answers.emplace_back(code, data);
    };
    SDKAuth::FindAccount(keep);
    LoggedIn();
    SDKAuth::FindAccount(keep);
    SettleRequests();
    Box.Http().SetFault("/account/find", HttpFault::Refuse);
    SDKAuth::FindAccount(keep);
    SettleRequests();

    ASSERT_EQ(answers.size(), 3U);
    EXPECT_EQ(answers[0].first, AuthV3CallbackCode::AUTH_MISSING_PARAMTERS);
    EXPECT_EQ(answers[1].first, AuthV3CallbackCode::AUTH_SUCCESS);
    // As() gives a pointer that is null for data of another type, so it is tested together with
    // the size before the first account is read.
    const auto* found = answers[1].second.As<AccountInfo>();
    ASSERT_TRUE(found && found->Accounts.size() == 1);
    EXPECT_EQ(found->Accounts[0].UserType, Login::Platform::Anonymous);
    EXPECT_EQ(answers[2].first, AuthV3CallbackCode::AUTH_UNKNOWN_ERROR);
}

TEST_F(Accounts, TheDomesticLogInNeedsAStartedHubAndTheDeviceQueriesAnswerWithoutTheirProxies)
{
    // The fixture has started the SDK, so it is stopped and the hub's flag cleared by hand to get
    // the state of before a start. The answers below are read without settling requests: these
    // refusals come before the calls return.
    StopSdk();
    Hub().isInit = false;
    std::vector<std::pair<AuthV3CallbackCode, std::string>> answers;
    SDKAuth::LoginDomestic({.Platform = Login::Platform::Anonymous},
                           [&](AuthV3CallbackCode code, const std::string& message, const AuthData&) {
                               answers.emplace_back(code, message);
                           });
    EXPECT_THAT(answers, ElementsAre(std::pair(AuthV3CallbackCode::AUTH_UNKNOWN_ERROR,
                                               std::string("Fail LoginDomestic,None init?"))));

    std::string refusal;
    SDKAuth::VerifySelfNumberToken(
        10, [&](Login::ResultCode, const std::string& message, const AuthData&) { refusal = message; });
    EXPECT_EQ(refusal, "NONE one click login platform registered.");
    EXPECT_FALSE(SDKAuth::IsInsertedSimCard() || SDKAuth::IsWechatAppInstalled());
    EXPECT_FALSE(SDKAuth::GetCurrentCarrierName());
    // Leaves the SDK started, as the fixture's constructor did.
    StartSdk();
}

// The first log-in creates the account in the sandbox. The domestic one then names it with its
// password and without the "anonymous:" that DeviceAccount() puts in front, since the platform is
// a parameter of its own.
TEST_F(Accounts, TheDomesticLogInOfTheDeviceAccountAuthorisesIt)
{
    LoggedIn();
    RestartSdk();
    std::optional<AuthV3CallbackCode> code;
    SDKAuth::LoginDomestic({.Platform = Login::Platform::Anonymous,
                            .Account = Foundation::GetUDID() + "@q7",
                            .Password = "907318",
                            .Udid = Foundation::GetUDID()},
                           [&](AuthV3CallbackCode result, const std::string&, const AuthData&) { code = result; });
    SettleRequests();
    EXPECT_EQ(code, AuthV3CallbackCode::AUTH_SUCCESS);
    EXPECT_FALSE(Hub().AccountToken().empty());
}

// Four calls share one callback: a phone code before the log-in, the same after it, a mailbox code
// over the limit, and the certification. Each is answered once and in this order, so the checks go
// by index.
TEST_F(Accounts, CodeRequestsAndTheCertificationNeedTheAccountAndTellTheLimit)
{
    std::vector<std::pair<AuthV3CallbackCode, std::string>> answers;
    const auto keep = [&](AuthV3CallbackCode code, const std::string& message, const AuthData&) {
        answers.emplace_back(code, message);
    };
    SDKAuth::RequestPhoneCode("5550100", keep);
    LoggedIn();
    SDKAuth::RequestPhoneCode("5550100", keep);
    // Settled before the limit changes, or the phone's request could meet the limit that is meant
    // for the mailbox's.
    SettleRequests();
    Service().LimitCodes(0);
    SDKAuth::GetMailboxCode("a@b.example.org", keep);
    SettleRequests();
    EXPECT_EQ(SDKAuth::GetCertificationInfo().Status, CertifiedStatus::NotCertified);
    SDKAuth::makeCertification("Ann Lee", "110101199001011234", keep);
    SettleRequests();

    ASSERT_EQ(answers.size(), 4U);
    EXPECT_EQ(answers[0].first, AuthV3CallbackCode::AUTH_UNKNOWN_ERROR);
    EXPECT_THAT(answers[0].second, testing::StartsWith("response dict invalid. message="));
    EXPECT_EQ(answers[1].first, AuthV3CallbackCode::AUTH_SUCCESS);
    EXPECT_FALSE(Service().LastCode("5550100").empty());
    EXPECT_EQ(answers[2], std::pair(AuthV3CallbackCode::AUTH_GET_VERIFICATION_CODE_EXCEED_LIMIT,
                                    std::string("get mailbox code exceed limit")));
    EXPECT_EQ(answers[3], std::pair(AuthV3CallbackCode::AUTH_SUCCESS, std::string("Success!")));
    EXPECT_EQ(SDKAuth::GetCertificationInfo().Status, CertifiedStatus::Certified);
}

TEST_F(Accounts, APublicAuthorisationCountsOnlyAnAnswerThatCarriesAToken)
{
    Service().AddPlatformUser("facebook", "fb-1001", "fb-token-of-the-user");
    std::vector<std::pair<bool, std::string>> answers;
    // Keeps one text for either outcome: the account name out of the returned data for a success,
    // the message for a failure.
    const auto keep = [&](bool success, const std::string& message, const AuthData& data) {
        answers.emplace_back(success,
                             success ? CommonUtil::String2dict(data.Text()).Get("account_name").Text() : message);
    };
    const std::string clientId = SDKCore::ClientId();
    SDKAuthImplement::Instance().PublicAuthorize(clientId, "fb-1001", "fb-token-of-the-user", "a-udid",
                                                 Login::Platform::Facebook, keep);
    SettleRequests();
    SDKAuthImplement::Instance().PublicAuthorize(clientId, "fb-1001", "a wrong token", "a-udid",
                                                 Login::Platform::Facebook, keep);
    SettleRequests();
    Box.Http().SetFault("/authorize", HttpFault::Refuse);
    SDKAuthImplement::Instance().PublicAuthorize(clientId, "fb-1001", "fb-token-of-the-user", "a-udid",
                                                 Login::Platform::Facebook, keep);
    SettleRequests();

    ASSERT_EQ(answers.size(), 3U);
    EXPECT_TRUE(answers[0].first);
    EXPECT_FALSE(answers[0].second.empty());
    // The HTTP request itself went well, hence "Request success" within an error message: it is
    // the missing token in the answer that makes the authorisation fail. The refused request after
    // it ends in the same prefix with another reason.
    EXPECT_EQ(answers[1], std::pair(false, std::string("Facebook Authorize error, Request success")));
    EXPECT_FALSE(answers[2].first);
    EXPECT_THAT(answers[2].second, testing::StartsWith("Facebook Authorize error, "));
    EXPECT_EQ(Box.Http().Journal("/authorize").front().Form.at("user"), "facebook:fb-1001");
}

TEST_F(Accounts, AnAccountServiceWithAnUntrustedCertificateEndsTheLogInWithAClearMessage)
{
    test::LoopbackHttpServer untrusted(test::LoopbackHttpServer::Security::Tls);
    // The reply carries a token on purpose: a client that went on in spite of the certificate
    // would be given one and the checks below would show it.
    untrusted.Handle("*", [](const test::ReceivedRequest&) { return test::ServerReply{.Body = R"({"jwt":"x"})"}; });
    const int port = std::stoi(untrusted.Url().substr(untrusted.Url().rfind(':') + 1));
    Box.Get<sandbox::NameService>().SetAddresses("auth2", {{.Port = port, .Path = "", .Schema = "https"}});
    RestartSdk();

    const Ptr<GameSide> game = AutoLogin();
    EXPECT_EQ(game->Answers, 1);
    EXPECT_EQ(game->Failure, AuthV3CallbackCode::AUTH_UNKNOWN_ERROR);
    EXPECT_THAT(game->FailureMessage, testing::HasSubstr("certificate"));
    // The server received no request at all, so the connection ended at the certificate, before
    // anything of the account was sent.
    EXPECT_TRUE(untrusted.Requests().empty());
    EXPECT_TRUE(Hub().AccountToken().empty());
}

/// Binds a mailbox to the account that is logged in, with the code that the sandbox mailed.
class MailBinding : public Accounts
{
protected:
    // Where form-encoded text is not escaped a plus sign reads as a space. Bind() looks the code
    // up under this same address, so it has to reach the service unchanged.
    static constexpr const char* kAddress = "first.last+q7@mail.example.org";

    // Needs a logged-in account. The first request is settled before the second is built, since
    // the code is read from the sandbox while the parameters of the binding are put together.
    std::pair<AuthV3CallbackCode, std::string> Bind()
    {
        std::optional<AuthV3CallbackCode> sent;
        SDKAuth::GetMailboxCode(kAddress,
                                [&](AuthV3CallbackCode code, const std::string&, const AuthData&) { sent = code; });
        SettleRequests();
        EXPECT_EQ(sent, AuthV3CallbackCode::AUTH_SUCCESS);
        // Preset to a failure, so that a binding whose callback never comes is not taken for a
        // success.
        std::pair<AuthV3CallbackCode, std::string> bound{AuthV3CallbackCode::AUTH_UNKNOWN_ERROR, "no answer"};
        SDKAuth::BindAccountV3(
            {.Platform = Login::Platform::Email,
             .Udid = Foundation::GetUDID(),
             .Code = Service().LastCode(kAddress),
             .MailAddress = kAddress},
            [&](AuthV3CallbackCode code, const std::string& message, const AuthData&) { bound = {code, message}; });
        SettleRequests();
        return bound;
    }
};

TEST_F(MailBinding, ABoundMailboxLogsInToTheSameCharacter)
{
    LoggedIn();
    const std::string character = Hub().CharacterInfo.CharacterId;
    EXPECT_EQ(Bind(), std::pair(AuthV3CallbackCode::AUTH_SUCCESS, std::string("BIND_SUCCESS!")));
    // Both names must lead to one account: the binding adds a second way in and does not make a
    // new account.
    EXPECT_EQ(Service().AccountOf(std::string("email:") + kAddress), Service().AccountOf(DeviceAccount()));

    RestartSdk();
    const Ptr<GameSide> game = AutoLogin(Login::Platform::Email);
    ASSERT_TRUE(game->Success) << game->FailureMessage;
    EXPECT_EQ(Hub().CharacterInfo.CharacterId, character);
    // The journal was not cleared, so the one verification is that of Bind(); the mailbox log-in
    // after the restart used the stored pair.
    EXPECT_EQ(Box.Http().Journal("/email/verify/verification/code").size(), 1U);
}

TEST_F(MailBinding, AMailboxThatLoggedInLogsInAgainWithoutACodeWhenThePreferencesAndTheirCopyAreLost)
{
    test::AllowError("The preferences in");
    LoggedIn();
    const std::string character = Hub().CharacterInfo.CharacterId;
    ASSERT_EQ(Bind().first, AuthV3CallbackCode::AUTH_SUCCESS);
    RestartSdk();
    ASSERT_TRUE(AutoLogin(Login::Platform::Email)->Success);
    const std::string preferences = base::Path::Combine(engine::Folders::Persistent(), "preferences.json");
    // Four ways to lose a file: gone, cut to its first 9 bytes, 64 bytes that are no text, and of
    // length zero. Each is applied to preferences.json and to its copy, because one whole file of
    // the two would be enough to restore the other.
    const std::pair<const char*, std::function<void(const std::string&)>> losses[] = {
        {"deleted", [](const std::string& path) { base::File::Delete(path); }},
        {"cut", [](const std::string& path) { base::File::WriteText(path, base::File::ReadText(path).substr(0, 9)); }},
        {"garbage", [](const std::string& path) { base::File::WriteText(path, std::string(64, '\x9c')); }},
        {"emptied", [](const std::string& path) { base::File::WriteText(path, ""); }},
    };
    for (const auto& [name, lose] : losses) {
        SCOPED_TRACE(name);
        lose(preferences);
        lose(preferences + ".copy");
        // Reads the lost files as a new process would. Without it the values still held in memory
        // would serve the log-in, and the loss would go unnoticed.
        Preferences::Reload();
        RestartSdk();
        const Ptr<GameSide> game = AutoLogin(Login::Platform::Email);
        ASSERT_TRUE(game->Success) << game->FailureMessage;
        EXPECT_EQ(Hub().CharacterInfo.CharacterId, character);
        EXPECT_TRUE(SDKAuth::CheckLocalMailboxData());
    }
    // Five mailbox log-ins have run by now, one before the losses and four after them, and the
    // single verification is still the one of Bind().
    EXPECT_EQ(Box.Http().Journal("/email/verify/verification/code").size(), 1U);

    // A log-out forgets the pair for good, whatever the user table still holds.
    Login::Proxy::P(Login::Platform::Email)->Logout([](Login::ResultCode, const std::string&, const AuthData&) {});
    // The restart shows that the pair is not brought back at the next start either, as it was
    // after each of the losses above.
    RestartSdk();
    EXPECT_FALSE(SDKAuth::CheckLocalMailboxData());
}

// The stored password is replaced by one that is sealed in the same way but wrong, so it can be
// opened and is then refused by the service. This differs from a lost pair: what is stored must be
// dropped and not tried again.
TEST_F(MailBinding, AStoredMailboxPasswordThatTheServiceNoLongerTakesIsForgotten)
{
    LoggedIn();
    ASSERT_EQ(Bind().first, AuthV3CallbackCode::AUTH_SUCCESS);
    EXPECT_TRUE(SDKAuth::CheckLocalMailboxData());
    // As after a verification on another device, which issued a new password.
    Preferences::SetString(MailboxLoginProxy::PREFS_LAST_Mailbox_PASSWORD,
                           KeyStore::Protect(R"({"password":"an older one"})"));

    RestartSdk();
    // The refused refresh forgets the pair, and the log-in that follows has no code to verify.
    const Ptr<GameSide> game = AutoLogin(Login::Platform::Email);
    EXPECT_EQ(game->Failure, AuthV3CallbackCode::AUTH_THIRD_CHANNEL_LOGIN_ERROR);
    EXPECT_EQ(game->Answers, 1);
    EXPECT_FALSE(SDKAuth::CheckLocalMailboxData());
}

TEST_F(MailBinding, ALinkAnswerOfFalseIsNoSuccess)
{
    LoggedIn();
    // The service may write its refusal as a JSON boolean or as text, and a text that is present
    // must not count as success merely for being there.
    for (const Json& success : {Json(false), Json("False"), Json("")}) {
        Box.Http().Post("/account_link", [success](const sandbox::Request&) {
            return sandbox::Response::Of(Json::Object({{"success", success}}));
        });
        // Each turn runs the whole binding with a new code. Bind() itself checks that the code was
        // sent, so the failure can come only from the link's answer.
        EXPECT_EQ(Bind().first, AuthV3CallbackCode::AUTH_BIND_ACCOUNT_THIRD_CHANNEL_BIND_ERROR) << success.Dump();
    }
}

TEST_F(Accounts, ACodeLogInStartsOnlyWithWhatItsChannelCountsAsGiven)
{
    using Platform = Login::Platform;
    // With nothing stored, the first start needs an address or number and a code. The mailbox checks the address
    // and takes white space for nothing; the phone checks neither.
    const struct
    {
        SDKAuthInitparameter Param;
        AuthV3CallbackCode Code;
        std::string Message;
        /// The error line that a refusal logs.
        std::string Console;
    } cases[] = {
        {{.Platform = Platform::Email, .Code = "1", .MailAddress = "first.last@example"},
         AuthV3CallbackCode::AUTH_UNKNOWN_ERROR,
         "Mailbox Login init, mail address is inValid.",
         "邮箱登陆账号初始化: 邮箱地址无效"},
        {{.Platform = Platform::Email, .Code = " ", .MailAddress = "first.last+q7@mail.example.org"},
         AuthV3CallbackCode::AUTH_UNKNOWN_ERROR,
         "Mailbox Login init, code is empty.",
         "邮箱登陆账号初始化: 验证码不能为空"},
        {{.Platform = Platform::Email, .Code = "1", .MailAddress = "first.last+q7@mail.example.org"},
         AuthV3CallbackCode::AUTH_SUCCESS,
         "Success"},
        {{.Platform = Platform::Phone, .Phone = "5550100"},
         AuthV3CallbackCode::AUTH_UNKNOWN_ERROR,
         "Phone Login init, code is empty.",
         "手机号登陆账号初始化: 本地缓存不存在，验证码不能为空。"},
        {{.Platform = Platform::Phone, .Phone = "first.last@example", .Code = " "},
         AuthV3CallbackCode::AUTH_SUCCESS,
         "Success"},
    };
    // Success here means that the parameters were accepted and no more: the code "1" was never
    // sent by anyone, and yet the start succeeds. A case without a console text expects no error
    // line.
    for (const auto& [param, code, message, console] : cases) {
        if (!console.empty()) {
            // Has to stand before the call, as the line is logged while InitV3 runs.
            test::ExpectError(console);
        }
        std::optional<std::pair<AuthV3CallbackCode, std::string>> answer;
        SDKAuth::InitV3(param, [&answer](AuthV3CallbackCode got, const std::string& text, const AuthData&) {
            answer = {got, text};
        });
        SettleRequests();
        EXPECT_EQ(answer, std::pair(code, message)) << param.ToString();
    }
}

// The proxies are made directly and never started, so neither has a configuration. With the SDK's
// internal log switched off the phone's refusal leaves no error on the console, while the
// mailbox's line still appears there.
TEST_F(Accounts, ACodeLogInWithoutItsParameterWritesTheMailboxsLineToTheConsoleAndThePhonesToTheSdkLog)
{
    LogUtil::SetInternalLogEnable(false);
    std::vector<std::string> answers;
    const auto keep = [&answers](Login::ResultCode, const std::string& message, const AuthData&) {
        answers.push_back(message);
    };
    New<PhoneLoginProxy>()->Login(keep, false, "");
    EXPECT_EQ(test::CountErrors(), 0);
    test::ExpectError("邮箱登录: 账号登录参数没有配置");
    New<MailboxLoginProxy>()->Login(keep, false, "");
    EXPECT_THAT(answers, ElementsAre("Phone login, config is empty.", "Mailbox login, config is empty."));
    // The switch is static and would stay off for the tests that follow in the same process. Only
    // EXPECT checks stand between the two calls, so a failed one does not skip this line.
    LogUtil::SetInternalLogEnable(true);
}

TEST_F(Accounts, ACodeLogInThatIsNotReadyLogsItsRefusalAsAnErrorForThePhoneOnly)
{
    // The mailbox is started with an address that fails its check, so it keeps a parameter that never started.
    test::ExpectError("邮箱登陆账号初始化: 邮箱地址无效");
    SDKAuth::InitV3({.Platform = Login::Platform::Email, .Code = "1", .MailAddress = "first.last@example"},
                    [](AuthV3CallbackCode, const std::string&, const AuthData&) {});
    SettleRequests();
    std::vector<std::string> answers;
    const auto keep = [&answers](Login::ResultCode, const std::string& message, const AuthData&) {
        answers.push_back(message);
    };
    // Takes the registered proxy, which kept the refused parameter, unlike the new phone proxy
    // below, which has none. That is why one answers "init failed" and the other "config is
    // empty".
    Login::Proxy::P(Login::Platform::Email)->Login(keep, false, "");
    test::ExpectError("Phone Login RefreshAccessToken...params not config");
    New<PhoneLoginProxy>()->RefreshAccessToken(keep, false);
    EXPECT_THAT(answers, ElementsAre("Mailbox login, init failed.", "Phone Login refresh token, config is empty."));
    // The mailbox's refusal reaches its caller but must not be counted as an error; the phone's
    // line was announced above.
    EXPECT_EQ(test::CountErrors("邮箱登录：初始化未完成"), 0);
}

/// The device's push-messaging client, answering from a thread of its own as a real one does.
class StandInPushClient final : public PushMessagingClient
{
public:
    // The callback runs on another thread, yet join() waits for it, so the order of events is the
    // same in every run. A callback that waited for the calling thread would hang here. With
    // HoldCheck set the callback is put aside in Held and nothing is answered until the test calls
    // it.
    void CheckDependencies(StatusCallback done) override
    {
        ++Checks;
        if (HoldCheck) {
            Held = std::move(done);
            return;
        }
        std::thread([this, done = std::move(done)] { done(Status); }).join();
    }
    void SetTokenRegistrationOnInitEnabled(bool) override {}
    // Listeners are added and never removed, so after several subscriptions Report() calls each of
    // them. A test can thus see whether an outdated one still passes tokens on.
    void Subscribe(TokenCallback onToken, MessageCallback onMessage) override
    {
        TokenListeners.push_back(std::move(onToken));
        MessageListeners.push_back(std::move(onMessage));
    }
    void GetToken(TokenCallback done) override
    {
        std::thread([this, done = std::move(done)] { done(Token); }).join();
    }
    // Answers at once on the caller's thread, with a fault. The registration test expects it in
    // the log and the token registered all the same.
    void RequestPermission(PermissionCallback done) override
    {
        done(PermissionOutcome::Faulted, {{.CodeName = "Unknown", .Text = "the user said no"}});
    }

    /// The token event, as when the service hands the device a new token.
    void Report(const std::string& token)
    {
        for (const TokenCallback& listener : TokenListeners) {
            std::thread([&listener, token] { listener(token); }).join();
        }
    }

    std::string Status = kAvailable;
    std::string Token = "push-token-0123456789";
    // Off by default, so a log-in gets its answer straight away; set it only after the log-in if
    // that one should complete.
    bool HoldCheck = false;
    StatusCallback Held;
    int Checks = 0;
    std::vector<TokenCallback> TokenListeners;
    std::vector<MessageCallback> MessageListeners;
};

class PushRegistration : public Accounts
{
protected:
    // Runs after Accounts has started the SDK and before any log-in. Client is initialised as a
    // member before this body, so it is ready to be installed.
    PushRegistration() { PushMessagingClient::Install(Client); }
    // The installed client is shared by the whole process, and would otherwise answer the log-ins
    // of later tests.
    ~PushRegistration() override { PushMessagingClient::Install(nullptr); }

    std::vector<Json> Registrations() { return Service().PushRegistrations(); }
    /// Logs the same character in again, which initialises push once more.
    void CharacterAgain()
    {
        SDKAuth::SetCharacterInfo(Hub().CharacterInfo, [](AuthV3CallbackCode, const std::string&, const AuthData&) {});
        SettleRequests();
    }

    const std::shared_ptr<StandInPushClient> Client = std::make_shared<StandInPushClient>();
};

TEST_F(PushRegistration, ACharacterLogInRegistersTheDeviceTokenOnceWithinTheDuration)
{
    std::mutex mutex;
    std::string lines;
    const base::LogListener listener([&](const base::LogMessage& message) {
        const std::scoped_lock lock(mutex);
        lines.append(message.Text).append("\n");
    });
    LoggedIn();
    ASSERT_EQ(Registrations().size(), 1U);
    const Json first = Registrations().front();
    // The registration ties three things together: the device's token, the character as user_id
    // and the account as for_user. The cache below holds the character under roleKey and uses the
    // token itself as a key.
    EXPECT_EQ(first.At("device_type"), "fcm");
    EXPECT_EQ(first.At("device_token"), Client->Token);
    EXPECT_EQ(first.At("user_id"), Hub().CharacterInfo.CharacterId);
    EXPECT_EQ(first.At("for_user"), Hub().AccountId());
    EXPECT_EQ(first.At("user_name"), Hub().CharacterInfo.NickName);
    EXPECT_EQ(first.At("appID"), Foundation::BundleIdentifier());
    const Json cache = Json::Parse(Preferences::GetString(SDKPush::kUploadedTokenKey));
    EXPECT_EQ(cache.At("roleKey"), Hub().CharacterInfo.CharacterId);
    EXPECT_TRUE(cache.Contains(Client->Token));

    // Within the same minute the token goes again; later within the day it does not.
    CharacterAgain();
    EXPECT_EQ(Registrations().size(), 2U);
    // 300 seconds take the next log-in out of the minute in which a token is sent again, but leave
    // it well within the day.
    TheClock.AdvanceSeconds(5 * 60);
    CharacterAgain();
    EXPECT_EQ(Registrations().size(), 2U);
    // A new token goes at once, and only through the latest character log-in's handler.
    Client->Report("push-token-after-a-change");
    SettleRequests();
    // Three character log-ins have set push up by now, yet the new token adds one registration,
    // from 2 to 3, and not one for each of them.
    ASSERT_EQ(Registrations().size(), 3U);
    EXPECT_EQ(Registrations().back().At("device_token"), "push-token-after-a-change");
    // The same token reported twice is passed on once.
    Client->Report("push-token-after-a-change");
    SettleRequests();
    EXPECT_EQ(Registrations().size(), 3U);

    // Held to the end of the test. It is declared after the listener and so released before the
    // listener is destroyed.
    const std::scoped_lock lock(mutex);
    EXPECT_NE(lines.find("Push request permission exception. Error.Unknown: the user said no"), std::string::npos);
    // Neither token may appear in the log, though both were registered.
    EXPECT_EQ(lines.find(Client->Token), std::string::npos);
    EXPECT_EQ(lines.find("push-token-after-a-change"), std::string::npos);
}

TEST_F(PushRegistration, AGatewayDurationOfZeroRegistersEveryTokenAndARefusalKeepsTheCache)
{
    LoggedIn();
    ASSERT_EQ(Registrations().size(), 1U);
    // Beyond the minute in which a token would be sent again anyway, so that the count below
    // depends on the duration alone.
    TheClock.AdvanceSeconds(5 * 60);
    Hub().GateWayResultInfo.device_token_duration = 0;
    // One new token and then the one that the log-in registered five minutes ago: with a duration
    // of zero both go, which makes 1 + 2 = 3 registrations.
    Client->Report("push-token-second");
    Client->Report(Client->Token);
    SettleRequests();
    EXPECT_EQ(Registrations().size(), 3U);

    // The text before the refusal. Were the refused token written to the cache, it would count as
    // registered and not be sent again within the duration.
    const std::string cached = Preferences::GetString(SDKPush::kUploadedTokenKey);
    Box.Http().Post("/device/register/aws", [](const sandbox::Request&) {
        return sandbox::Response::Of(Json::Object({{"status", false}, {"error_msg", "device refused"}}));
    });
    Client->Report("push-token-third");
    SettleRequests();
    EXPECT_EQ(Preferences::GetString(SDKPush::kUploadedTokenKey), cached);

    std::optional<std::pair<SDKPush::ResultCode, std::string>> answer;
    // Called directly to see the answer, which the token event has no caller to give to: the
    // service's own error text is passed on.
    SDKPush::RegisterPushTokenToSNS({.DeviceType = "fcm", .DeviceToken = "push-token-fourth", .UserID = "1"},
                                    [&](SDKPush::ResultCode code, const std::string& message, const std::string&) {
                                        answer.emplace(code, message);
                                    });
    SettleRequests();
    EXPECT_EQ(answer, std::pair(SDKPush::ResultCode::Error, std::string("device refused")));
}

TEST_F(PushRegistration, WithoutAClientOrWithoutACharacterTokenNothingIsRegistered)
{
    // Takes away the client that the fixture's constructor installed, so that the log-in finds
    // none. The log-in itself still succeeds, and the missing client shows up as an event at the
    // collector.
    PushMessagingClient::Install(nullptr);
    Box.Get<sandbox::CollectorService>().Enable(true, true);
    LoggedIn();
    EXPECT_TRUE(Registrations().empty());
    bool reported = false;
    for (const Json& event : Box.Get<sandbox::CollectorService>().Events()) {
        reported |= event.At("action") == "push_register" &&
                    event.At("msg") ==
                        "SDKPush FCM auto Init complete.msg=Could not resolve all push-messaging dependencies: not "
                        "available";
    }
    EXPECT_TRUE(reported);

    // Cleared by hand, as the log-in above has set it. The refusal names the missing token, so it
    // is not the service's answer.
    GlobalUtil::sCharacterJwtToken.clear();
    std::optional<std::pair<SDKPush::ResultCode, std::string>> answer;
    SDKPush::RegisterPushTokenToSNS({.DeviceType = "fcm", .DeviceToken = "push-token-x", .UserID = "1"},
                                    [&](SDKPush::ResultCode code, const std::string& message, const std::string&) {
                                        answer.emplace(code, message);
                                    });
    SettleRequests();
    EXPECT_EQ(answer, std::pair(SDKPush::ResultCode::Error,
                                std::string("error : Authorization GlobalUtil.sCharacterJwtToken is null! ")));
}

TEST_F(PushRegistration, TwoInitsShareOneCheckAndMessagesArriveDecoded)
{
    LoggedIn();
    // Set after the log-in, whose own check was answered at once; its checks are taken as the base
    // of the count below.
    Client->HoldCheck = true;
    const int checks = Client->Checks;
    std::vector<SDKPush::ResultCode> answers;
    const auto keep = [&](SDKPush::ResultCode code, const std::string&, const std::string&) {
        answers.push_back(code);
    };
    SDKPush::Init(SDKPush::Mode::FCM, keep, "", "", false);
    SDKPush::Init(SDKPush::Mode::FCM, keep, "", "", false);
    // The second Init finds the first one's check still open and waits for it instead of starting
    // another. Answering the one callback then completes both.
    EXPECT_EQ(Client->Checks, checks + 1);
    Client->Held(PushMessagingClient::kAvailable);
    SettleRequests();
    EXPECT_EQ(answers, std::vector(2, SDKPush::ResultCode::OK));
    EXPECT_EQ(Push::Proxy::P(SDKPush::Mode::APNS), nullptr);

    std::vector<SDKPush::PushMessageReceivedEventArgs> received;
    // Kept in a variable because the removal below has to be given the same pointer as the
    // addition.
    const SDKPush::OnMessageReceived onMessage =
        std::make_shared<const std::function<void(const void*, const SDKPush::PushMessageReceivedEventArgs&)>>(
            [&](const void*, const SDKPush::PushMessageReceivedEventArgs& args) { received.push_back(args); });
    SDKPush::AddMessageReceived(SDKPush::Mode::FCM, onMessage);
    // Played straight into the first listener. The title is Base64 and arrives decoded; "abcde"
    // has 5 characters, no multiple of 4, so it is not valid Base64 and comes through as it is.
    Client->MessageListeners.front()(
        SDKPush::PushMessage{{{"title", CommonUtil::EncodeBase64("Storm ahead")}, {"raw", "abcde"}}});
    SettleRequests();
    SDKPush::RemoveMessageReceived(SDKPush::Mode::FCM, onMessage);
    // Comes after the removal, so the handler must not be called and received keeps its one entry.
    Client->MessageListeners.front()(std::nullopt);
    SettleRequests();
    ASSERT_EQ(received.size(), 1U);
    ASSERT_TRUE(received[0].Message);
    EXPECT_EQ(received[0].Message->Data,
              (std::vector<std::pair<std::string, std::string>>{{"title", "Storm ahead"}, {"raw", "abcde"}}));
}

} // namespace
} // namespace ZUB
