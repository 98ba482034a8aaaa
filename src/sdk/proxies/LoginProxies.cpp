#include "sdk/proxies/LoginProxies.h"

#include "sdk/proxies/AMLoginProxy.h"
#include "sdk/proxies/AndroidLoginProxy.h"
#include "sdk/proxies/FBLoginProxy.h"
#include "sdk/proxies/GooglePlayGamesLogin.h"
#include "sdk/proxies/LineLoginProxy.h"
#include "sdk/proxies/MailboxLoginProxy.h"
#include "sdk/proxies/PhoneLoginProxy.h"
#include "sdk/proxies/SDKAuthGoogle.h"
#include "sdk/proxies/TwitterLogin.h"
#include "sdk/util/ReflectionUtils.h"

namespace ZUB::LoginProxies {
namespace {

template <class T>
void RegisterOnce(Login::Platform platform)
{
    if (!Login::Proxy::P(platform)) {
        Login::Proxy::Register(New<T>());
    }
}

/// The engine reaches the Android proxy's hooks by name, as it would reach a proxy that a port adds.
void RegisterAndroidHooks()
{
    ReflectionUtils& reflection = ReflectionUtils::GetInstance();
    const auto hook = [](void (AndroidLoginProxy::*method)()) {
        return [method](Login::Proxy* proxy, const ReflectionUtils::Arguments&) -> std::any {
            if (auto* android = dynamic_cast<AndroidLoginProxy*>(proxy)) {
                (android->*method)();
            }
            return {};
        };
    };
    reflection.Register("ZUB.AndroidLoginProxy", "NotifyNineGameAuthorizeSucceed",
                        hook(&AndroidLoginProxy::NotifyNineGameAuthorizeSucceed));
    reflection.Register("ZUB.AndroidLoginProxy", "NotifyOneClickAuthorizeSucceed",
                        hook(&AndroidLoginProxy::NotifyOneClickAuthorizeSucceed));
}

} // namespace

void BootstrapInit()
{
    RegisterAndroidHooks();
    RegisterOnce<AMLoginProxy>(Login::Platform::Anonymous);
    RegisterOnce<MailboxLoginProxy>(Login::Platform::Email);
    RegisterOnce<PhoneLoginProxy>(Login::Platform::Phone);
    RegisterOnce<SDKAuthGoogle>(Login::Platform::GooglePlusV3);
    RegisterOnce<FBLoginProxy>(Login::Platform::Facebook);
    RegisterOnce<GooglePlayGamesLogin>(Login::Platform::GooglePlayGames);
    RegisterOnce<TwitterLogin>(Login::Platform::Twitter);
    RegisterOnce<AndroidLoginProxy>(Login::Platform::Android);
    RegisterOnce<LineLoginProxy>(Login::Platform::Line);
}

std::vector<Login::Platform> Platforms()
{
    return Login::Proxy::Platforms();
}

} // namespace ZUB::LoginProxies
