#pragma once

#include "base/text/EnumNames.h"
#include "sdk/Fwd.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ZUB {

/// The SDK's front for remote notifications: it initialises the platform's push channel and registers every token
/// that the channel reports at the message service, unless the same token was registered for the same character a
/// short while ago. Main thread; the channel's answers are brought there first.
class SDKPush
{
public:
    enum class Mode
    {
        FCM = 0,
        APNS = 1,
        BaiduSpp = 2,
    };
    enum class ResultCode
    {
        OK = 1,
        Error = 2,
    };

    /// Code, message and data (empty text for none).
    using InitCallBack = std::function<void(ResultCode code, const std::string& msg, const std::string& data)>;

    struct PushTokenReceivedEventArgs
    {
        std::optional<std::string> Token;
    };
    /// What a push message carries: text keys and values, in the order of the message.
    struct PushMessage
    {
        std::vector<std::pair<std::string, std::string>> Data;
    };
    struct PushMessageReceivedEventArgs
    {
        std::optional<PushMessage> Message;
    };

    /// The sender is the channel's own, or null. A handler is removed by the same pointer that added it.
    using OnTokenReceived =
        std::shared_ptr<const std::function<void(const void* sender, const PushTokenReceivedEventArgs&)>>;
    using OnMessageReceived =
        std::shared_ptr<const std::function<void(const void* sender, const PushMessageReceivedEventArgs&)>>;
    using TokenCallback = std::function<void(const std::optional<std::string>& token)>;

    /// Who the device belongs to, in the order of the registration's form fields. A blank member is filled in where
    /// it can be.
    struct DeviceRegisterSNSArgs
    {
        std::string DeviceType;
        std::string DeviceToken;
        std::string UserID;
        std::string UserAccount;
        std::string UserName;
        std::string Language;
        std::string Location;
        std::string BaiduAppID;
        std::string BaiduUserID;
        std::string BaiduChannel;
        std::string BundleID;
        std::string DeviceID;
    };

    /// The preference that remembers the last registered token, its character and the minute of its upload.
    static constexpr const char* kUploadedTokenKey = "uploadedPushToken";
    /// Minutes within which an unchanged token is not registered again when the gateway names no duration.
    static constexpr int64_t kDefaultTokenDuration = 1440;
    /// What a failed registration says of an answer that holds neither its status nor a reason.
    static constexpr const char* kNoStatus = "the message service's answer holds no status of the registration";

    /// Starts push for the running platform with automatic registration; runs after each character authorisation.
    static void PushAutoInit();
    static void SetPushArgs(DeviceRegisterSNSArgs args);

    /// Fills the record, switches on automatic registration for the mode and initialises the mode's channel. The
    /// key and secret go to the channel unchanged and are never logged.
    static void Init(Mode mode, std::optional<DeviceRegisterSNSArgs> args, const InitCallBack& cb,
                     const std::string& key, const std::string& secret, bool debugMode);
    /// Initialises the mode's channel only.
    static void Init(Mode mode, const InitCallBack& cb, const std::string& key, const std::string& secret,
                     bool debugMode);

    /// Registers every token that the mode's channel reports from now on, for the record's character. Without a
    /// record it only stops what ran before, and answers whether anything did.
    static bool AutoUploadToken(Mode mode, std::optional<DeviceRegisterSNSArgs> args);
    static bool AutoUploadToken(const std::vector<Mode>& modes, const std::optional<DeviceRegisterSNSArgs>& args);

    static void AddTokenReceived(Mode mode, const OnTokenReceived& handler);
    static void RemoveTokenReceived(Mode mode, const OnTokenReceived& handler);
    static void AddMessageReceived(Mode mode, const OnMessageReceived& handler);
    static void RemoveMessageReceived(Mode mode, const OnMessageReceived& handler);

    /// Hands the next token over once; replaces a callback that still waits.
    static void OnReceivedDeviceToken(TokenCallback callback);
    /// The callback that waits for the next token, taken away; the channel calls it.
    static TokenCallback TakeReceivedTokenCallback();

    /// One registration at the message service, with the character's token.
    static void RegisterPushTokenToSNS(const DeviceRegisterSNSArgs& args, const InitCallBack& callBack);

    /// Forgets the automatic registrations and the waiting callback; the hub's shutdown calls it.
    static void Reset();

private:
    struct AutoTokenPacket
    {
        std::shared_ptr<DeviceRegisterSNSArgs> RegisterSnsArgs;
        OnTokenReceived tokenReceivedCallback;
    };

    static void OnToken(const std::shared_ptr<DeviceRegisterSNSArgs>& args, const std::string& characterId,
                        const std::optional<std::string>& token);

    static std::map<Mode, AutoTokenPacket>& _autoTokenPackets();
    static std::optional<DeviceRegisterSNSArgs>& sRegisterSnsArgs();
    static TokenCallback& ReceivedTokenCallback();
};

ENUM_NAMES(SDKPush::Mode, FCM, APNS, BaiduSpp)
ENUM_NAMES(SDKPush::ResultCode, OK, Error)

} // namespace ZUB
