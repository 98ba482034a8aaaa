#pragma once

#include "base/containers/OrderedMap.h"
#include "base/object/Ptr.h"
#include "base/text/EnumNames.h"

#include <stdexcept>

namespace QEL {

/// Where the proxies of one kind of outside service wait, one per platform or mode, in the order of registration.
/// A facade looks its proxy up and does nothing without one. Main thread only.
///
///     class Proxy : public Object, public ProxyRegistry<Proxy, Mode> { ... };
///     Proxy::Register(New<FacebookShare>());
///     if (Proxy* proxy = Proxy::P(Mode::Facebook)) { proxy->Init(...); }
template <class ProxyType, class Key>
class ProxyRegistry
{
public:
    /// Throws std::invalid_argument for a key that has a proxy already, which stays.
    static void Register(const Ptr<ProxyType>& proxy)
    {
        const Key key = proxy->mode();
        if (Proxies().contains(key)) {
            throw std::invalid_argument("a proxy is registered already for " + EnumName(key));
        }
        Proxies()[key] = proxy;
    }

    /// Null when none is registered.
    static ProxyType* P(Key key)
    {
        const auto found = Proxies().find(key);
        return found == Proxies().end() ? nullptr : found->second.Get();
    }

    /// Calls every proxy in the order of registration. What one throws ends the walk and reaches the caller.
    template <class Method, class... Args>
    static void ForEach(Method method, const Args&... args)
    {
        for (const Ptr<ProxyType>& proxy : Proxies().Values()) {
            ((*proxy).*method)(args...);
        }
    }

    /// Forgets every proxy, as a new process would.
    static void Reset() { Proxies().clear(); }

    static OrderedMap<Key, Ptr<ProxyType>>& Proxies()
    {
        static OrderedMap<Key, Ptr<ProxyType>> proxies;
        return proxies;
    }
};

} // namespace QEL
