#pragma once

#include "engine/java/JavaObject.h"
#include "sdk/login/Proxy.h"
#include "sdk/records/SDKAuthChannelUserInfo.h"

#include <atomic>
#include <optional>

namespace ZUB {

/// Google sign-in, through the Android side's wrapper. The account service gets "google id@client id" as the user and
/// the ID token as the password. Main thread; the wrapper answers on its own thread, and the answer is handed over.
///
/// Without the wrapper, as on a desktop, every call answers `Error` with the bridge's message.
class SDKAuthGoogle final : public Login::Proxy
{
public:
    static constexpr const char* kInterfaceClass = "com.lumbrix.zubdemo.android.googlelogin.ZUBGLoginInterface";
    static constexpr const char* kListenerClass = "com.lumbrix.zubdemo.android.googlelogin.ZUBGLoginListener";
    /// The member of the wrapper's profile that holds the server auth code.
    static constexpr const char* kServerAuthCodeMember = "serverAuthCode";

    SDKAuthGoogle() : Proxy(Login::Platform::GooglePlusV3) {}

    void Init(const LoginCallBack& cb, const std::string& arg0, const std::string& arg1, bool debugMode) override;
    void Login(const LoginCallBack& cb, bool force, const std::string& pers) override;
    void Logout(const LoginCallBack& cb) override;
    void RefreshAccessToken(const LoginCallBack& cb, bool force) override;
    void GetUserInfoWithThirdChannel(const LoginCallBack& cb, const Json& extension) override;

    /// The answer's message for a failed sign-in, from the status digits in the wrapper's text.
    static std::string FailureMessage(const std::string& extension);

private:
    JavaObject Listener();
    void OnLogin(bool success, const std::string& id, const std::string& idToken, const std::string& email,
                 const std::string& extension);

    LoginCallBack mInitCallback;
    LoginCallBack mLoginCallback;
    LoginCallBack mLogoutCallback;
    std::string mClientId;
    std::atomic<bool> isInit = false;
    JavaObject mListener;
    std::optional<SDKAuthChannelUserInfo> m_UserInfo;
};

} // namespace ZUB
