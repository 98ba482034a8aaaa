#pragma once

#include "base/text/EnumNames.h"
#include "sdk/Fwd.h"

#include <cstdint>

namespace engine {
struct DeviceProfile;
}

namespace ZUB {

enum class RenderQuality
{
    LowQuality,
    MediumQuality,
    HighQuality,
};
ENUM_NAMES(RenderQuality, LowQuality, MediumQuality, HighQuality)

struct QualityRating
{
    RenderQuality Quality = RenderQuality::LowQuality;
    /// The reasons: a digit each for the processor, the memory, the graphics device and the graphics memory.
    uint32_t CheckCode = 0;
};

/// The quality that the hardware can be expected to draw.
QualityRating RateHardware(const DeviceProfile& device);

} // namespace ZUB
