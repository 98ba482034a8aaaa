/*
 * Supplies safe areas for trying out notches on a screen that has none. A device picks a pair of
 * fractional rectangles, the screen's shape picks one of the pair, and scaling turns it into
 * pixels, so the result fits any resolution.
 */
#include "ui/safearea/SimDeviceInfo.h"

namespace QEL {

namespace {

/// As fractions of the screen.
struct SafeAreas
{
    Rect Portrait;
    Rect Landscape;
};

// The landscape area is inset by about 0.054 on both sides, which CorrectSafeArea later reduces to
// the notch's side.
constexpr SafeAreas NSA_iPhoneX{{0, 0.04187192f, 1, 0.9039409f}, {0.054187194f, 0.056f, 0.89162564f, 0.944f}};
constexpr SafeAreas NSA_iPhoneXsMax{{0, 0.03794643f, 1, 0.9129464f},
                                    {0.04910714f, 0.050724637f, 0.90178573f, 0.9492754f}};
// The two Pixel entries differ in landscape only: this one loses its right edge, the next one its
// left.
constexpr SafeAreas NSA_Pixel3XL_LSL{{0, 0, 1, 0.94222975f}, {0, 0, 0.94222975f, 1}};
constexpr SafeAreas NSA_Pixel3XL_LSR{{0, 0, 1, 0.94222975f}, {0.05777027f, 0, 0.94222975f, 1}};

SafeAreas SafeAreasOf(SimDevice device, Vector2 screenSize, float notchSize)
{
    switch (device) {
    case SimDevice::iPhoneX:
        return NSA_iPhoneX;
    case SimDevice::iPhoneXsMax:
        return NSA_iPhoneXsMax;
    case SimDevice::Pixel3XL_LSL:
        return NSA_Pixel3XL_LSL;
    case SimDevice::Pixel3XL_LSR:
        return NSA_Pixel3XL_LSR;
    case SimDevice::CurrentScreen_NotchSize:
        // On a 1000 x 2000 screen a notch of 100 leaves a height of 0.95, or 1900 pixels. On 2000
        // x 1000 it makes x start at 0.05, or 100 pixels.
        return {{0, 0, 1, 1 - notchSize / screenSize.y}, Rect::MinMaxRect(notchSize / screenSize.x, 0, 1, 1)};
    default:
        return {{0, 0, 1, 1}, {0, 0, 1, 1}};
    }
}

} // namespace

Rect SimDeviceInfo::SafeArea(SimDevice device, Vector2 screenSize, int notchSize)
{
    const SafeAreas areas = SafeAreasOf(device, screenSize, static_cast<float>(notchSize));
    // A square screen counts as upright.
    const Rect& area = screenSize.x > screenSize.y ? areas.Landscape : areas.Portrait;
    return {Vector2::Scale(area.Position(), screenSize), Vector2::Scale(area.Size(), screenSize)};
}

} // namespace QEL
