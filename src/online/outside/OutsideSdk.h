#pragma once

#include "online/Fwd.h"

#include <memory>

namespace QEL {

/// The slot of one outside service's SDK, which a port installs. This client ships none: without one the service's
/// proxy is not registered, and its facade answers nothing. Tests install stand-ins that succeed or refuse.
template <class Sdk>
class OutsideSdk
{
public:
    static const std::shared_ptr<Sdk>& Installed() { return Slot(); }
    static void Install(std::shared_ptr<Sdk> sdk) { Slot() = std::move(sdk); }

private:
    static std::shared_ptr<Sdk>& Slot()
    {
        static std::shared_ptr<Sdk> sdk;
        return sdk;
    }
};

} // namespace QEL
