#pragma once

#include "base/math/Rect.h"
#include "core/Fwd.h"
#include "ui/safearea/AndroidDeviceInfo.h"

#include <string_view>

namespace QEL {

/// What a phone says about its screen. Sizes are in pixels.
struct ScreenFacts
{
    Vector2 Size;
    Rect ReportedSafeArea;
    /// In this orientation the notch is on the right.
    bool IsLandscapeRight = false;
    /// The width before the game lowered the resolution, in whose pixels the status bar is measured.
    int RawWidth = 0;
    int StatusBarHeight = 0;
    AndroidDeviceInfo Android;
    std::string_view Model;
};

/// The reported safe area, corrected for what Android phones get wrong about their notch.
Rect CorrectSafeArea(const ScreenFacts& screen);

} // namespace QEL
