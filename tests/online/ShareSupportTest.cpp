#include "core/app/ISDKInfoProvider.h"
#include "online/outside/AndroidShareSdk.h"
#include "online/outside/SupportSdk.h"
#include "online/settings/SDKConfig.h"
#include "online/share/SDKShare.h"
#include "online/support/AIHelpMgr.h"
#include "support/online/OnlineTest.h"

namespace QEL {
namespace {

using Code = SDKShare::ResultCode;
using Platform = SDKShare::Platform;

struct FakeAndroid : AndroidShareSdk
{
    bool IsInstalled(const std::string& packageName) override { return Installed.contains(packageName); }
    void SendText(const std::string& packageName, const std::string& subject, const std::string& text) override
    {
        Sent.push_back(packageName + "|" + subject + "|" + text);
    }

    std::set<std::string> Installed{"com.whatsapp"};
    std::vector<std::string> Sent;
};

struct FakeSupport : SupportSdk
{
    std::string Version() const override { return "5.0"; }
    void EnableLogging(bool) override {}
    void SetOnInitialized(Action<> callback) override { Ready = std::move(callback); }
    void Init(const std::string& appKey, const std::string&, const std::string&, const std::string& language) override
    {
        Key = appKey;
        Language = language;
    }
    void UpdateUserInfo(const UserConfig& config) override { Users.push_back(config); }
    void StartUnreadMessagePolling(Action<int> onCount) override { Unread = std::move(onCount); }
    void ShowAllFAQSections(bool showHuman) override { HumanShown.push_back(showHuman); }
    void ShowConversation() override {}
    bool IsShowing() const override { return false; }

    Action<> Ready;
    Action<int> Unread;
    std::string Key;
    std::string Language;
    std::vector<UserConfig> Users;
    std::vector<bool> HumanShown;
};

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

TEST_F(ShareTest, ALinkShareSucceedsWhenThePlayerComesBackInTime)
{
    Share();
    Share();
    ASSERT_EQ(Android->Sent.size(), 1U);
    EXPECT_EQ(Android->Sent[0], "com.whatsapp|Title|Come\n\nhttps://q7.example/x");

    RunFor(4);
    Share::Proxy::SDKAppFocusChange(false);
    EXPECT_TRUE(Answers.empty());
    Share::Proxy::SDKAppFocusChange(true);
    ASSERT_EQ(Answers.size(), 1U);
    EXPECT_EQ(Answers[0].first, Code::OK);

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
    EXPECT_FALSE(Share::Proxy::P(Platform::WhatsApp)->IsSharing());

    SDKShare::ShareLinkUrl(Platform::WeiXin, "t", "d", "u", false, Record());
    SDKShare::ShareImage(Platform::WhatsApp, "a.png", false, Record());
    EXPECT_EQ(Answers.size(), 1U);
}

TEST(PayTagsTest, ThePayTotalGivesItsTier)
{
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

    help.InitUserInfo();
    EXPECT_TRUE(Support->Users.empty());
    EXPECT_EQ(help.FaqInfo().Get("usertags").Items().size(), 2U);

    Support->Ready();
    help.InitUserInfo();
    ASSERT_EQ(Support->Users.size(), 1U);
    EXPECT_EQ(Support->Users[0].UserId, "42");
    EXPECT_EQ(Support->Users[0].ServerId, "3");
    const Json custom = Json::Parse(Support->Users[0].CustomData);
    EXPECT_EQ(custom.Get("usertags").At(1).AsString(), "Q7 100~300");
    EXPECT_EQ(custom.Get("stronghold level").AsInt(), 7);

    int relayed = 0;
    help.OnAIHelpMsgArrived.Add([&](int count) { relayed = count; });
    Support->Unread(5);
    EXPECT_EQ(help.UnreadMsgCount, 5);
    EXPECT_EQ(relayed, 5);

    help.ShowFaqs(0);
    help.ShowFaqs(1);
    EXPECT_EQ(Support->HumanShown, (std::vector<bool>{false, true}));
}

} // namespace
} // namespace QEL
