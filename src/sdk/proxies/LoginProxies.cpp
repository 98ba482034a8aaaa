#include "sdk/proxies/LoginProxies.h"

#include "sdk/proxies/AMLoginProxy.h"
#include "sdk/proxies/MailboxLoginProxy.h"
#include "sdk/proxies/PhoneLoginProxy.h"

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
    // TODO(feature): the proxies of the outside platforms, behind their desktop stand-ins.
}

std::vector<Login::Platform> Platforms()
{
    return Login::Proxy::Platforms();
}

} // namespace ZUB::LoginProxies
