#pragma once

#include "sdk/login/Proxy.h"
#include "sdk/records/SDKAuthChannelUserInfo.h"

#include <optional>
#include <vector>

namespace ZUB {

struct FacebookLoginResult;

/// The Facebook log-in, through `FacebookSdk`. The account service gets the Facebook user id, joined with the app ids
/// when there are several, and the access token. Main thread.
class FBLoginProxy final : public Login::Proxy
{
public:
    static constexpr const char* kDefaultPermissions = "public_profile;email";

    FBLoginProxy() : Proxy(Login::Platform::Facebook) {}

    void Init(const LoginCallBack& cb, const std::string& arg0, const std::string& arg1, bool debugMode) override;
    void Login(const LoginCallBack& cb, bool force, const std::string& pers) override;
    void Logout(const LoginCallBack& cb) override;
    void RefreshAccessToken(const LoginCallBack& cb, bool force) override;
    void GetUserInfoWithThirdChannel(const LoginCallBack& cb, const Json& extension) override;

    static std::string getFbCustomUserId(const std::string& userId);
    /// Keeps the address of the app link that opened the app in the shared profile's `AppLinkUrl`.
    void FBGetAPPLinkUrl();
    /// The profile of the player, as `GetUserInfoWithThirdChannel` answers it.
    void GetUserInfo(const LoginCallBack& cb);

    // The limited log-in is not offered, and the proxy keeps no log-in cache on the device: these do nothing and
    // never answer.
    void LimitedLogin(const LoginCallBack& /*cb*/) {}
    void GetLimitedUserInfo(const LoginCallBack& /*cb*/) {}
    static std::string GetFbLoginCache() { return ""; }
    static void SaveFbLoginCache(const std::string& /*cache*/) {}
    static void CleanFbLoginCache() {}

    /// The profile of the last successful request for it.
    std::optional<SDKAuthChannelUserInfo> UserInfo;

private:
    void NormalLogin(const std::vector<std::string>& perms, const LoginCallBack& cb);
    void TakeToken(const FacebookLoginResult& result);
    void GetNormalUserInfo(const LoginCallBack& cb);
};

} // namespace ZUB
