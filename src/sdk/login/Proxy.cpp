/*
 * Keeps one proxy for each platform in a single ordered table, which the log-in steps search by
 * platform, beside one profile that the proxies share.
 */
#include "sdk/login/Proxy.h"

#include "base/object/Immortal.h"

namespace ZUB::Login {
namespace {

using ProxyTable = OrderedMap<Platform, Ptr<Proxy>>;

} // namespace

void Proxy::Register(Ptr<Proxy> proxy)
{
    // Read first, since the next line moves the proxy away.
    const Platform platform = proxy->mode;
    Immortal<ProxyTable>().Add(platform, std::move(proxy));
}

Proxy* Proxy::P(Platform mode)
{
    return Immortal<ProxyTable>().GetOr(mode).Get();
}

Proxy* Proxy::POrAndroid(Platform mode)
{
    // A platform's own proxy wins over the Android channel's.
    Proxy* proxy = P(mode);
    return proxy ? proxy : P(Platform::Android);
}

std::vector<Platform> Proxy::Platforms()
{
    std::vector<Platform> platforms;
    for (const auto& [platform, proxy] : Immortal<ProxyTable>()) {
        platforms.push_back(platform);
    }
    return platforms;
}

ChannelProfile& Proxy::Profile()
{
    return Immortal<ChannelProfile>();
}

void Proxy::Reset()
{
    Immortal<ProxyTable>().clear();
    Profile() = {};
}

} // namespace ZUB::Login
