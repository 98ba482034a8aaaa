#pragma once

#include "engine/java/JavaObject.h"
#include "sdk/Fwd.h"

namespace ZUB {

/// Stands in for the SDK's Java classes on a desktop. The window's pause becomes the foreground notice; there is no
/// store, no push service and no advertising id, and it says so. The pickers of pictures answer as a test asks.
class DesktopAndroid
{
public:
    static constexpr const char* kNotAvailable = "not available";

    /// Registers the classes with the Java bridge. Gives the channel's singleton, whose methods a test may replace.
    static JavaObject Install();
};

} // namespace ZUB
