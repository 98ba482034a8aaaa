#pragma once

#include "core/Fwd.h"

namespace QEL::Login {

enum class Platform
{
    Facebook = 1,
    GooglePlay,
    GooglePlus,
    WeiXin,
    QQ,
    WeiBo,
    Anonymous,
};

/// Stands for one platform through which a player can log in. Main thread only.
class Proxy : public Object
{
public:
    const Platform Mode;

    /// Throws std::invalid_argument if the platform has a proxy already.
    static void Register(const Ptr<Proxy>& proxy);
    static Ptr<Proxy> Find(Platform mode);

protected:
    explicit Proxy(Platform mode) : Mode(mode) {}
};

/// The log-in without an account.
class AMLoginProxy final : public Proxy
{
public:
    AMLoginProxy() : Proxy(Platform::Anonymous) {}

    /// Registers the proxy, once. Run it before the first scene loads.
    static void BootstrapInit();
};

} // namespace QEL::Login
