/*
 * Runs log-ins and account binding through the SDK against fakes: Java classes built from lambdas,
 * C++ versions of the Facebook and LINE SDKs, and a sandbox account service that knows chosen
 * platform users. A test typically installs a fake, adds the user with the credential that the
 * proxy should present, and calls AutoLogin or Bind, which let pending work settle before they
 * return. GameSide records what the game is told. Some tests call a proxy directly to see its
 * result code, message or data.
 */
#include "base/log/Log.h"
#include "engine/java/Java.h"
#include "engine/java/JavaException.h"
#include "engine/platform/Preferences.h"
#include "sandbox/accounts/AccountService.h"
#include "sdk/auth/SDKAuth.h"
#include "sdk/device/Foundation.h"
#include "sdk/proxies/AndroidLoginProxy.h"
#include "sdk/proxies/FBLoginProxy.h"
#include "sdk/proxies/FacebookSdk.h"
#include "sdk/proxies/GooglePlayGamesLogin.h"
#include "sdk/proxies/LineSdk.h"
#include "sdk/proxies/SDKAuthGoogle.h"
#include "sdk/proxies/TwitterLogin.h"
#include "sdk/users/SdkUserTable.h"
#include "support/sdk/SdkTest.h"

#include <optional>
#include <stdexcept>

namespace ZUB {
namespace {

using Code = AuthV3CallbackCode;
using Login::Platform;

// Keeps the outcome of one log-in. The three kinds of answer share one counter, so a test can see
// a second answer that the flags alone would hide.
class GameSide final : public Object, public IAuthCallBack
{
public:
    Task<std::string> FilterCharacter(std::vector<CharacterStruct> /*characters*/) override { co_return ""; }
    void OnSuccess(const std::string& /*data*/) override { ++Answers, IsSuccess = true; }
    void OnCancel() override { ++Answers, IsCancelled = true; }
    void OnFail(Code code, const std::string& message) override
    {
        ++Answers;
        Failure = code;
        FailureMessage = message;
    }

    bool IsSuccess = false;
    bool IsCancelled = false;
    // Stays empty until OnFail runs, so a comparison with a code also fails if no failure was
    // reported.
    std::optional<Code> Failure;
    std::string FailureMessage;
    int Answers = 0;
};

/// The Android side's Google sign-in, which answers on the Java thread as it is told.
struct GoogleWrapper
{
    // The methods defined here hold a pointer to this object, so it must stay alive for as long as
    // the Java side can call them.
    void Install()
    {
        const JavaObject wrapper = Java::RegisterClass(SDKAuthGoogle::kInterfaceClass);
        // Login and Logout answer through the listener stored here, so Initialize has to come
        // before them.
        wrapper.Define(
            "Initialize", [this](const JavaObject&, const std::string& clientId, const JavaObject& listener) {
                ClientId = clientId;
                Listener = listener;
                // Posting makes the answer arrive after Initialize has returned, so the caller
                // cannot count on having it at once.
                Java::Post([listener] { listener.Call("onInitResult", true, std::string(), std::string()); });
            });
        wrapper.Define("Login", [this](bool force) {
            Forced.push_back(force);
            // The listener, the extension and the outcome are copied when Login is called. A test
            // that changes the fields later does not alter an answer that is already queued.
            const JavaObject listener = Listener;
            const std::string extension = Extension;
            const bool success = IsSuccess;
            Java::Post([listener, extension, success] {
                listener.Call("onLoginResult", success, std::string("g-1"), std::string("google-id-token"),
                              std::string("me@example.org"), extension);
            });
        });
        wrapper.Define("Logout", [this] {
            const JavaObject listener = Listener;
            Java::Post([listener] { listener.Call("onLogoutResult", true, std::string()); });
        });
    }

    bool IsSuccess = true;
    // Holds a JSON object for a successful sign-in. A test of a failed one puts the status text
    // here instead, since both travel in the same argument.
    std::string Extension = R"({"displayName":"Me","serverAuthCode":"server-code"})";
    std::string ClientId;
    JavaObject Listener;
    // Gets one entry per Login call, so its size counts the sign-ins and its values tell which of
    // them were forced.
    std::vector<bool> Forced;
};

/// A Facebook SDK that signs in the one user that it knows.
class FakeFacebook final : public FacebookSdk
{
public:
    bool IsInitialized() const override { return m_IsStarted; }
    // Answers within the call, unlike the Java wrappers. The started flag is set first, so the
    // callback already sees an initialised SDK.
    void Init(const Action<bool, const std::string&>& done, const Action<bool>& onHideGame) override
    {
        m_IsStarted = true;
        OnHideGame = onHideGame;
        done(true, "");
    }
    bool IsLoggedIn() const override { return m_IsLoggedIn; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  const Action<const FacebookLoginResult&>& done) override
    {
        Permissions = permissions;
        // A cancelled log-in returns early, so the callback runs once and the session state stays
        // as it was. The permissions are recorded before this point in either case.
        if (Cancels) {
            done({.IsCancelled = true});
            return;
        }
        m_IsLoggedIn = true;
        done({.AccessToken = "fb-token", .UserId = "fb-1"});
    }
    void RefreshCurrentAccessToken(const Action<const FacebookLoginResult&>& done) override
    {
        // Gives a token only while a session exists. After LogOut it reports an error, and a new
        // session needs LogInWithReadPermissions.
        done(m_IsLoggedIn ? FacebookLoginResult{.AccessToken = "fb-token", .UserId = "fb-1"}
                          : FacebookLoginResult{.Error = "no session"});
    }
    void LogOut() override { m_IsLoggedIn = false; }
    void GraphGet(const std::string&, const Action<const std::string&, const Json&>& done) override
    {
        // Throws before the callback is called, so whatever answer a caller gets in this case has
        // to come from the proxy's own handling of the exception.
        if (GraphThrows) {
            throw std::runtime_error("the graph is down");
        }
        done("", Json::Object({{"first_name", "Ann"}, {"last_name", "Lee"}}));
    }
    void GetAppLink(const Action<const std::string&, const std::string&>& done) override
    {
        done("", "https://app.example.org/raft?from=friend");
    }
    // The current token and user id are constants that do not follow the session; IsLoggedIn is
    // what tells whether one exists.
    std::string CurrentAccessToken() const override { return "fb-token"; }
    std::string CurrentUserId() const override { return "fb-1"; }

    bool Cancels = false;
    bool GraphThrows = false;
    Action<bool> OnHideGame;
    std::vector<std::string> Permissions;

private:
    bool m_IsStarted = false;
    bool m_IsLoggedIn = false;
};

class PlatformLogin : public test::SdkTest
{
protected:
    PlatformLogin() { StartSdk(); }
    // An installed Facebook SDK outlives the test that installed it. Removing it here lets the
    // next test start without one, which the test for a missing SDK needs.
    ~PlatformLogin() override { FacebookSdk::Install(nullptr); }

    /// The wrappers answer on the Java side, which a settled request can leave with work, and some answers wait for
    /// the SDK's queue of a tenth of a second.
    void Settle()
    {
        // One pass may only move a log-in to its next step, so requests and queue are run in turn.
        // A round of 0.12 seconds is longer than the queue's tenth of a second, and six rounds add
        // 0.72 seconds.
        for (int round = 0; round < 6; ++round) {
            SettleRequests();
            RunFor(0.12);
        }
    }

    sandbox::AccountService& Service() { return Box.Get<sandbox::AccountService>(); }

    // Overwrites any device id in the parameters, and returns only after settling, so the caller
    // can read the result straight away.
    Ptr<GameSide> AutoLogin(Platform platform, SDKAuthInitparameter param = {})
    {
        param.Udid = Foundation::GetUDID();
        const Ptr<GameSide> game = New<GameSide>();
        SDKAuth::AutoLogin(std::move(param), platform, game);
        Settle();
        return game;
    }

    std::pair<Code, std::string> Bind(SDKAuthInitparameter param)
    {
        param.Udid = Foundation::GetUDID();
        // The initial pair shows up in a failed comparison if the callback never came. Capturing
        // it by reference works because Settle runs the callback before this method returns.
        std::pair<Code, std::string> bound{Code::AUTH_UNKNOWN_ERROR, "no answer"};
        SDKAuth::BindAccountV3(
            std::move(param), [&](Code code, const std::string& message, const AuthData&) { bound = {code, message}; });
        Settle();
        return bound;
    }
};

TEST_F(PlatformLogin, WithoutTheAndroidSideEachWrappedPlatformFailsOnceWithTheBridgesMessage)
{
    test::AllowError("NativeInit error");
    test::AllowError("init error");
    // The first three cases expect the message to contain the name of a Java class that this test
    // does not register. The last one leaves out the app id, so it fails with the message about
    // that id instead.
    const std::tuple<Platform, SDKAuthInitparameter, const char*> cases[] = {
        {Platform::GooglePlusV3, {.AppKey = "client"}, SDKAuthGoogle::kInterfaceClass},
        {Platform::GooglePlayGames, {}, AndroidGooglePlayGames::kJavaClass},
        {Platform::Twitter,
         {.AppId = "id", .AppKey = "secret", .RedirectURL = "q7://back"},
         TwitterLogin::kManagerClass},
        {Platform::Twitter, {}, "Twitter Init error:AppId (Client Id) is Null"},
    };
    for (const auto& [platform, param, message] : cases) {
        const Ptr<GameSide> game = AutoLogin(platform, param);
        EXPECT_EQ(game->Answers, 1) << EnumName(platform);
        EXPECT_EQ(game->Failure, Code::AUTH_UNKNOWN_ERROR) << EnumName(platform);
        EXPECT_THAT(game->FailureMessage, testing::HasSubstr(message));
    }
}

TEST_F(PlatformLogin, PlayGamesLogsInWithTheServerAuthCodeAndRefusesAnEmptyOne)
{
    std::string authCode = "code-1";
    const JavaObject games("com.k8z.sdkauth.googleplaygames.GooglePlayGames");
    const auto answer = [](const JavaObject& callback, int code, const std::string& data) {
        Java::Post([=] { callback.Call("OnAndroidNativeCallback", code, std::string("done"), data); });
    };
    // The handlers hold authCode by reference, so emptying it further down changes the next log-in
    // without defining the Java methods again.
    games.Define(
        "init", [&](const JavaObject&, const std::string&, const JavaObject& callback) { answer(callback, 2000, ""); });
    games.Define("requestServerSideAccess",
                 [&](const JavaObject&, bool, const JavaObject& callback) { answer(callback, 2000, authCode); });
    games.Define("loadCurrentPlayer", [&](const JavaObject&, const JavaObject& callback) {
        answer(callback, 2000, R"({"id":"player-1"})");
    });
    // The constructor hands out the one prepared object, so the proxy ends up calling the methods
    // defined above on it.
    Java::RegisterClass(AndroidGooglePlayGames::kJavaClass).Define(Java::kConstructor, [games] { return games; });
    Service().AddPlatformUser("googleplaygames", "player-1", R"({"server_auth_code":"code-1"})");

    EXPECT_TRUE(AutoLogin(Platform::GooglePlayGames)->IsSuccess);
    EXPECT_TRUE(Service().AccountOf("googleplaygames:player-1"));

    // The Java side still answers with the same code 2000 and the text "done", so only the empty
    // auth code can cause the refusal. The text then appears after "errMsg=".
    authCode = "";
    const Ptr<GameSide> refused = AutoLogin(Platform::GooglePlayGames);
    EXPECT_EQ(refused->Failure, Code::AUTH_THIRD_CHANNEL_LOGIN_ERROR);
    EXPECT_EQ(refused->FailureMessage, "server auth code invalid.errMsg=done");

    // The refusal comes before the player is asked for, so there is no result dictionary to hand over.
    std::optional<AuthData> carried;
    // GameSide does not receive the data of a failed log-in, so the proxy is called directly to
    // look at it.
    const Ptr<GooglePlayGamesLogin> proxy = New<GooglePlayGamesLogin>();
    proxy->Login([&](Login::ResultCode, const std::string&, const AuthData& data) { carried = data; }, false, "");
    Settle();
    // Two separate facts are checked: the callback ran, and the data that it was given is null.
    ASSERT_TRUE(carried);
    EXPECT_TRUE(carried->IsNull()) << carried->Text();
}

TEST_F(PlatformLogin, GoogleSignInLogsInAndIsChosenAgainByDefault)
{
    GoogleWrapper google;
    google.Install();
    // The account id joins the user id from the wrapper with the client id: "g-1" and "client"
    // give "g-1@client".
    Service().AddPlatformUser("googleplusv3", "g-1@client", "google-id-token");
    EXPECT_TRUE(AutoLogin(Platform::GooglePlusV3, {.AppKey = "client"})->IsSuccess);
    EXPECT_EQ(google.ClientId, "client");
    EXPECT_TRUE(Service().AccountOf("googleplusv3:g-1@client"));
    const std::optional<SDKAuthChannelUserInfo> last = SdkUserTable::Ins().GetLastInfo();
    ASSERT_TRUE(last) << "the log-in is not in the user table";
    EXPECT_EQ(last->LoginType, static_cast<int>(Platform::GooglePlusV3));
    // The wrapper sent "serverAuthCode" too, but the user table keeps the extension without it.
    EXPECT_EQ(last->JsonString, R"({"displayName":"Me"})");

    RestartSdk();
    // After the restart, the default platform resolves to the one used last. The wrapper has then
    // been asked twice, once before the restart and once after it.
    EXPECT_TRUE(AutoLogin(Platform::Default, {.AppKey = "client"})->IsSuccess);
    EXPECT_EQ(google.Forced.size(), 2U);
}

TEST_F(PlatformLogin, ARefusedGoogleAccountIsSignedInAfreshOnlyOnce)
{
    GoogleWrapper google;
    google.Install();
    // The service refuses any authorisation, so the forced second attempt fails as well. This
    // shows that the retry ends there and that the game hears of it once.
    Box.Http().Post("/authorize", [](const sandbox::Request&) {
        return sandbox::Response::Of(Json::Object({{"error_code", 7001}, {"error_msg", "not today"}}));
    });
    const Ptr<GameSide> game = AutoLogin(Platform::GooglePlusV3, {.AppKey = "client"});
    EXPECT_EQ(game->Answers, 1);
    EXPECT_EQ(game->Failure, Code::AUTH_UNKNOWN_ERROR);
    EXPECT_THAT(google.Forced, testing::ElementsAre(false, true));
}

TEST_F(PlatformLogin, AGoogleStatusOfCancellationIsACancel)
{
    GoogleWrapper google;
    google.Install();
    google.IsSuccess = false;
    // The status number sits inside a longer text and is still recognised as a cancel.
    google.Extension = "status 12501: the player went back";
    EXPECT_TRUE(AutoLogin(Platform::GooglePlusV3, {.AppKey = "client"})->IsCancelled);
    // Two different failure texts lead to the same message, while a text that starts with 12501
    // comes back unchanged.
    EXPECT_EQ(SDKAuthGoogle::FailureMessage("12500"), SDKAuthGoogle::FailureMessage("code 10"));
    EXPECT_EQ(SDKAuthGoogle::FailureMessage("12501 and 3"), "12501 and 3");
}

TEST_F(PlatformLogin, ABoundFacebookAccountLogsInToTheSameCharacter)
{
    auto facebook = std::make_unique<FakeFacebook>();
    // Moving the pointer hands over ownership but leaves the object where it is, so this reference
    // stays valid while the fake is installed.
    FakeFacebook& fake = *facebook;
    FacebookSdk::Install(std::move(facebook));
    Service().AddPlatformUser("facebook", "fb-1", "fb-token");

    // This first log-in gives the player a character, to which the Facebook account is then bound.
    ASSERT_TRUE(AutoLogin(Platform::Default)->IsSuccess);
    const std::string character = Hub().CharacterInfo.CharacterId;
    EXPECT_EQ(Bind({.Platform = Platform::Facebook}), std::pair(Code::AUTH_SUCCESS, std::string("BIND_SUCCESS!")));
    EXPECT_THAT(fake.Permissions, testing::ElementsAre("public_profile", "email"));
    EXPECT_EQ(Box.Http().Journal("/account_link").back().Form.at("user"), "facebook:fb-1");

    // After the restart the player comes in through Facebook alone, so getting the same character
    // shows that the binding was kept by the service.
    RestartSdk();
    ASSERT_TRUE(AutoLogin(Platform::Facebook)->IsSuccess);
    EXPECT_EQ(Hub().CharacterInfo.CharacterId, character);

    fake.Cancels = true;
    // Cancels only acts in LogInWithReadPermissions. With the session still open, the fake's
    // refresh call would go on giving a token, so it is closed as well.
    fake.LogOut();
    EXPECT_EQ(Bind({.Platform = Platform::Facebook}).first, Code::AUTH_USER_CANCEL);
}

/// The store's channel SDK of a Huawei build, whose one user signs in at once.
void InstallHuaweiChannel(const JavaObject& channel, std::string& extraInfo)
{
    channel.Define("getCcn", [] { return std::string("huawei"); });
    // Writes into the caller's string, which therefore has to outlive any use of this method.
    channel.Define("SetLoginExtraInfo", [&extraInfo](const JavaObject&, const std::string& text) { extraInfo = text; });
    for (const char* method : {"LoginInit", "Logout"}) {
        channel.Define(method, [](const JavaObject&, const JavaObject& listener) {
            Java::Post([listener] { listener.Call("onSuccess"); });
        });
    }
    // The refresh always fails, so a log-in can only succeed by going on to Login.
    channel.Define("LoginRefreshToken", [](const JavaObject&, const JavaObject& listener) {
        Java::Post([listener] { listener.Call("onFailed", std::string("no session")); });
    });
    channel.Define("Login", [](const JavaObject&, const JavaObject& listener) {
        const JavaObject user =
            JavaObject("com.k8zzub.bean.UserInfo").Define("getToken", [] { return std::string("hw-token"); });
        user.Define("getUid", [] { return std::string("hw-1"); });
        Java::Post([listener, user] { listener.Call("onSuccess", user); });
    });
}

TEST_F(PlatformLogin, BindingTheStoresChannelUsesTheAndroidProxysIdentityUnderTheStoresPlatform)
{
    std::string extraInfo;
    InstallHuaweiChannel(Channel, extraInfo);
    Service().AddPlatformUser("huaweihms", "hw-1", "hw-token");
    ASSERT_TRUE(AutoLogin(Platform::Default)->IsSuccess);
    EXPECT_EQ(Bind({.Platform = Platform::Android}), std::pair(Code::AUTH_SUCCESS, std::string("BIND_SUCCESS!")));
    // The first log-in made an anonymous account from the device id with "@q7" after it. Binding
    // must attach the store's user to that account, not make a new one.
    EXPECT_EQ(Service().AccountOf("huaweihms:hw-1"), Service().AccountOf("anonymous:" + Foundation::GetUDID() + "@q7"));
}

TEST_F(PlatformLogin, TheStoresChannelLogsInUnderItsOwnPlatformWithTheAndroidProxysIdentity)
{
    std::string extraInfo;
    Channel.Define("getCcn", [] { return std::string("huawei"); });
    Channel.Define("SetLoginExtraInfo", [&](const JavaObject&, const std::string& text) { extraInfo = text; });
    Channel.Define("LoginInit", [](const JavaObject&, const JavaObject& listener) {
        Java::Post([listener] { listener.Call("onSuccess"); });
    });
    Channel.Define("LoginRefreshToken", [](const JavaObject&, const JavaObject& listener) {
        Java::Post([listener] { listener.Call("onFailed", std::string("no session")); });
    });
    Channel.Define("Login", [](const JavaObject&, const JavaObject& listener) {
        const JavaObject user =
            JavaObject("com.k8zzub.bean.UserInfo").Define("getToken", [] { return std::string("hw-token"); });
        user.Define("getUid", [] { return std::string("hw-1"); });
        Java::Post([listener, user] { listener.Call("onSuccess", user); });
    });
    Service().AddPlatformUser("huaweihms", "hw-1", "hw-token");

    // The arguments reach the channel as one JSON text, so a map with "channel" set to "store"
    // arrives as {"channel":"store"}.
    EXPECT_TRUE(AutoLogin(Platform::Android, {.Args = {{"channel", "store"}}})->IsSuccess);
    EXPECT_TRUE(Service().AccountOf("huaweihms:hw-1"));
    EXPECT_EQ(extraInfo, R"({"channel":"store"})");
    // The log-in was started for Android, yet its parameters are found under the store's own
    // platform, here HuaweiHms.
    EXPECT_EQ(SDKAuth::GetSDKAuthInitialedParameter(Platform::HuaweiHms)->Args.size(), 1U);
}

TEST_F(PlatformLogin, WithoutTheStoresChannelTheLogInFailsOnce)
{
    // Has to run in the test's body: the fixture has already started the SDK with its Java side in
    // place, and this takes that away before the log-in.
    Java::Reset();
    const Ptr<GameSide> game = AutoLogin(Platform::Android);
    EXPECT_EQ(game->Answers, 1);
    EXPECT_EQ(game->FailureMessage, "not available");
}

TEST_F(PlatformLogin, AnExtraInfoThatTheChannelRefusesFailsTheLogInBeforeTheChannelSignsIn)
{
    std::string extraInfo;
    InstallHuaweiChannel(Channel, extraInfo);
    // Defining a method again replaces the one that InstallHuaweiChannel set, so the overrides
    // must come after that call.
    Channel.Define("getCcn", [] { return std::string("internal"); });
    Channel.Define("SetLoginExtraInfo", [](const JavaObject&, const std::string&) -> void {
        throw JavaException("the extra info is refused");
    });
    // Login only counts and never answers, so the single answer that the game gets must come from
    // the refused extra info.
    int signIns = 0;
    Channel.Define("Login", [&signIns](const JavaObject&, const JavaObject&) { ++signIns; });

    const Ptr<GameSide> game = AutoLogin(Platform::Android, {.Args = {{"channel", "store"}}});
    EXPECT_EQ(game->Answers, 1);
    EXPECT_FALSE(game->IsSuccess);
    EXPECT_EQ(game->Failure, Code::AUTH_THIRD_CHANNEL_LOGIN_ERROR);
    EXPECT_EQ(game->FailureMessage, "Exception login android.e=the extra info is refused");
    EXPECT_EQ(signIns, 0) << "no account signs in under a platform that the channel was not told";
}

TEST_F(PlatformLogin, CredentialsThatNoProxyCanKeepFailTheLogInWithAnError)
{
    std::string extraInfo;
    InstallHuaweiChannel(Channel, extraInfo);
    // Dropping the known proxies leaves nowhere to keep credentials, while the channel still signs
    // the user in. The log-in therefore gets as far as storing them and fails there.
    Login::Proxy::Reset();
    test::ExpectError("no proxy keeps the credentials of Android");
    test::ExpectError("no proxy keeps the credentials of OneClickLogin");

    std::vector<std::pair<Login::ResultCode, std::string>> answers;
    const Ptr<AndroidLoginProxy> proxy = New<AndroidLoginProxy>();
    proxy->Login([&](Login::ResultCode code, const std::string& message,
                     const AuthData&) { answers.emplace_back(code, message); },
                 false, "{}");
    Settle();
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0],
              std::pair(Login::ResultCode::Error, std::string("no proxy keeps the credentials of Android")));

    AndroidLoginProxy::SaveOneClickLoginInfo("+1 555 0100", "secret");
    // The address is written to the preferences even though no proxy could take the credentials.
    EXPECT_EQ(Preferences::GetString(AndroidLoginProxy::PREFS_LAST_ONE_CLICK_ADDRESS), "+1 555 0100");
}

TEST_F(PlatformLogin, AChannelThatRaisesIsAnsweredWithItsMessageAndOnlyALogOutLeavesNoLogLine)
{
    for (const char* method : {"LoginInit", "Logout"}) {
        // The method's name is captured by value, so the two lambdas raise different messages
        // after the loop has ended.
        Channel.Define(method, [method](const JavaObject&, const JavaObject&) -> void {
            throw JavaException(std::string(method) + " is broken");
        });
    }
    std::vector<std::string> logged;
    // Collects only lines that hold the raised text, so unrelated log output cannot change the
    // count. The text is copied into a string of its own because the message is only passed in for
    // the call.
    const base::LogListener listener([&](const base::LogMessage& message) {
        if (message.Text.find("is broken") != std::string_view::npos) {
            logged.emplace_back(message.Text);
        }
    });
    std::vector<std::string> answers;
    const auto keep = [&](Login::ResultCode, const std::string& message, const AuthData&) {
        answers.push_back(message);
    };
    const Ptr<AndroidLoginProxy> proxy = New<AndroidLoginProxy>();
    // Both failures are answered through the same callback, in the order of the calls, but only
    // the one from Init is also logged.
    proxy->Init(keep, "", "", false);
    proxy->Logout(keep);
    Settle();
    EXPECT_THAT(answers, testing::ElementsAre("Exception init android login.e=LoginInit is broken",
                                              "Exception logout android.e=Logout is broken"));
    ASSERT_EQ(logged.size(), 1U);
    EXPECT_THAT(logged[0], testing::HasSubstr("Exception init android login.e=LoginInit is broken"));
}

/// A LINE SDK whose log-in gives its ID token in the JSON form.
class FakeLine final : public LineSdk
{
public:
    void Login(const std::vector<std::string>& scopes, const Action<const LineLoginResult&>& done) override
    {
        Scopes = scopes;
        // The token comes wrapped in JSON. The account service knows the user by the bare
        // "line-id-token", so the log-in succeeds only if the proxy takes out "rawString".
        done({.IsSuccess = true, .IdToken = R"({"rawString":"line-id-token"})", .UserId = "u-1"});
    }

    std::vector<std::string> Scopes;
};

TEST_F(PlatformLogin, LineLogsInWithTheRawIdTokenAndIsNotAvailableWithoutItsSdk)
{
    // Runs before the fake is installed, so it sees the state without a LINE SDK.
    const Ptr<GameSide> missing = AutoLogin(Platform::Line, {.AppId = "channel"});
    EXPECT_EQ(missing->FailureMessage, LineSdk::kNotAvailable);

    auto line = std::make_unique<FakeLine>();
    const FakeLine& fake = *line;
    LineSdk::Install(std::move(line));
    Service().AddPlatformUser("line", "u-1", "line-id-token");
    EXPECT_TRUE(AutoLogin(Platform::Line, {.AppId = "channel"})->IsSuccess);
    EXPECT_THAT(fake.Scopes, testing::ElementsAre("profile", "openid"));
    // The fixture's destructor clears only the Facebook SDK, so this test removes its own. The
    // reference to the fake must not be used after this line.
    LineSdk::Install(nullptr);
}

TEST_F(PlatformLogin, WithoutAFacebookSdkTheLogInIsNotAvailable)
{
    const Ptr<GameSide> game = AutoLogin(Platform::Facebook);
    EXPECT_EQ(game->Failure, Code::AUTH_UNKNOWN_ERROR);
    EXPECT_EQ(game->FailureMessage, FacebookSdk::kNotAvailable);
}

TEST_F(PlatformLogin, FacebooksRequestToHideTheGameIsWrittenAsAnErrorLine)
{
    auto facebook = std::make_unique<FakeFacebook>();
    const FakeFacebook& sdk = *facebook;
    FacebookSdk::Install(std::move(facebook));
    const Ptr<FBLoginProxy> proxy = New<FBLoginProxy>();
    std::optional<Login::ResultCode> started;
    proxy->Init([&](Login::ResultCode code, const std::string&, const AuthData&) { started = code; }, "", "", false);
    // No Settle is needed, since the fake answers Init within the call.
    EXPECT_EQ(started, Login::ResultCode::OK);
    // The error has to be announced before it is logged. The flag given to OnHideGame is written
    // out as text, so false becomes "False".
    test::ExpectError("False");
    sdk.OnHideGame(false);
}

TEST_F(PlatformLogin, FacebooksAppLinkIsKeptAndAProfileRequestThatRaisesAnswersOnce)
{
    auto facebook = std::make_unique<FakeFacebook>();
    FakeFacebook& sdk = *facebook;
    FacebookSdk::Install(std::move(facebook));
    const Ptr<FBLoginProxy> proxy = New<FBLoginProxy>();
    proxy->FBGetAPPLinkUrl();
    // The link goes to the profile shared by the log-in proxies, not to a field of this proxy.
    EXPECT_EQ(Login::Proxy::Profile().AppLinkUrl, "https://app.example.org/raft?from=friend");

    std::vector<std::pair<Login::ResultCode, std::string>> answers;
    const auto keep = [&](Login::ResultCode code, const std::string& message, const AuthData&) {
        answers.emplace_back(code, message);
    };
    proxy->GetUserInfoWithThirdChannel(keep, Json());
    sdk.GraphThrows = true;
    proxy->GetUserInfoWithThirdChannel(keep, Json());
    // Two requests must give exactly two answers. The second one raises inside the SDK, and the
    // proxy turns the exception's text into an error answer.
    ASSERT_EQ(answers.size(), 2U);
    EXPECT_EQ(answers[0], std::pair(Login::ResultCode::OK, std::string("success")));
    EXPECT_EQ(answers[1],
              std::pair(Login::ResultCode::Error, std::string("FB call API exception = the graph is down")));
    // The earlier profile stays.
    ASSERT_TRUE(proxy->UserInfo);
    // The name joins the first and last name with a colon, so "Ann" and "Lee" give "Ann:Lee".
    EXPECT_EQ(proxy->UserInfo->UserName, "Ann:Lee");
}

} // namespace
} // namespace ZUB
