#pragma once

#include "sandbox/Fwd.h"

namespace sandbox {

/// One thing that the sandbox offers, such as log-in or the content server. Its constructor takes the `Sandbox` and
/// adds its handlers, routes and ticks to the hosts. The hosts have stopped by the time that it is destroyed.
class Service
{
public:
    Service() = default;
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;
    virtual ~Service() = default;

    /// Called once the whole start has succeeded, as the hosts begin to serve. A service with a port of its own serves
    /// on it only from here: what came meanwhile waits, and a start that fails answers none of it.
    virtual void StartServing() {}
};

} // namespace sandbox
