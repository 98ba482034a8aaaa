#pragma once

#include "engine/java/JavaObject.h"
#include "sdk/login/Proxy.h"

namespace ZUB {

/// The log-in through the store's own channel SDK on the Android side. After a log-in the channel's code names the
/// platform under which the account is authorised; WeChat trades its code at the account service, a one-click phone
/// account is remembered on the device, and the NineGame channel is told its user's id. Main thread; the channel
/// answers on its own thread, and the answer is handed over.
///
/// Without the channel SDK every call answers `Error` with "not available".
class AndroidLoginProxy final : public Login::Proxy
{
public:
    static constexpr const char* PREFS_LAST_ONE_CLICK_ADDRESS = "one_click_login_last_key_address";
    static constexpr const char* PREFS_LAST_ONE_CLICK_PASSWORD = "one_click_login_last_key_password";

    AndroidLoginProxy() : Proxy(Login::Platform::Android) {}

    void Init(const LoginCallBack& cb, const std::string& arg0, const std::string& arg1, bool debugMode) override;
    void Login(const LoginCallBack& cb, bool force, const std::string& pers) override;
    void Logout(const LoginCallBack& cb) override;
    void RefreshAccessToken(const LoginCallBack& cb, bool force) override;

    void GetWechatAccessToken(const std::string& code, const LoginCallBack& loginCallBack);
    void NotifyOneClickAuthorizeSucceed();
    void NotifyNineGameAuthorizeSucceed();
    static void SaveOneClickLoginInfo(const std::string& accountAddress, const std::string& password);

    /// The proxy that keeps the credentials of a platform: its own, or else this one; null while neither is
    /// registered, which fails the operation with an error.
    static Login::Proxy* HolderOf(Login::Platform platform);

private:
    void OnLogin(const JavaObject& userInfo, const LoginCallBack& cb);
};

} // namespace ZUB
