/*
 * Serves the settings of the outside services from the client settings, the product and the
 * persistent folder. The text getters look their value up at each call and return a copy, so a
 * change in the current settings shows at the next call. The pay tags and the record tables are
 * constants built here.
 */
#include "online/settings/SDKConfig.h"

#include "base/text/Strings.h"
#include "core/settings/ClientSettings.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Product.h"

namespace QEL {
namespace {

// A reference into the current settings; the getters copy out of it at once, so no caller holds on
// to it.
const OutsideServiceSettings& Services()
{
    return ClientSettings::Current().Services;
}

} // namespace

std::string SDKConfig::GoogleApiOAuth2ClientID()
{
    return Services().GoogleClientId;
}

std::string SDKConfig::AndroidBundleID()
{
    return Product::Current().Identifier;
}

std::string SDKConfig::ClientLogBucket()
{
    return Services().LogBucket;
}

std::string SDKConfig::AdjustConfig::AppToken()
{
    return Services().AdjustAppToken;
}

std::vector<std::string> SDKConfig::AdjustConfig::ExtraArgs()
{
    // Empty pieces are dropped, so "a,,b" gives two entries and an empty setting gives none. A
    // caller that reads by position has to check the size first.
    return Split(Services().AdjustAppSecret, ',', SplitOptions::RemoveEmpty);
}

std::string SDKConfig::AdjustConfig::PushDeviceToken()
{
    return Services().AdjustPushToken;
}

std::string SDKConfig::AdjustConfig::TraceEvent::Login()
{
    return Services().AdjustLoginToken;
}

std::string SDKConfig::AdjustConfig::TraceEvent::Purchase()
{
    return Services().AdjustPurchaseToken;
}

std::string SDKConfig::AIHelperConfig::Appkey()
{
    return Services().SupportAppKey;
}

std::string SDKConfig::AIHelperConfig::DoMain()
{
    return Services().SupportDomain;
}

std::string SDKConfig::AIHelperConfig::AppIDAndroid()
{
    return Services().SupportAppId;
}

const std::array<std::pair<int, std::string>, 7>& SDKConfig::AIHelperConfig::payTagArray()
{
    // A total of 250 lies under the bound 300 and gets "Q7 100~300"; 45000 lies above all bounds
    // and gets the first entry. A search for the bound has to begin at the second entry, since
    // 30001 would otherwise catch 250 at once.
    static const std::array<std::pair<int, std::string>, 7> tags{{
        {30001, "Q7 30k+"},
        {100, "Q7 100-"},
        {300, "Q7 100~300"},
        {1000, "Q7 300~1k"},
        {3000, "Q7 1k~3k"},
        {10000, "Q7 3k~10k"},
        {30000, "Q7 10k+"},
    }};
    return tags;
}

std::string SDKConfig::KinesisConfig::KinesisCachedDataDir()
{
    // Only composes the path; the folder is not created here.
    return Folders::Persistent() + "/KinesisCachedData";
}

std::string SDKConfig::KinesisConfig::PoolId()
{
    return Services().RecordStreamPoolId;
}

std::string SDKConfig::KinesisConfig::Region()
{
    return Services().RecordStreamRegion;
}

std::string SDKConfig::KinesisConfig::Endpoint()
{
    return Services().RecordStreamEndpoint;
}

using EventInfo = SDKConfig::KinesisConfig::EventInfo;

// The constructor derives the event name from the table, here "pb_user_fte", while the parameter
// name is the same for all. These objects are built during static initialisation, so a static
// initialiser in another source file cannot count on them.
const EventInfo SDKConfig::KinesisConfig::Event_UserFte{"user_fte"};
const EventInfo SDKConfig::KinesisConfig::Event_UserClick{"user_click"};
const EventInfo SDKConfig::KinesisConfig::Event_UserEvent{"user_event"};
const EventInfo SDKConfig::KinesisConfig::Event_UserSetting{"user_client_setting"};
const EventInfo SDKConfig::KinesisConfig::Event_Application_Log{"client_application_log"};
const EventInfo SDKConfig::KinesisConfig::Event_Fps{"client_fps"};
const EventInfo SDKConfig::KinesisConfig::Event_FpsDetail{"client_fps_detail"};
const EventInfo SDKConfig::KinesisConfig::Event_InGameMail{"in_game_mail"};
const EventInfo SDKConfig::KinesisConfig::Event_ClientNetworkInfo{"client_network_info"};
const EventInfo SDKConfig::KinesisConfig::Event_ClientHttpRequest{"client_http_request"};
const EventInfo SDKConfig::KinesisConfig::Event_ClientTCPConnect{"client_tcp_connect"};
const EventInfo SDKConfig::KinesisConfig::Event_ClientTCPDisconnect{"client_tcp_disconnect"};
const EventInfo SDKConfig::KinesisConfig::Event_ClientHeartbeatLatency{"client_heartbeat_latency"};

} // namespace QEL
