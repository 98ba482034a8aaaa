#pragma once

#include "base/object/CallbackList.h"
#include "core/Fwd.h"
#include "core/quality/RenderQuality.h"

#include <cstdint>
#include <functional>
#include <string>

namespace QEL {

/// The render-quality level: the player's saved choice, else what suits the device. Main thread only.
class GameQuality
{
public:
    struct DeviceRating
    {
        RenderQuality Quality = RenderQuality::HighQuality;
        uint32_t CheckCode = 0; ///< Bits that tell why.
    };

    /// Judges the device. The boot object sets it; without it every device rates high.
    static inline std::function<DeviceRating()> RateDevice;

    /// Reads the saved level and `QualityConfig`, afresh. The first use of the level does so by itself.
    static void Init();

    static RenderQuality Quality();

    /// Does nothing for the current level, or for a value that is no level.
    static void SetQuality(RenderQuality quality, bool saveToPrefs = true);

    /// (previous, new).
    static CallbackList<RenderQuality, RenderQuality>& QualityChanged();

    /// The name of the rendering variant in use.
    static std::string Variant();

    static RenderQuality GetDefaultQuality();
    static uint32_t DefaultQualityCheckCode();
    static std::string DefaultQualityCheckCodeToString();

    /// The frames per second that the current level aims at.
    static int TargetFrameRate();

    /// In pixels. No level lowers the resolution, so the raw width is the width.
    static int ScreenWidth();
    static int ScreenHeight();
    static int RawScreenWidth() { return ScreenWidth(); }
};

} // namespace QEL
