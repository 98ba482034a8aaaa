/*
 * Keeps one log-in proxy per platform in a shared map, filled by Register and read by Find.
 */
#include "core/sdkhost/LoginProxy.h"

#include "base/object/Immortal.h"

#include <map>
#include <stdexcept>

namespace QEL::Login {
namespace {

using Proxies = std::map<Platform, Ptr<Proxy>>;

} // namespace

void Proxy::Register(const Ptr<Proxy>& proxy)
{
    // emplace leaves an existing entry in place, so the first proxy survives the exception.
    if (!Immortal<Proxies>().emplace(proxy->Mode, proxy).second) {
        throw std::invalid_argument("the platform has a log-in proxy already");
    }
}

Ptr<Proxy> Proxy::Find(Platform mode)
{
    const auto found = Immortal<Proxies>().find(mode);
    return found == Immortal<Proxies>().end() ? nullptr : found->second;
}

void AMLoginProxy::BootstrapInit()
{
    // Checked first, so that a repeated call does not throw.
    if (!Find(Platform::Anonymous)) {
        Register(New<AMLoginProxy>());
    }
}

} // namespace QEL::Login
