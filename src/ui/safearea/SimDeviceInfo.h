#pragma once

#include "base/math/Rect.h"
#include "core/Fwd.h"

namespace QEL {

enum class SimDevice
{
    None = 0,
    iPhoneX = 1,
    iPhoneXsMax = 2,
    Pixel3XL_LSL = 3,
    Pixel3XL_LSR = 4,
    /// The present screen with a notch of a given size.
    CurrentScreen_NotchSize = 5,
};

/// The safe areas of some phones, to try a window against a notch without one.
class SimDeviceInfo
{
public:
    /// In pixels of a screen of that size, which is upright unless it is wider than high.
    static Rect SafeArea(SimDevice device, Vector2 screenSize, int notchSize);
};

} // namespace QEL
