#pragma once

#include "sdk/login/Proxy.h"

#include <string>

namespace ZUB {

/// Passes the log-in steps to the proxy of the platform, writes their start and end to the SDK log, and reports the
/// failures to the log collector. A platform without a proxy fails at once. Main thread.
///
/// A proxy's answer reaches the caller unchanged; an empty callback is allowed.
class SDKLogin
{
public:
    using Platform = Login::Platform;

    static void InitSDK(Platform platform, const ExitCallBack& cb);
    static void Init(Platform platform, const LoginCallBack& cb, const std::string& arg0 = "",
                     const std::string& arg1 = "");
    static void Login(Platform platform, const LoginCallBack& cb, bool force, const std::string& pers);
    static void Logout(Platform platform, const LoginCallBack& cb = {});
    static void RefreshAccessToken(Platform platform, const LoginCallBack& cb, bool force = false);
    static void GetUserInfoWithThirdChannel(Platform platform, const LoginCallBack& cb, const Json& extension = {});

    /// What the latest channel log-in told about the user.
    static const Login::ChannelProfile& Profile() { return Login::Proxy::Profile(); }
};

} // namespace ZUB
