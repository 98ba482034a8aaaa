#include "support/sdk/SdkTest.h"

#include "engine/http/Http.h"
#include "engine/java/Java.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Product.h"
#include "sandbox/ClientSettingsFor.h"
#include "sdk/android/DesktopAndroid.h"
#include "sdk/android/ForegroundChangeTool.h"
#include "sdk/auth/SDKAuthImplement.h"
#include "sdk/chat/ConnectionMgr.h"
#include "sdk/chat/xmpp/XmppClient.h"
#include "sdk/device/DeviceServices.h"
#include "sdk/device/GameFileUtilAndroid.h"
#include "sdk/login/Proxy.h"
#include "sdk/proxies/LoginProxies.h"
#include "sdk/users/SdkUserTable.h"
#include "sdk/util/GlobalUtil.h"
#include "support/base/KeptState.h"

#include <stdexcept>

namespace test {

using namespace ZUB;

namespace {

// Whether the user table has made sure of its file is kept for the process, but the file lies in each test's own
// profile: every test, with this fixture or without it, begins as a new start does, and ends leaving one.
[[maybe_unused]] const bool kUserTableAnew = KeepForEachTest([] {
    SdkUserTable::Reset();
    return [] { SdkUserTable::Reset(); };
});
// The device id of the requests and the device's network, which tests set in place of the platform's.
[[maybe_unused]] const bool kUdidKept =
    KeepForEachTest([] { return [before = Http2::UdidSource] { Http2::UdidSource = before; }; });
// The process-wide values of the SDK that tests set: the character's token, the chat's name lookup, the storage's
// permission.
[[maybe_unused]] const bool kSdkValuesKept =
    KeepValueForEachTest(GlobalUtil::sCharacterJwtToken) && KeepValueForEachTest(GlobalUtil::sDeviceInfo) &&
    KeepValueForEachTest(GlobalUtil::sApiInvokedTimeCache) && KeepValueForEachTest(Xmpp::XmppClient::LookupHook) &&
    KeepValueForEachTest(GameFileUtilAndroid::mCanWriteStorage);
[[maybe_unused]] const bool kReachabilityKept = KeepForEachTest([] {
    return [before = Chat::ConnectionMgr::ReadReachability] { Chat::ConnectionMgr::ReadReachability = before; };
});
// The phone's services, which tests install in place of the platform's, and whether the SDK asks them.
[[maybe_unused]] const bool kDeviceServicesKept = KeepForEachTest([] {
    return [check = GlobalUtil::sGooglePlayServiceCheck] {
        DeviceServices::Install(nullptr);
        GlobalUtil::sGooglePlayServiceCheck = check;
    };
});

} // namespace

Http2::RequestCallBack SdkAnswers::Callback()
{
    return [this](bool success, const std::string& message, const std::string& content) {
        push_back({success, message, content});
    };
}

SdkTest::SdkTest() : Channel(DesktopAndroid::Install())
{
    QEL::ClientSettings::Apply(sandbox::ClientSettingsFor(Box));
    ForegroundChangeTool::BootstrapInit();
    LogUtil::SetInternalLogEnable(true);
}

SDKAppInfo SdkTest::AppInfo()
{
    const QEL::EnvironmentSettings& settings = QEL::ClientSettings::Current().Gold;
    return {.GameId = "q7",
            .GameVersion = Product::Current().Version,
            .ClientKey = settings.ClientKey,
            .NameAddress = settings.NameService};
}

void SdkTest::StartSdk()
{
    Hub().Init(AppInfo(), nullptr);
    SettleRequests();
    if (!Hub().isInit) {
        throw std::runtime_error("the SDK has not started");
    }
}

void SdkTest::StopSdk()
{
    Java::Flush();
    Hub().Shutdown();
    Preferences::Save();
    Preferences::Reload();
}

void SdkTest::RestartSdk()
{
    StopSdk();
    StartSdk();
}

void SdkTest::SettleRequests()
{
    // An answer may go on through the Android side and the main-thread queues, a hop each round, and come back as the
    // next request: settled is a few rounds in a row that leave no request pending.
    constexpr int kQuietRounds = 4;
    for (int quiet = 0; quiet < kQuietRounds;) {
        PumpUntil([] { return Http::PendingCount() == 0; });
        Java::Flush();
        Step(0);
        quiet = Http::PendingCount() > 0 ? 0 : quiet + 1;
    }
}

std::vector<std::string> SdkTest::Requests() const
{
    std::vector<std::string> lines;
    for (const sandbox::Request& request : Box.Http().Journal()) {
        lines.push_back(request.Method + " " + request.Path);
    }
    return lines;
}

void SdkTest::TearDown()
{
    StopSdk();
    Java::Reset();
    // As at a start, also for the tests that do without this fixture.
    LogUtil::SetInternalLogEnable(false);
    SdkUserTable::Reset();
    Login::Proxy::Reset();
    SDKAuthImplement::Reset();
    LoginProxies::BootstrapInit();
    CoreTest::TearDown();
}

} // namespace test
