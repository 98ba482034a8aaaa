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
};

} // namespace sandbox
