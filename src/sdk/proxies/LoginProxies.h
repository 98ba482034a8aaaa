#pragma once

#include "sdk/login/Platform.h"

#include <vector>

/// The log-in proxies of all platforms that this client supports.
namespace ZUB::LoginProxies {

/// Registers each proxy that is not registered yet. The account layer runs it at its first use; a port may run it
/// earlier, after registering proxies of its own.
void BootstrapInit();
/// Those that are registered.
std::vector<Login::Platform> Platforms();

} // namespace ZUB::LoginProxies
