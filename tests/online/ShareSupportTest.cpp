/*
 * Runs the share, pay-tag and support code against fakes that take the place of the platform's
 * SDKs. A test calls a facade or a manager, the call ends in the installed fake, and the fake
 * records its arguments or keeps the callback it was given. The test then fires that callback
 * itself, so it decides when a service is ready, when an unread count arrives or when the player
 * returns. Installed SDKs and registered proxies are shared by the whole process, so whatever a
 * test puts in is taken out again at its end.
 */
#include "core/app/ISDKInfoProvider.h"
#include "core/sdkhost/SDKMgr.h"
#include "engine/scene/SceneManager.h"
#include "online/outside/AndroidShareSdk.h"
#include "online/outside/FacebookSdk.h"
#include "online/outside/SupportSdk.h"
#include "online/settings/SDKConfig.h"
#include "online/share/SDKShare.h"
#include "online/support/AIHelpMgr.h"
#include "support/core/LogCapture.h"
#include "support/online/OnlineTest.h"

#include <algorithm>

namespace QEL {
namespace {

using Code = SDKShare::ResultCode;
using Platform = SDKShare::Platform;

// Stands in for the phone's share service. One app counts as installed from the start, so a share
// goes through unless a test empties the set first.
struct FakeAndroid : AndroidShareSdk
{
    bool IsInstalled(const std::string& packageName) override { return Installed.contains(packageName); }
    void SendText(const std::string& packageName, const std::string& subject, const std::string& text) override
    {
        // Joins the three arguments with bars, so that one string comparison checks the app, the
        // subject and the text together.
        Sent.push_back(packageName + "|" + subject + "|" + text);
    }

    std::set<std::string> Installed{"com.whatsapp"};
    std::vector<std::string> Sent;
};

/// Starts when asked, and calls back when the test says.
struct FakeFacebook : FacebookSdk
{
    bool IsInitialized() const override { return Ready; }
    // Keeps the callback without calling it, which lets a test look at the time between the
    // request to start and the SDK's answer.
    void Init(Action<> onInitialized) override { Started = std::move(onInitialized); }
    std::string AppId() const override { return "app-1234"; }
    std::string GraphApiVersion() const override { return "v17.0"; }
    void ActivateApp() override {}
    void LogAppEvent(const std::string&, std::optional<float>, const Parameters&) override {}
    void LogPurchase(float, const std::string&, const Parameters&) override {}
    void ShareLink(const std::string&, const std::string&, const std::string&) override {}

    bool Ready = false;
    Action<> Started;
};

struct FakeSupport : SupportSdk
{
    std::string Version() const override { return "5.0"; }
    void EnableLogging(bool) override {}
    // Storing the callback leaves the service not ready until the test calls Ready().
    void SetOnInitialized(Action<> callback) override { Ready = std::move(callback); }
    // Keeps the key and the language, which the test checks, and drops the two unnamed strings.
    void Init(const std::string& appKey, const std::string&, const std::string&, const std::string& language) override
    {
        Key = appKey;
        Language = language;
    }
    void UpdateUserInfo(const UserConfig& config) override { Users.push_back(config); }
    // No polling happens here: a test calls Unread(5) to act as a poll that found five messages.
    void StartUnreadMessagePolling(Action<int> onCount) override { Unread = std::move(onCount); }
    void ShowAllFAQSections(bool showHuman) override { HumanShown.push_back(showHuman); }
    void ShowConversation() override { ++Conversations; }
    bool IsShowing() const override { return Showing; }

    Action<> Ready;
    Action<int> Unread;
    std::string Key;
    std::string Language;
    std::vector<UserConfig> Users;
    std::vector<bool> HumanShown;
    int Conversations = 0;
    bool Showing = false;
};

// The values return in the support test's checks: 42 and 3 as the texts "42" and "3", level 7 as a
// number in the custom data, and the pay total 150 as the tier "Q7 100~300".
struct Player : ISDKInfoProvider
{
    int64_t GetPlayerID() override { return 42; }
    float GetPlayerPayTotal() override { return 150; }
    int GetLastLoginServerID() override { return 3; }
    bool GetGamePlayStatus() override { return true; }
    std::string GetPlayerName() override { return "Ann"; }
    bool IsInnerCharge() override { return false; }
    int GetMainBuildingLevel() override { return 7; }
};

class ShareTest : public test::OnlineTest
{
protected:
    // The Android member is already built when this body runs, so the installed pointer is never
    // null. The service goes in before the proxy is bootstrapped.
    ShareTest()
    {
        AndroidShareSdk::Install(Android);
        WhatsAppShare::BootstrapInit();
    }

    void TearDown() override
    {
        AndroidShareSdk::Install(nullptr);
        OnlineTest::TearDown();
    }

    // The callback holds a pointer to the fixture, so it must not be called after the test has
    // ended. Answers keep the order in which they arrive.
    SDKShare::ShareCallBack Record()
    {
        return [this](Code code, const std::string& msg) { Answers.emplace_back(code, msg); };
    }

    void Share()
    {
        SDKShare::ShareLinkUrl(Platform::WhatsApp, "Title", "Come", "https://q7.example/x", false, Record());
    }

    std::shared_ptr<FakeAndroid> Android = std::make_shared<FakeAndroid>();
    std::vector<std::pair<Code, std::string>> Answers;
};

// A return after 4 seconds is answered with OK and one after 11 seconds is not answered, so the
// time limit lies somewhere between the two.
TEST_F(ShareTest, ALinkShareSucceedsWhenThePlayerComesBackInTime)
{
    Share();
    // Asked for while the first share is still pending, this one is not sent, so a single text is
    // counted below.
    Share();
    ASSERT_EQ(Android->Sent.size(), 1U);
    EXPECT_EQ(Android->Sent[0], "com.whatsapp|Title|Come\n\nhttps://q7.example/x");

    RunFor(4);
    // Losing the focus means that the other app has come to the front. The answer has to wait for
    // the focus to return.
    Share::Proxy::SDKAppFocusChange(false);
    EXPECT_TRUE(Answers.empty());
    Share::Proxy::SDKAppFocusChange(true);
    ASSERT_EQ(Answers.size(), 1U);
    EXPECT_EQ(Answers[0].first, Code::OK);

    // The first share has been answered, so a new one is sent. Its late return leaves the answers
    // at the one from before.
    Share();
    EXPECT_EQ(Android->Sent.size(), 2U);
    RunFor(11);
    Share::Proxy::SDKAppFocusChange(true);
    EXPECT_EQ(Answers.size(), 1U);
}

TEST_F(ShareTest, WithoutTheAppTheShareReportsItAndAPlatformWithoutProxyIsSilent)
{
    Android->Installed.clear();
    test::ExpectError("WhatsApp应用程序没有安装！");
    Share();
    ASSERT_EQ(Answers.size(), 1U);
    EXPECT_EQ(Answers[0], std::pair(Code::AppNotInstall, std::string("WhatsApp app not install")));
    // A refused share must not stay pending, or it would block the next one as a running share
    // does.
    EXPECT_FALSE(Share::Proxy::P(Platform::WhatsApp)->IsSharing());

    // Neither of these two calls reaches the callback: the one answer counted below is that of the
    // refused link share.
    SDKShare::ShareLinkUrl(Platform::WeiXin, "t", "d", "u", false, Record());
    SDKShare::ShareImage(Platform::WhatsApp, "a.png", false, Record());
    EXPECT_EQ(Answers.size(), 1U);
}

// A desktop has no phone's share service: the proxy is there all the same, answers its start-up at once and reports
// the app as missing.
TEST_F(ShareTest, WithoutThePhonesShareServiceTheStartUpIsAnsweredAndAShareFindsNoApp)
{
    // The fixture's constructor has already bootstrapped with the fake in place, so the proxies
    // are dropped and made again with no service installed.
    Share::Proxy::Reset();
    AndroidShareSdk::Install(nullptr);
    WhatsAppShare::BootstrapInit();
    SDKShare::Init(Platform::WhatsApp, Record());
    ASSERT_EQ(Answers.size(), 1U);
    EXPECT_EQ(Answers[0], std::pair(Code::OK, std::string()));
    test::ExpectError("WhatsApp应用程序没有安装！");
    Share();
    ASSERT_EQ(Answers.size(), 2U);
    EXPECT_EQ(Answers[1].first, Code::AppNotInstall);
}

TEST_F(ShareTest, TheSocialNetworksStartLogsItsAppIdAndGraphVersionBeforeItAnswers)
{
    const auto facebook = std::make_shared<FakeFacebook>();
    FacebookSdk::Install(facebook);
    FacebookShare::BootstrapInit();
    const test::LogCapture log;
    std::vector<std::string> loggedBeforeTheAnswer;
    SDKShare::Init(Platform::Facebook, [&](Code code, const std::string& text) {
        Answers.emplace_back(code, text);
        // The lines are copied at the moment of the answer, so a line logged afterwards cannot
        // satisfy the checks below.
        loggedBeforeTheAnswer = log.Lines("");
    });
    EXPECT_TRUE(Answers.empty()) << "not before the SDK has started";
    // Set before the callback runs, so that code called from it finds IsInitialized() true.
    facebook->Ready = true;
    facebook->Started();
    // Taken out before the first ASSERT, because a failed ASSERT leaves the test at once and the
    // fake would stay installed.
    FacebookSdk::Install(nullptr);
    ASSERT_EQ(Answers.size(), 1U);
    EXPECT_EQ(Answers[0], std::pair(Code::OK, std::string()));
    // Gives the index of the first line that holds the text, or the number of lines when none
    // does. If the completion line is at 3, the app id has to be at 4 and the graph version at 5.
    const auto at = [&](std::string_view text) {
        return std::ranges::find_if(loggedBeforeTheAnswer,
                                    [&](const std::string& line) { return line.find(text) != std::string::npos; }) -
               loggedBeforeTheAnswer.begin();
    };
    const auto count = static_cast<std::ptrdiff_t>(loggedBeforeTheAnswer.size());
    ASSERT_LT(at("FB Init complete"), count);
    EXPECT_EQ(at("app-1234"), at("FB Init complete") + 1);
    EXPECT_EQ(at("v17.0"), at("FB Init complete") + 2);
}

TEST(PayTagsTest, ThePayTotalGivesItsTier)
{
    // Zero and less give the single tag "unpaid"; the positive totals give "paid" and a tier.
    // 10000 and 30000 stand exactly on a tier's lower bound and already belong to it.
    const std::vector<std::pair<float, std::vector<std::string>>> cases{{0, {"unpaid"}},
                                                                        {-1, {"unpaid"}},
                                                                        {99.5f, {"paid", "Q7 100-"}},
                                                                        {299, {"paid", "Q7 100~300"}},
                                                                        {10000, {"paid", "Q7 10k+"}},
                                                                        {30000, {"paid", "Q7 30k+"}}};
    for (const auto& [total, tags] : cases) {
        EXPECT_EQ(AIHelpMgr::GenPayInfo(total), tags) << total;
    }
}

class SupportTest : public test::OnlineTest
{
protected:
    SupportTest() { SupportSdk::Install(Support); }
    void TearDown() override
    {
        SupportSdk::Install(nullptr);
        OnlineTest::TearDown();
    }

    std::shared_ptr<FakeSupport> Support = std::make_shared<FakeSupport>();
    Player ThePlayer;
};

TEST_F(SupportTest, ThePlayerIsToldOnlyOnceTheServiceIsReady)
{
    StartSdk();
    AIHelpMgr& help = AIHelpMgr::Instance();
    help.Init(ThePlayer);
    EXPECT_EQ(Support->Key, SDKConfig::AIHelperConfig::Appkey());
    EXPECT_EQ(Support->Language, "en");

    // Before the service is ready the details are gathered, with both pay tags in FaqInfo(), but
    // nothing is sent.
    help.InitUserInfo();
    EXPECT_TRUE(Support->Users.empty());
    EXPECT_EQ(help.FaqInfo().Get("usertags").Items().size(), 2U);

    Support->Ready();
    help.InitUserInfo();
    ASSERT_EQ(Support->Users.size(), 1U);
    EXPECT_EQ(Support->Users[0].UserId, "42");
    EXPECT_EQ(Support->Users[0].ServerId, "3");
    // The custom data travels as JSON text. Tag 0 is "paid", so the tier stands at index 1.
    const Json custom = Json::Parse(Support->Users[0].CustomData);
    EXPECT_EQ(custom.Get("usertags").At(1).AsString(), "Q7 100~300");
    EXPECT_EQ(custom.Get("stronghold level").AsInt(), 7);

    int relayed = 0;
    help.OnAIHelpMsgArrived.Add([&](int count) { relayed = count; });
    // One poll result has to do two things: set the stored count and reach those who listen.
    Support->Unread(5);
    EXPECT_EQ(help.UnreadMsgCount, 5);
    EXPECT_EQ(relayed, 5);

    help.ShowFaqs(0);
    help.ShowFaqs(1);
    EXPECT_EQ(Support->HumanShown, (std::vector<bool>{false, true}));

    help.ShowConversation();
    EXPECT_EQ(Support->Conversations, 1);
    // The answer follows the SDK's own IsShowing(), not the request just made, so it stays false
    // until the fake says that it is showing.
    EXPECT_FALSE(help.ISInAIhelp());
    Support->Showing = true;
    EXPECT_TRUE(help.ISInAIhelp());
}

TEST_F(SupportTest, TheServiceIsAComponentOnItsOwnNodeThatOutlastsSceneLoadsOrHangsUnderTheSdksRoot)
{
    AIHelpMgr& early = AIHelpMgr::Instance();
    // A Ref tests false once its node is destroyed, which is how the check after the unload can
    // tell that the node survived.
    const Ref<Node> alone = early.GetNode();
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->Name, "AIHelpRoot");
    EXPECT_FALSE(alone->Parent());
    SceneManager::Unload(SceneManager::ActiveScene());
    EXPECT_TRUE(alone) << "a scene load does not end it";
    EXPECT_EQ(&AIHelpMgr::Instance(), &early);

    // With the old node gone, the next Instance() makes a new one, this time with the SDK started
    // and so under its root.
    DestroyImmediate(alone);
    StartSdk();
    AIHelpMgr& help = AIHelpMgr::Instance();
    ASSERT_TRUE(help.GetNode());
    EXPECT_EQ(help.GetNode()->Name, "AIHelpRoot");
    EXPECT_EQ(help.GetNode()->Parent(), SDKMgr::Root());
    EXPECT_EQ(&AIHelpMgr::Instance(), &help);
}

/// The second support service's proxy, which records what reaches it.
class RecordingHelper final : public Helper::Proxy
{
public:
    // Registers for the same mode that the test passes to the facade; calls for that mode find
    // this proxy.
    RecordingHelper() : Proxy(SDKHelper::Mode::Helpshift) {}

    void Init(const std::string& appkey, const std::string&, const std::string&, const Json& configData, bool) override
    {
        Calls.push_back("Init " + appkey + " " + configData.Dump());
    }
    void Login(const std::string& userID, const std::string&, const std::string&) override
    {
        Calls.push_back("Login " + userID);
    }
    void Logout() override { Calls.push_back("Logout"); }
    void ShowFAQSection(const std::string& id, const Json& configData) override
    {
        Calls.push_back("ShowFAQSection " + id + " " + configData.Dump());
    }
    void ShowSingleFAQ(const std::string& id, const Json&) override { Calls.push_back("ShowSingleFAQ " + id); }
    void ShowFAQs(const Json& configData) override { Calls.push_back("ShowFAQs " + configData.Dump()); }
    void SetSDKLanguage(const std::string& locale) override { Calls.push_back("SetSDKLanguage " + locale); }
    void ShowConversation(const Json&) override { Calls.push_back("ShowConversation"); }

    std::vector<std::string> Calls;
};

TEST_F(SupportTest, TheSecondServicesFacadeLogsEachCallAndPassesItToItsProxyWhenThereIsOne)
{
    using Mode = SDKHelper::Mode;
    // Run twice: first with no proxy, where the log lines are all there is to see, then with the
    // recording one. The log is counted between the two runs, hence one line of each.
    const auto callEach = [] {
        SDKHelper::Init(Mode::Helpshift, "key", "example.org", "app", R"({"a":1})", false);
        SDKHelper::Login(Mode::Helpshift, "42", "Ann", "ann@example.org");
        SDKHelper::ShowFAQSection(Mode::Helpshift, "s1", "");
        SDKHelper::ShowSingleFAQ(Mode::Helpshift, "q1", "");
        SDKHelper::ShowFAQs(Mode::Helpshift, R"({"b":2})");
        SDKHelper::SetSDKLanguage(Mode::Helpshift, "en");
        SDKHelper::ShowConversation(Mode::Helpshift, "");
        SDKHelper::Logout(Mode::Helpshift);
    };
    callEach();
    EXPECT_EQ(Log.Count("SDKHelper Init with mode: Helpshift debugMode: False"), 1);
    EXPECT_EQ(Log.Count("SDKHelper Login with mode: Helpshift userID: 42 userName: Ann"), 1);
    EXPECT_EQ(Log.Count("ShowFAQs mode: Helpshift"), 1);
    EXPECT_EQ(Log.Count("SDKHelper Logout with mode: Helpshift"), 1);

    // The test holds its own pointer, so the recorded calls can still be read after Reset() has
    // dropped the registration.
    const Ptr<RecordingHelper> proxy = New<RecordingHelper>();
    Helper::Proxy::Register(proxy);
    callEach();
    test::ExpectError("StrToDict Exception");
    // Text that is not JSON logs an error, yet the call still goes through, with null as its data:
    // the last entry below.
    SDKHelper::ShowFAQSection(Mode::Helpshift, "s2", "{not json");
    Helper::Proxy::Reset();
    EXPECT_EQ(proxy->Calls, (std::vector<std::string>{"Init key {\"a\":1}", "Login 42", "ShowFAQSection s1 null",
                                                      "ShowSingleFAQ q1", "ShowFAQs {\"b\":2}", "SetSDKLanguage en",
                                                      "ShowConversation", "Logout", "ShowFAQSection s2 null"}));
}

} // namespace
} // namespace QEL
