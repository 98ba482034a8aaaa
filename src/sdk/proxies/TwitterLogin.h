#pragma once

#include "engine/java/JavaObject.h"
#include "sdk/login/Proxy.h"

#include <atomic>

namespace ZUB {

/// The Twitter log-in, through the Android side's wrapper. The account service gets the fixed user
/// "AUTH_BY_ACCESS_TOKEN" and the access token. Main thread; the wrapper answers on its own thread.
///
/// Without the wrapper, as on a desktop, `Init` and `Login` answer `Error` with the bridge's message.
class TwitterLogin final : public Login::Proxy
{
public:
    static constexpr const char* kManagerClass = "com.lumbrix.zub.login.twitter.ZUBTwitterLoginManager";
    static constexpr const char* kListenerClass = "com.lumbrix.zub.login.twitter.ZUBTwitterLoginListener";
    static constexpr const char* kUser = "AUTH_BY_ACCESS_TOKEN";

    TwitterLogin() : Proxy(Login::Platform::Twitter) {}

    void Init(const LoginCallBack& cb, const std::string& arg0, const std::string& arg1, bool debugMode) override;
    void Login(const LoginCallBack& cb, bool force, const std::string& pers) override;
    void Logout(const LoginCallBack& cb) override;
    void RefreshAccessToken(const LoginCallBack& cb, bool force) override;

private:
    void ZUBTwitterAndroidInit();
    void ZUBTwitterAndroidLogin();

    std::string _clientId;
    std::string _clientSecret;
    std::string _redirectURL;
    LoginCallBack mInitCallBack;
    LoginCallBack mLoginCallBack;
    LoginCallBack mLogOutCallBack;
    std::atomic<bool> isInit = false;
    JavaObject mListener;
};

} // namespace ZUB
