/*
 * Starts the game-services SDK, the analytics and the statistics, and then keeps the log upload's
 * credentials fresh. InitBasicSDK must come first: it waits for the device id, starts the first
 * configuration fetch and creates the statistics that InitExtraSDK builds on. After that OnUpdate
 * compares server time with m_SDKTokenUpdateTimer and calls GetClientConfig again when it has
 * passed. The progress flags are static, so the SDK's callbacks set them without holding the
 * handler. The Trace methods translate game events into the names and parameters that each
 * analytics service expects.
 */
#include "online/handler/SDKHandler.h"

#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/time/Stopwatch.h"
#include "core/log/D.h"
#include "core/log/LogManager.h"
#include "core/sdkhost/SDKEventManager.h"
#include "core/sdkhost/SDKMgr.h"
#include "core/settings/ClientSettings.h"
#include "engine/platform/Preferences.h"
#include "engine/tasks/Wait.h"
#include "net/time/GameTime.h"
#include "online/analytics/SDKAnalytics.h"
#include "online/analytics/SDKStatistics.h"
#include "online/outside/AttributionSdk.h"
#include "online/pay/LPay.h"
#include "online/platform/AppInfos.h"
#include "online/platform/PlatformInfo.h"
#include "online/remotelog/RemoteLog.h"
#include "online/settings/SDKConfig.h"
#include "online/share/SDKShare.h"
#include "online/support/AIHelpMgr.h"
#include "sdk/device/Foundation.h"
#include "sdk/device/GameFileUtilAndroid.h"
#include "sdk/device/VXOpenUDID.h"
#include "sdk/gateway/ClientConfig.h"
#include "sdk/hub/V3SDKManager.h"

namespace QEL {
namespace {

using Mode = SDKAnalytics::Mode;
using Parameter = SDKAnalyticsParameter;

// The push token is handed over only once Adjust reports a good start and the attribution plug-in
// is present; otherwise it is left out silently.
void AdjustInitCallback(SDKAnalytics::ResultCode code, const std::string& /*msg*/, const void* /*data*/)
{
    if (code == SDKAnalytics::ResultCode::OK && AttributionSdk::Installed()) {
        AttributionSdk::Installed()->SetDeviceToken(SDKConfig::AdjustConfig::PushDeviceToken());
    }
}

} // namespace

Task<> SDKHandler::InitBasicSDK()
{
    // The static flags would keep the values of an earlier run and let the waits below pass at
    // once. A timer of 0 keeps OnUpdate from fetching until GetClientConfig has set a due time.
    m_UdidInitState = UdidInitState::None;
    m_InitBasicSDKCompleted = false;
    m_SDKTokenUpdateTimer = 0;

    if (!ZUB::Foundation::IsPlayServicesAvailable()) {
        ZUB::GameFileUtilAndroid::RequestExternal();
    }

    // A device id that the preferences lost is found again from the account of its last anonymous log-in.
    ZUB::VXOpenUDID::SetAccountSuffix(
        [] { return PlatformInfo::GetUniversalUDID() + std::string(PlatformInfo::UdidTail); });
    const ZUB::SDKAppInfo info{.GameId = std::string(AppInfos::GameID),
                               .GameVersion = AppInfos::Version(),
                               .ClientKey = AppInfos::ClientKey(),
                               .Env = GetEnv(AppInfos::Env()),
                               .NameAddress = AppInfos::NameServiceHost()};
    ZUB::V3SDKManager& hub = ZUB::V3SDKManager::Instance();
    hub.SetInternalLogEnable(AppInfos::DebugZUB());

    // The SDK's start-up times are reported in ticks of 100 ns.
    Stopwatch watch = Stopwatch::StartNew();
    // The two callbacks report separately: the first that the hub's start has ended, the second
    // how the device id fared. Both record an end even on failure, so m_InitBasicSDKCompleted does
    // not mean success, and no wait hangs on a failed start that is reported.
    hub.Init(
        info,
        [](bool success, const std::string& message, const std::string& /*data*/) {
            m_InitBasicSDKCompleted = true;
            D::I().Log("V3SDKManager Init : {0}, msg: {1}", success, message);
        },
        [](bool foundationSuccess) {
            m_UdidInitState = foundationSuccess ? UdidInitState::Success : UdidInitState::Failed;
            D::I().Log("V3SDKManager Foundation Init : {0}", EnumName(m_UdidInitState));
        });
    // Covers the call to Init itself, not the time until its callbacks come. The restarted watch
    // then measures the wait for the device id.
    const int64_t hubTime = watch.Elapsed().Ticks();

    watch.Restart();
    // Failed ends the wait as well as Success, so the boot goes on without a device id.
    co_await WaitUntil([] { return m_UdidInitState != UdidInitState::None; });

    // Not awaited: the fetch waits for the hub's start to end, and the boot should not be held up
    // by that.
    GetClientConfig();

    const int64_t udidTime = watch.Elapsed().Ticks();
    SDKMgr::Init();
    SDKEventManager::Initialize();

    SDKAnalytics::Init(Mode::Adjust, &AdjustInitCallback, SDKConfig::AdjustConfig::AppToken(), "", "",
                       AppInfos::DebugAnalytics, SDKConfig::AdjustConfig::ExtraArgs());
    SDKAnalytics::Init(Mode::Facebook, nullptr, "", "", "", AppInfos::DebugAnalytics);
    SDKAnalytics::Init(Mode::Firebase, nullptr, "", "", "", AppInfos::DebugAnalytics);

    mStatistics = New<SDKStatistics>();
    mStatistics->Init();
    mStatistics->StartLogSession();

    RemoteLog::InitBasicSDKTime("v3sdk", hubTime);
    RemoteLog::InitBasicSDKTime("udid", udidTime);
    // A phone's port starts the platform's frame-timing tuner here; the desktop has none.
}

void SDKHandler::InitExtraSDK(ISDKInfoProvider& provider)
{
    D::I().Log("SDK.Init Start ....");
    // Needs the object that InitBasicSDK creates after its wait for the device id; before that
    // mStatistics is null.
    mStatistics->AttachBasicDataPipeline(&provider);
    // The empty user id means that only open_udid is registered at this point.
    AddSessionCallbackParameter(PlatformInfo::I().GetUDID(), "");
    DevicePushToken = Preferences::GetString("DevicePushToken");
    LPay::I().Init(provider);
    AIHelpMgr::Instance().Init(provider);

    D::I().Log("SDKShare init start......");
    // Each callback copies its platform and name, because it may run after the loop has moved on.
    // A platform that fails is logged and does not keep the other from starting.
    for (const auto& [platform, name] : {std::pair{SDKShare::Platform::Facebook, "FacebookShare"},
                                         std::pair{SDKShare::Platform::WhatsApp, "WhatsAppShare"}}) {
        SDKShare::Init(
            platform,
            [platform, name](SDKShare::ResultCode code, const std::string& msg) {
                RemoteLog::ExtraSDK(Format("{0}:{1}", "SDKShare", EnumName(platform)), EnumName(code), msg);
                if (code == SDKShare::ResultCode::Error) {
                    D::Error("{0} init failed! msg=[{1}]", name, msg);
                } else if (platform == SDKShare::Platform::Facebook) {
                    D::I().Log("FacebookShare init success!");
                } else {
                    D::I().Log("WhatsAppShare inti success!");
                }
            },
            "", "", true);
    }
    D::I().Log("SDKShare init end......");
}

void SDKHandler::OnUpdate()
{
    SDKStatistics::Update();
    const int64_t now = GameTime::I().Time();
    // 0 means that no fetch is due. The timer is cleared before the fetch, so the following frames
    // don't start further ones while GetClientConfig is still waiting; it sets the next due time
    // itself.
    if (m_SDKTokenUpdateTimer >= 1 && now > m_SDKTokenUpdateTimer) {
        D::I().Log("Update Client S3 Token， now: {0}, Timer : {1}", now, m_SDKTokenUpdateTimer);
        m_SDKTokenUpdateTimer = 0;
        GetClientConfig();
    }
}

Task<> SDKHandler::GetClientConfig()
{
    co_await WaitUntil([] { return m_InitBasicSDKCompleted; });
    const std::string udid = ZUB::Foundation::GetUDID();
    // Set before the answer is known, so a failed request is tried again only after the full
    // interval. At a server time of 10,000,000 ms the timer becomes 11,500,000, and the first
    // frame later than that fetches again, 25 minutes on.
    m_SDKTokenUpdateTimer = GameTime::I().Time() + SDKTokenUpdateTimeMs;
    ZUB::V3SDKManager::Instance().GetClientConfig(
        udid, [udid](bool success, const std::string& message, const ZUB::ClientConfig* config) {
            D::I().Log("udid: {0}, success : {1}, message: {2}, config: {3}", udid, success, message,
                       config ? config->Config : "");
            // A failed fetch leaves the log context as it was, with the credentials of the last
            // good answer.
            if (!success || !config) {
                return;
            }
            LogManager::SetContext("s3.AccessKey", config->S3AK);
            LogManager::SetContext("s3.SecretKey", config->S3SK);
            LogManager::SetContext("s3.SessionToken", config->S3SessionToken);
            LogManager::SetContext("s3.BucketName", SDKConfig::ClientLogBucket());
            const OutsideServiceSettings& services = ClientSettings::Current().Services;
            // Endpoint and region go together and are set only when the settings name an endpoint;
            // otherwise the context keeps what it has.
            if (!services.LogStorageEndpoint.empty()) {
                LogManager::SetContext("s3.Endpoint", services.LogStorageEndpoint);
                LogManager::SetContext("s3.Region", services.LogStorageRegion);
            }
            // The context names uploads and prefixes lines; the whole id would log the device in.
            LogManager::SetContext("UDID", base::MaskedId(udid));
            // Comes after all the values, so that the change is announced once for the whole set
            // and not for a half-filled one.
            LogManager::SetContextChanged();
        });
}

int64_t SDKHandler::GetAccountID()
{
    const std::string& text = ZUB::V3SDKManager::Instance().AccountId();
    if (const std::optional<int64_t> id = TryParse<int64_t>(text)) {
        return *id;
    }
    D::Error("Illegal account id: {0}", text);
    return 0;
}

// An empty user id is skipped rather than sent as an empty parameter, so this can be called before
// the player is known and again with the id afterwards.
void SDKHandler::AddSessionCallbackParameter(const std::string& open_udid, const std::string& user_id)
{
    SDKAnalytics::AddSessionCallbackParameter(Mode::Adjust, "open_udid", open_udid);
    if (!user_id.empty()) {
        SDKAnalytics::AddSessionCallbackParameter(Mode::Adjust, "user_id", user_id);
    }
}

void SDKHandler::TraceLogin()
{
    SDKAnalytics::TraceEvent(Mode::Adjust, SDKConfig::AdjustConfig::TraceEvent::Login());
}

void SDKHandler::TraceDNU()
{
    SDKAnalytics::TraceEvent(Mode::Adjust, SDKConfig::AdjustConfig::TraceEvent::DNU);
}

// Sends the same value to three services, each under its own event name; Facebook also takes it
// under a different parameter name.
void SDKHandler::TraceRetainPrediction(double value)
{
    SDKAnalytics::TraceEventD(Mode::Facebook, "fb_mobile_achievement_unlocked", "fb_description", value);
    SDKAnalytics::TraceEventD(Mode::Firebase, SDKConfig::FirebaseConfig::EventName::ReainPrediction, "prediction",
                              value);
    SDKAnalytics::TraceEventD(Mode::Adjust, SDKConfig::AdjustConfig::TraceEvent::RetainPrediction, "prediction", value);
}

// Firebase hears of every purchase, Facebook and Adjust only of those by users who are not old.
// For a new user's purchase at 5.0, Firebase gets it as "value", Facebook as "__sum" and Adjust as
// "__revenue"; for an old user the method ends after the first.
void SDKHandler::TracePurchase(const IPurchaseInfo& info)
{
    D::I().Log("productId={0}, price={1}, isOldUser={2}", info.ProductId(), info.Price(), info.IsOldUser());
    const double price = info.Price();
    const SDKAnalytics::Parameters purchase{
        Parameter::Text("affiliation", "gplay"),
        Parameter::Text("currency", info.Currency()),
        Parameter::Int("transaction_id", 0),
        Parameter::Double("value", price),
    };
    SDKAnalytics::TraceEventList(Mode::Firebase, "purchase", &purchase);
    if (info.IsOldUser()) {
        return;
    }
    const SDKAnalytics::Parameters facebook{
        Parameter::Int("__purchase", 0),
        Parameter::Double("__sum", price),
        Parameter::Int("fb_num_items", info.ItemCount()),
        Parameter::Text("fb_content_type", info.ProductType()),
        Parameter::Text("fb_content_id", info.ProductId()),
        Parameter::Text("fb_currency", info.Currency()),
    };
    SDKAnalytics::TraceEventList(Mode::Facebook, "fb_mobile_purchase", &facebook);
    const SDKAnalytics::Parameters revenue{Parameter::Double("__revenue", price)};
    SDKAnalytics::TraceEventList(Mode::Adjust, SDKConfig::AdjustConfig::TraceEvent::Purchase(), &revenue);
}

// Unknown stands for the anonymous log-in here, not for an error. Kinds without a case of their
// own, such as GooglePlay or QQ, become Default.
SDKHandler::Platform SDKHandler::GetPlatform(SDKLoginType loginType)
{
    switch (loginType) {
    case SDKLoginType::Unknown:
        return Platform::Anonymous;
    case SDKLoginType::Facebook:
        return Platform::Facebook;
    case SDKLoginType::GooglePlus:
        return Platform::GooglePlusV3;
    case SDKLoginType::Apple:
        return Platform::Apple;
    default:
        return Platform::Default;
    }
}

// The match is exact and case-sensitive. Anything but "gold" and "beta" gives dev, including
// "Gold" and empty text.
ZUB::Names::Env SDKHandler::GetEnv(const std::string& env)
{
    if (env == "gold") {
        return ZUB::Names::Env::gold;
    }
    return env == "beta" ? ZUB::Names::Env::beta : ZUB::Names::Env::dev;
}

// The pointer is borrowed: mStatistics keeps the ownership, and another run of InitBasicSDK
// replaces the object, so callers should ask again rather than store it.
SDKStatistics* SDKHandler::Statistics()
{
    return I().mStatistics.Get();
}

} // namespace QEL
