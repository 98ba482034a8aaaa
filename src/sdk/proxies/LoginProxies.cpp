#include "sdk/proxies/LoginProxies.h"

#include "sdk/proxies/AMLoginProxy.h"
#include "sdk/proxies/FBLoginProxy.h"
#include "sdk/proxies/GooglePlayGamesLogin.h"
#include "sdk/proxies/MailboxLoginProxy.h"
#include "sdk/proxies/PhoneLoginProxy.h"
#include "sdk/proxies/SDKAuthGoogle.h"
#include "sdk/proxies/TwitterLogin.h"

namespace ZUB::LoginProxies {
namespace {

template <class T>
void RegisterOnce(Login::Platform platform)
{
    if (!Login::Proxy::P(platform)) {
        Login::Proxy::Register(New<T>());
    }
}

} // namespace

void BootstrapInit()
{
    RegisterOnce<AMLoginProxy>(Login::Platform::Anonymous);
    RegisterOnce<MailboxLoginProxy>(Login::Platform::Email);
    RegisterOnce<PhoneLoginProxy>(Login::Platform::Phone);
    RegisterOnce<SDKAuthGoogle>(Login::Platform::GooglePlusV3);
    RegisterOnce<FBLoginProxy>(Login::Platform::Facebook);
    RegisterOnce<GooglePlayGamesLogin>(Login::Platform::GooglePlayGames);
    RegisterOnce<TwitterLogin>(Login::Platform::Twitter);
    // TODO(feature): the proxies of LINE and of the Android channel.
}

std::vector<Login::Platform> Platforms()
{
    return Login::Proxy::Platforms();
}

} // namespace ZUB::LoginProxies
