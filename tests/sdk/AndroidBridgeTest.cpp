/*
 * Checks the SDK's Java bridge by defining the Java methods it calls as lambdas on Channel, then
 * looking at what comes out on the C++ side. Calls go down through ZubSdk or the hub, and notices
 * come back up through listeners to a callback. Answers that arrive later are collected in locals,
 * so a test must step or settle before it reads them.
 */
#include "engine/java/Java.h"
#include "engine/loop/Lifecycle.h"
#include "engine/tasks/MainThread.h"
#include "sdk/android/ZubSdk.h"
#include "support/sdk/SdkTest.h"

namespace ZUB {
namespace {

using Login::Platform;
using testing::ElementsAre;

using AndroidBridge = test::SdkTest;

TEST_F(AndroidBridge, TheChannelCodeChoosesPlatformAndProvider)
{
    // An empty or unlisted code returns the fallback passed in, here Default. For "internal" the
    // extra JSON decides instead: login_type may be a name or a number (9 gives Email), and
    // without one the result is Unknown, not the fallback.
    const std::tuple<std::string, std::string, Platform, std::string> cases[] = {
        {"", "", Platform::Default, ""},
        {"mi", "", Platform::XiaoMi, "xiaomi"},
        {"other", "", Platform::Default, ""},
        {"internal", R"({"login_type": "GooglePlusV3", "pay_type": "web"})", Platform::GooglePlusV3, "web"},
        {"internal", R"({"login_type": 9})", Platform::Email, ""},
        {"internal", "{}", Platform::Unknown, ""},
        {"internal", "null", Platform::Unknown, ""},
    };
    for (const auto& [code, extra, platform, provider] : cases) {
        Channel.Define("getCcn", [code] { return code; });
        // Both getters return the same text, so one row can carry login_type and pay_type
        // together.
        Channel.Define("getLoginExtraInfo", [extra] { return extra; }).Define("getPayExtraInfo", [extra] {
            return extra;
        });
        EXPECT_EQ(ZubSdk::GetPlatformFromCcn(Platform::Default), platform) << code << extra;
        EXPECT_EQ(ZubSdk::GetProviderFromCcn(), provider) << code << extra;
    }
}

TEST_F(AndroidBridge, TheDesktopRefusesAndAMissingSideDoesNothing)
{
    test::SdkAnswers answers;
    Hub().ExitGame(answers.Callback());
    Step();
    EXPECT_THAT(answers, ElementsAre(testing::FieldsAre(false, "exit game fail, msg=not available", "")));

    Java::Reset();
    StartSdk();
    EXPECT_FALSE(Hub().HasChannelExitDialog());
    EXPECT_FALSE(ZubSdk::Call(ZubSdk::Action::SetLoginExtraInfo, "text"));
    EXPECT_EQ(ZubSdk::GetPlatformFromCcn(), Platform::Unknown);
}

TEST_F(AndroidBridge, NoticesReachTheGameOnTheMainThread)
{
    for (const std::string notice : {"AntiAddiction", "MustUpdate", "RejectPrivacy"}) {
        // For "MustUpdate" this defines setMustUpdateListener, which later calls onMustUpdate. The
        // posted lambda holds its own copy of the listener, as the setter's argument is gone by
        // then.
        Channel.Define("set" + notice + "Listener", [notice](const JavaObject& listener) {
            Java::Post([notice, listener] { listener.Call("on" + notice); });
        });
    }
    std::vector<int> codes;
    Hub().SetCommonCallback([&](Login::ResultCode code, const std::string&) {
        EXPECT_TRUE(MainThread::IsCurrent());
        codes.push_back(static_cast<int>(code));
    });
    SettleRequests();
    EXPECT_THAT(codes, ElementsAre(3, 5, 4));
}

TEST_F(AndroidBridge, TheRoleIsSubmittedAsTexts)
{
    std::string level;
    int submittedType = 0;
    Java::New(ZubSdk::kRoleInfoClass).Define("setRoleLevel", [&](const std::string& text) { level = text; });
    Channel.Define("submitRoleInfo", [&](const JavaObject&, const JavaObject&, int type) { submittedType = type; });
    // The level goes in as the number 25 and must reach setRoleLevel as the text "25", while the
    // type 2 stays an int.
    ZubSdk::SubmitRoleInfo(2, "7", "Ada", 25, 0, "1", "Harbour");
    EXPECT_EQ(level, "25");
    EXPECT_EQ(submittedType, 2);
}

TEST_F(AndroidBridge, PausingTheGameFiresTheForegroundEvents)
{
    std::string heard;
    // Passing this as the owner lets UnregisterListener drop both handlers in one call.
    Hub().RegisterEvent(V3EventType::OnApplicationEnterBackground, [&](const EventArgs&) { heard += "B"; }, this);
    Hub().RegisterEvent(V3EventType::OnApplicationEnterForeground, [&](const EventArgs&) { heard += "F"; }, this);
    Lifecycle::SetPaused(true);
    Lifecycle::SetPaused(false);
    EXPECT_EQ(heard, "BF");
    // The hub outlives the test, and both handlers capture it.
    Hub().UnregisterListener(this);
}

} // namespace
} // namespace ZUB
