#pragma once

#include "base/object/Ptr.h"
#include "sdk/auth/AuthCallbacks.h"
#include "sdk/login/LoginCallbacks.h"
#include "sdk/records/AuthAccountInfo.h"
#include "sdk/records/SDKAuthInitparameter.h"
#include "sdk/records/SDKCharacterInfo.h"

#include <optional>
#include <string>
#include <vector>

namespace ZUB {

namespace Login {
struct ChannelProfile;
}

enum class AccountBannedType
{
    AccountBannedTypeNone = -1,
    AccountBannedTypeTime,
    AccountBannedTypePermanent,
};

enum class AccountBannedStatus
{
    AccountNormal,
    AccountBanned,
    DeviceBanned,
};

/// The one door to accounts: log-in, the choice of a character, binding, verification codes and log-out.
/// Main thread; docs/accounts.md shows the flows.
///
/// An operation answers its callback once, maybe inside the call, and reports failures in place of throwing them.
/// A callback may be empty. There are no time-outs, and nothing keeps two log-ins from running at once.
class SDKAuth
{
public:
    using Platform = ZUB::Login::Platform;
    using AuthCallBack = Action<AuthV3CallbackCode, const std::string&, const AuthData&>;
    /// Success, message and data.
    using AuthLoginCallBack = Action<bool, const std::string&, const AuthData&>;
    using AuthBindCallBack = AuthLoginCallBack;

    /// The whole road: account, choice of a character, and its authorisation. `Default` stands for the platform that
    /// was used last on this device, or else its anonymous account.
    static void AutoLogin(SDKAuthInitparameter param, Platform platform, Ptr<IAuthCallBack> callBack);

    // The account alone.
    static void InitAndLoginV3(SDKAuthInitparameter param, const AuthCallBack& callBack,
                               bool queryCharacterWhenLogin = true);
    static void InitAndLoginV3(SDKAuthInitparameter param, Ptr<IAuthLoginCallback> callBack,
                               bool queryCharacterWhenLogin = true);
    static void LoginDomestic(SDKAuthInitparameter param, const AuthCallBack& callBack);

    // The steps of a log-in, one by one.
    static void InitV3(SDKAuthInitparameter param, const AuthCallBack& callBack);
    static void InitV3(Platform platform, const AuthCallBack& callback, const std::string& extension,
                       const std::string& user, const std::string& password, const std::string& udid);
    /// Signs in at the channel only if its token cannot be refreshed.
    static void LoginV3(Platform platform, const AuthCallBack& callBack, bool queryCharacterWhenLogin = true);
    static void RefreshTokenV3(Platform platform, const AuthCallBack& callBack, const std::string& extension = "");
    /// Success is `AUTH_SET_CHARACTER_SUCCESS`.
    static void SetCharacterInfo(SDKCharacterInfo info, const AuthCallBack& callBack);
    static void DoCharacterAuthorize(const std::string& characterID, const AuthBindCallBack& callBack);
    /// The older log-in, which stores no parameters for the channel and knows no result codes.
    static void Login(Platform platform, const AuthLoginCallBack& callBack, const std::string& udid = "",
                      const std::string& extension = "");

    // Each logs out of every platform. `LogOut` always gives false.
    static bool LogOut(Platform platform);
    static void LogOutV3(const AuthCallBack& callBack = {});
    static void LogOutV3(Platform /*platform*/, const AuthCallBack& callback) { LogOutV3(callback); }

    // These add a platform to the account that is logged in.
    static void BindAccountV3(SDKAuthInitparameter param, const AuthCallBack& callBack);
    static void BindAccount(Platform platform, const AuthCallBack& callback, const std::string& extension = "");
    /// Binds the device's anonymous account to the account that is logged in.
    static void BindAnonymousAccount(SDKAuthInitparameter param, const AuthCallBack& callBack);
    /// The data is an `AccountInfo`.
    static void FindAccount(const AuthCallBack& callBack);
    /// The data is a list of `ChannelAccount`.
    static void AccountFind(const AuthCallBack& callBack);

    // These need an account that is logged in.
    static void RequestPhoneCode(const std::string& phone, const AuthCallBack& callBack);
    static void GetMailboxCode(const std::string& mailAddress, const AuthCallBack& callback);
    /// The data is an `AntiAddictionInfo`.
    static void makeCertification(const std::string& name, const std::string& idCard, const AuthCallBack& callBack);
    static AntiAddictionInfo GetCertificationInfo();
    // Whether the device can log in without a new code.
    static bool CheckLocalPhoneData();
    static bool CheckLocalMailboxData();

    /// The account service's latest answer to a log-in; none after a log-out.
    static inline std::optional<AuthAccountInfo> AuthResultInfo;
    static void SetAuthAccountInfo(const std::string& content);
    static AccountBannedType GetCurrentAccountBannedType();
    /// The end of the ban; -1 if it has none, and 0 without a ban.
    static int64_t GetCurrentAccountBannedTime();

    /// The scopes that every authorisation asks for.
    static std::vector<std::string>& DefaultScope();
    /// What the platform was started with, or null. `Unknown` stands for the current one.
    static const SDKAuthInitparameter* GetSDKAuthInitialedParameter(Platform platform = Platform::Unknown);

    /// The data is an `SDKAuthChannelUserInfo`, or nothing. A channel that has no profiles never answers.
    static void GetChannelUserInfo(Platform platform, const AuthCallBack& callback, const Json& extension = {});
    // The one-click log-in's and WeChat's device queries, answered by their proxies where a port registers them.
    static bool IsWechatAppInstalled();
    static void VerifySelfNumberToken(int timeout = 10, const LoginCallBack& cb = {});
    static void HideLoginLoading();
    static void CancelLogin(bool anim = false, const LoginCallBack& cb = {});
    static bool IsInsertedSimCard();
    static std::optional<std::string> GetCurrentCarrierName();
    static std::optional<std::string> GetCurrentMobileNetworkName();
    static bool IsDeviceCellularDataEnable();

    static std::string Token(Platform platform);
    static std::string UserId(Platform platform);
    /// What the latest channel log-in told about the user.
    static const ZUB::Login::ChannelProfile& Profile();
};

} // namespace ZUB
