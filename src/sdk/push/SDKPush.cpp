#include "sdk/push/SDKPush.h"

#include "base/json/Json.h"
#include "base/text/Strings.h"
#include "base/time/Clock.h"
#include "engine/platform/Preferences.h"
#include "sdk/device/Foundation.h"
#include "sdk/eventlog/LogAction.h"
#include "sdk/eventlog/UploadLogUtil.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/push/PushProxy.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"
#include "sdk/util/Secrets.h"

#include <exception>
#include <limits>
#include <stdexcept>
#include <utility>

namespace ZUB {
namespace {

using Mode = SDKPush::Mode;
using ResultCode = SDKPush::ResultCode;

bool IsEditor()
{
    return engine::IsEditor(Foundation::Platform());
}

void Event(const std::string& code, const std::string& message, const std::string& platform = "")
{
    UploadLogUtil::Instance().UploadCallback(LogAction::CN_PUSH_REGISTER, code, message, platform);
}

/// The completion of an automatic init, one per mode, made once.
const SDKPush::InitCallBack& AutoInitDone(Mode mode)
{
    static std::map<Mode, SDKPush::InitCallBack> callbacks;
    SDKPush::InitCallBack& callback = callbacks[mode];
    if (!callback) {
        callback = [name = EnumName(mode)](ResultCode code, const std::string& msg, const std::string& data) {
            SdkLog("SDKPush {0} auto Init complete, code:{1}, msg:{2}, data:{3}", name, code, msg,
                   Secrets::MaskData(data));
            if (code != ResultCode::OK) {
                Event(EnumName(code), Format("SDKPush {0} auto Init complete.msg={1}", name, msg),
                      Secrets::MaskData(data));
            }
        };
    }
    return callback;
}

/// Minutes since 1970 on the device's local clock.
int64_t LocalMinutes()
{
    return Clock::Now().ToUnixSeconds() / 60;
}

std::string DeviceTypeOf(Mode mode)
{
    switch (mode) {
    case Mode::BaiduSpp:
        return "baiduspp";
    case Mode::APNS:
        return "apns";
    case Mode::FCM:
        break;
    }
    return "fcm";
}

/// Whether this token went to the message service for this character less than `duration` minutes ago.
bool WasUploadedWithin(const std::string& characterId, const std::string& token, int64_t now, int64_t duration)
{
    try {
        const std::string text = Preferences::GetString(SDKPush::kUploadedTokenKey);
        if (text.empty()) {
            return false;
        }
        const std::optional<Json> cache = Json::TryParse(text);
        if (!cache) {
            throw std::runtime_error("the cache is no JSON");
        }
        if (!cache->IsObject() || cache->Get("roleKey").Text() != characterId || !cache->Contains(token)) {
            return false;
        }
        constexpr int64_t kUnreadable = std::numeric_limits<int64_t>::min();
        const int64_t uploaded = cache->Get(token).Int64Or(kUnreadable);
        if (uploaded == kUnreadable) {
            throw std::runtime_error("the upload time is no number");
        }
        // Compared as times, since a time far off in the stored text would overflow the difference.
        if (uploaded < now && uploaded > now - duration) {
            SdkLog("Not need update same token which has been uploaded within duration time.{0}", now - uploaded);
            return true;
        }
    } catch (const std::exception& e) {
        SdkLog("Exception parse cached push token.e={0}", e.what());
    }
    return false;
}

} // namespace

std::map<Mode, SDKPush::AutoTokenPacket>& SDKPush::_autoTokenPackets()
{
    static std::map<Mode, AutoTokenPacket> packets;
    return packets;
}

std::optional<SDKPush::DeviceRegisterSNSArgs>& SDKPush::sRegisterSnsArgs()
{
    static std::optional<DeviceRegisterSNSArgs> args;
    return args;
}

SDKPush::TokenCallback& SDKPush::ReceivedTokenCallback()
{
    static TokenCallback callback;
    return callback;
}

void SDKPush::PushAutoInit()
{
    SdkLog("PushAutoInit");
    const RuntimePlatform platform = Foundation::Platform();
    if (platform == RuntimePlatform::Android) {
        const std::optional<SDKAppInfo>& app = V3SDKManager::Instance().appInfo;
        if (app && app->IsPublishedOnMainland) {
            Init(Mode::BaiduSpp, sRegisterSnsArgs(), AutoInitDone(Mode::BaiduSpp), app->BaiduSppAppKey,
                 app->BaiduSppAppSec, false);
        } else {
            Init(Mode::FCM, sRegisterSnsArgs(), AutoInitDone(Mode::FCM), "", "", false);
        }
    } else if (platform == RuntimePlatform::IPhonePlayer) {
        Init(Mode::APNS, sRegisterSnsArgs(), AutoInitDone(Mode::APNS), "", "", false);
    }
}

void SDKPush::SetPushArgs(DeviceRegisterSNSArgs args)
{
    sRegisterSnsArgs() = std::move(args);
}

void SDKPush::Init(Mode mode, std::optional<DeviceRegisterSNSArgs> args, const InitCallBack& cb, const std::string& key,
                   const std::string& secret, bool debugMode)
{
    const auto answer = [&cb](ResultCode code, const std::string& msg, const std::string& data) {
        if (cb) {
            cb(code, msg, data);
        }
    };
    SdkLog("SDKPush Init with mode: {0} debugMode: {1}", mode, debugMode ? "True" : "False");
    if (IsEditor()) {
        answer(ResultCode::OK, Format("Editor not need init push.{0}", Foundation::Platform()), "");
        return;
    }
    try {
        DeviceRegisterSNSArgs record = args.value_or(DeviceRegisterSNSArgs());
        const V3SDKManager& hub = V3SDKManager::Instance();
        if (IsBlank(record.BundleID)) {
            record.BundleID = Foundation::BundleIdentifier();
            if (IsBlank(record.BundleID)) {
                answer(ResultCode::Error, "bundleId is null or empty error", "");
                return;
            }
        }
        if (IsBlank(record.UserID)) {
            record.UserID = hub.CharacterInfo.CharacterId;
            if (IsBlank(record.UserID)) {
                answer(ResultCode::Error, "userID is null or empty error", "");
                return;
            }
        }
        if (IsBlank(record.UserName)) {
            record.UserName =
                IsBlank(hub.CharacterInfo.NickName) ? hub.CharacterInfo.CharacterId : hub.CharacterInfo.NickName;
            if (IsBlank(record.UserName)) {
                answer(ResultCode::Error, "username is null or empty error", "");
                return;
            }
        }
        if (IsBlank(record.UserAccount)) {
            record.UserAccount = hub.AccountId();
            if (IsBlank(record.UserAccount)) {
                answer(ResultCode::Error, "userAccount is null or empty error", "");
                return;
            }
        }
        AutoUploadToken(mode, record);
        Push::Proxy* proxy = Push::Proxy::P(mode);
        if (!proxy) {
            return;
        }
        proxy->Init(
            [mode, cb](ResultCode code, const std::string& msg, const std::string& data) {
                if (code == ResultCode::OK) {
                    SdkLog("SDKPush {0} Init Success!", mode);
                } else {
                    SdkLog("SDKPush Init Failed! code:{0}, msg:{1}, data:{2}", code, msg, Secrets::MaskData(data));
                }
                if (cb) {
                    cb(code, msg, data);
                }
            },
            key, secret, debugMode);
    } catch (const std::exception& e) {
        answer(ResultCode::Error, Format("SDKPush Init Exception:{0}", e.what()), "");
    }
}

void SDKPush::Init(Mode mode, const InitCallBack& cb, const std::string& key, const std::string& secret, bool debugMode)
{
    SdkLog("SDKPush Init with mode: {0} debugMode: {1}", mode, debugMode ? "True" : "False");
    if (IsEditor()) {
        if (cb) {
            cb(ResultCode::OK, Format("Editor not need init push.{0}", Foundation::Platform()), "");
        }
        return;
    }
    try {
        if (Push::Proxy* proxy = Push::Proxy::P(mode)) {
            proxy->Init(cb, key, secret, debugMode);
        }
    } catch (const std::exception& e) {
        SdkLog("SDKPush Init Exception:{0}", e.what());
    }
}

bool SDKPush::AutoUploadToken(const std::vector<Mode>& modes, const std::optional<DeviceRegisterSNSArgs>& args)
{
    SdkLog("AutoUploadToken");
    if (modes.empty()) {
        SdkLog("Can't set auto upload token while mode null.");
        return false;
    }
    bool result = false;
    for (const Mode mode : modes) {
        result = AutoUploadToken(mode, args);
    }
    return result;
}

bool SDKPush::AutoUploadToken(Mode mode, std::optional<DeviceRegisterSNSArgs> args)
{
    SdkLog("AutoUploadToken");
    try {
        if (IsEditor()) {
            SdkLog("Fail auto upload token while platform invalid.{0}", Foundation::Platform());
            return false;
        }
        Push::Proxy* proxy = Push::Proxy::P(mode);
        if (!proxy) {
            SdkLog("Can't set auto upload token while mode not config.{0}", mode);
            Event("Error", "Can't set auto upload token while mode not config");
            return false;
        }
        bool removed = false;
        if (const auto found = _autoTokenPackets().find(mode); found != _autoTokenPackets().end()) {
            SdkLog("Removed auto upload token.{0}", mode);
            proxy->RemoveTokenReceived(found->second.tokenReceivedCallback);
            _autoTokenPackets().erase(found);
            removed = true;
        }
        if (!args) {
            return removed;
        }
        const std::string characterId = args->UserID;
        if (IsBlank(characterId)) {
            constexpr const char* kNoCharacter = "Can't set auto upload token while character id null.";
            SdkLog(kNoCharacter);
            Event("Error", kNoCharacter);
            return false;
        }
        if (IsBlank(args->DeviceType)) {
            args->DeviceType = DeviceTypeOf(mode);
            SdkLog("Fill device type into auto upload token args.");
        }
        SdkLog("AutoUploadToken args.DeviceType:{0}", args->DeviceType);
        if (IsBlank(args->Language)) {
            args->Language = Foundation::LocaleLanguageCode();
        }
        SdkLog("AutoUploadToken args.Language:{0}", args->Language);

        SdkLog("Create auto upload push token packet.");
        auto record = std::make_shared<DeviceRegisterSNSArgs>(std::move(*args));
        AutoTokenPacket packet{
            .RegisterSnsArgs = record,
            .tokenReceivedCallback =
                std::make_shared<const std::function<void(const void*, const PushTokenReceivedEventArgs&)>>(
                    [record, characterId](const void*, const PushTokenReceivedEventArgs& received) {
                        OnToken(record, characterId, received.Token);
                    })};
        proxy->AddTokenReceived(packet.tokenReceivedCallback);
        _autoTokenPackets()[mode] = std::move(packet);
        SdkLog("Auto upload token, type:{0}", mode);
        return true;
    } catch (const std::exception& e) {
        Event("Error", Concat("Exception enable auto upload push token.msg=", e.what()));
        return false;
    }
}

void SDKPush::OnToken(const std::shared_ptr<DeviceRegisterSNSArgs>& args, const std::string& characterId,
                      const std::optional<std::string>& token)
{
    SdkLog("Token received callback.{0}", token ? std::string(Secrets::kMask) : std::string());
    args->DeviceToken = token.value_or("");
    if (IsBlank(args->DeviceToken)) {
        constexpr const char* kNoToken = "Can't auto upload push token while token null or empty.";
        SdkLog(kNoToken);
        Event("Error", kNoToken);
        return;
    }
    int64_t duration = V3SDKManager::Instance().GateWayResultInfo.device_token_duration;
    SdkLog("Device push token duration.{0}", duration);
    if (duration < 0) {
        duration = kDefaultTokenDuration;
    }
    const int64_t now = LocalMinutes();
    SdkLog("Device push token current time.{0}", now);
    if (duration >= 1) {
        SdkLog("Check push token duration.{0}", duration);
        if (WasUploadedWithin(characterId, args->DeviceToken, now, duration)) {
            return;
        }
    }
    SdkLog("To register push token.");
    const std::string uploaded = args->DeviceToken;
    RegisterPushTokenToSNS(
        *args, [characterId, uploaded, now](ResultCode code, const std::string&, const std::string&) {
            if (code != ResultCode::OK) {
                return;
            }
            const Json cache = Json::Object({{"roleKey", characterId}, {uploaded, std::to_string(now)}});
            Preferences::SetString(SDKPush::kUploadedTokenKey, cache.ToString());
            Preferences::Save();
        });
}

void SDKPush::RegisterPushTokenToSNS(const DeviceRegisterSNSArgs& args, const InitCallBack& callBack)
{
    const auto answer = [callBack](ResultCode code, const std::string& msg) {
        if (callBack) {
            callBack(code, msg, "");
        }
    };
    SdkLog("RegisterPushTokenToSNS, deviceType:{0}, deviceToken:{1}", args.DeviceType,
           args.DeviceToken.empty() ? "" : Secrets::kMask);
    JsonObject fields;
    fields["device_type"] = args.DeviceType;
    fields["device_token"] = args.DeviceToken;
    fields["user_id"] = args.UserID;
    fields["for_user"] = args.UserAccount;
    fields["user_name"] = args.UserName;
    fields["language"] = args.Language;
    const auto optional = [&fields](const char* name, const std::string& value) {
        if (!IsBlank(value)) {
            fields[name] = value;
        }
    };
    optional("location", args.Location);
    optional("baidu_appid", args.BaiduAppID);
    optional("baidu_user", args.BaiduUserID);
    optional("baidu_channel", args.BaiduChannel);
    optional("appID", args.BundleID);
    optional("device_id", args.DeviceID);
    SdkLog("Register push token character id:{0}", args.UserID);
    SDKCore::ZUBCharacterRequest(
        Names::ServerName::Message, "/device/register/aws", SDKCore::Method::Post, std::move(fields),
        [answer](bool success, const std::string& message, const std::string& content) {
            SdkLog("success = {0} message = {1} data = {2}", success ? "True" : "False", message,
                   Secrets::MaskText(content));
            if (content.empty()) {
                SdkLog("Error register PushTokenToSNS while content response null.{0} {1}", success ? "True" : "False",
                       message);
                // A request that failed before any answer keeps its own message, which names the cause.
                answer(ResultCode::Error, success ? "Content response null." : message);
                return;
            }
            SdkLog("RegisterPushTokenToSNS content {0}", Secrets::MaskText(content));
            const Json body = CommonUtil::String2dict(content);
            const Json& status = body.Get("status");
            const std::string statusText = status.IsBool() ? (status.AsBool() ? "True" : "False") : status.Text();
            SdkLog("RegisterPushTokenToSNS status = : {0}", statusText);
            if (success && statusText == "True") {
                answer(ResultCode::OK, "success");
                return;
            }
            SdkLog("RegisterPushTokenToSNS : {0}", message);
            // A refusal that arrived names its reason; a failed request has only its own message. An answer that is
            // neither (a network's page, JSON of another shape) says what it lacks.
            const std::string reason = body.Get("error_msg").Text();
            if (!success) {
                answer(ResultCode::Error, message);
            } else if (IsBlank(reason)) {
                answer(ResultCode::Error, kNoStatus);
            } else {
                answer(ResultCode::Error, reason);
            }
        });
}

void SDKPush::AddTokenReceived(Mode mode, const OnTokenReceived& handler)
{
    SdkLog("SDKPush AddTokenReceived with mode: {0}", mode);
    if (Push::Proxy* proxy = IsEditor() ? nullptr : Push::Proxy::P(mode)) {
        proxy->AddTokenReceived(handler);
    }
}

void SDKPush::RemoveTokenReceived(Mode mode, const OnTokenReceived& handler)
{
    SdkLog("SDKPush RemoveTokenReceived with mode: {0}", mode);
    if (Push::Proxy* proxy = IsEditor() ? nullptr : Push::Proxy::P(mode)) {
        proxy->RemoveTokenReceived(handler);
    }
}

void SDKPush::AddMessageReceived(Mode mode, const OnMessageReceived& handler)
{
    SdkLog("SDKPush AddMessageReceived with mode: {0}", mode);
    if (Push::Proxy* proxy = IsEditor() ? nullptr : Push::Proxy::P(mode)) {
        proxy->AddMessageReceived(handler);
    }
}

void SDKPush::RemoveMessageReceived(Mode mode, const OnMessageReceived& handler)
{
    SdkLog("SDKPush RemoveMessageReceived with mode: {0}", mode);
    if (Push::Proxy* proxy = IsEditor() ? nullptr : Push::Proxy::P(mode)) {
        proxy->RemoveMessageReceived(handler);
    }
}

void SDKPush::OnReceivedDeviceToken(TokenCallback callback)
{
    if (IsEditor()) {
        if (callback) {
            callback(std::nullopt);
        }
        return;
    }
    ReceivedTokenCallback() = std::move(callback);
}

SDKPush::TokenCallback SDKPush::TakeReceivedTokenCallback()
{
    return std::exchange(ReceivedTokenCallback(), nullptr);
}

void SDKPush::Reset()
{
    _autoTokenPackets().clear();
    sRegisterSnsArgs().reset();
    ReceivedTokenCallback() = nullptr;
    if (Push::Proxy* proxy = Push::Proxy::P(Mode::FCM)) {
        proxy->Reset();
    }
}

} // namespace ZUB
