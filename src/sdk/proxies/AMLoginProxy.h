#pragma once

#include "sdk/login/Proxy.h"
#include "sdk/records/SDKAuthChannelUserInfo.h"

#include <optional>

namespace ZUB {

struct SDKAuthInitparameter;

/// The account that belongs to the device and asks nothing of the player. It remembers the last one that logged in,
/// so that a later start recognises it without a request. Main thread.
class AMLoginProxy final : public Login::Proxy
{
public:
    static constexpr const char* PREFS_LAST_KEY_USER = "login_last_key_user";
    static constexpr const char* PREFS_LAST_KEY_TOKEN = "login_last_key_token";

    AMLoginProxy() : Proxy(Login::Platform::Anonymous) {}

    void Init(const LoginCallBack& cb, const std::string& arg0, const std::string& arg1, bool debugMode) override;
    void Login(const LoginCallBack& cb, bool force, const std::string& pers) override;
    void Logout(const LoginCallBack& cb) override;
    void RefreshAccessToken(const LoginCallBack& cb, bool force) override;
    void GetUserInfoWithThirdChannel(const LoginCallBack& cb, const Json& extension) override;

private:
    static const SDKAuthInitparameter* CurrentParam();
    void Remember(const std::string& user, const std::string& password);

    /// None before the first log-in and after a log-out.
    std::optional<SDKAuthChannelUserInfo> m_UserInfo;
};

} // namespace ZUB
