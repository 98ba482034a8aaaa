#pragma once

/// The store proxies of all payment channels that this client supports.
namespace ZUB::PayProxies {

/// Makes and registers each proxy that is not registered yet. The game runs it once before the first scene loads.
void BootstrapInit();
/// Makes them anew, as a new process has them.
void Reset();

} // namespace ZUB::PayProxies
