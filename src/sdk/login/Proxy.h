#pragma once

#include "base/object/Object.h"
#include "base/object/Ptr.h"
#include "sdk/login/LoginCallbacks.h"
#include "sdk/login/Platform.h"

#include <string>
#include <string_view>
#include <vector>

namespace ZUB::Login {

/// What the latest platform log-in told about the user.
struct ChannelProfile
{
    std::string IdToken;
    std::string ServerAuthCode;
    std::string ExpiresTime;
    std::string RefreshToken;
    std::string AppLinkUrl;
    std::string Email;
    std::string UserName;
    std::string AvatarURL;
    std::string UserSex;
    std::string UserProfile;
};

/// Logs in at one platform. An operation that a platform lacks does nothing and never answers. Main thread.
class Proxy : public Object
{
public:
    /// Keeps the proxy as that of its platform. Throws std::invalid_argument if the platform has one.
    static void Register(Ptr<Proxy> proxy);
    /// The platform's proxy, or null.
    static Proxy* P(Platform mode);
    /// The platform's proxy, or the Android channel's, which serves the store platforms; null without either.
    static Proxy* POrAndroid(Platform mode);
    /// The platforms that have a proxy, in the order of registration.
    static std::vector<Platform> Platforms();
    /// Shared by all proxies.
    static ChannelProfile& Profile();
    /// Forgets the proxies and the profile.
    static void Reset();

    /// The member as text; empty if it is missing.
    static std::string SafeGetString(const Json& dict, std::string_view key) { return dict.Get(key).Text(); }

    virtual void InitSDK(const ExitCallBack& /*cb*/) {}
    virtual void Init(const LoginCallBack& /*cb*/, const std::string& /*arg0*/, const std::string& /*arg1*/,
                      bool /*debugMode*/)
    {}
    virtual void Login(const LoginCallBack& /*cb*/, bool /*force*/, const std::string& /*pers*/) {}
    virtual void Logout(const LoginCallBack& /*cb*/) {}
    virtual void RefreshAccessToken(const LoginCallBack& /*cb*/, bool /*force*/) {}
    virtual void GetUserInfoWithThirdChannel(const LoginCallBack& /*cb*/, const Json& /*extension*/) {}

    const Platform mode;
    /// The platform's access token, or the password.
    std::string Token;
    std::string UserId;

protected:
    explicit Proxy(Platform platform) : mode(platform) {}
};

} // namespace ZUB::Login
