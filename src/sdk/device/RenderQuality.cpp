/*
 * Rates a device as low, medium or high quality and records the reasons in a code. The processor's
 * speed sets a level from 0 to 2, and the later steps can only lower it. Too few processors,
 * little memory or a slow processor end the rating early; only the other devices go on to
 * LimitByGraphics. Each group of reasons has its own hexadecimal digit, so adding one leaves the
 * others as they are.
 */
#include "sdk/device/RenderQuality.h"

#include "engine/platform/Device.h"

#include <algorithm>
#include <string_view>

namespace ZUB {
namespace {

constexpr std::string_view kWeakGraphics[] = {
    "Adreno (TM) 418",      "Adreno (TM) 420", "Adreno (TM) 430", "Adreno (TM) 508", "Adreno (TM) 509",
    "Adreno (TM) 510",      "Adreno (TM) 512", "Adreno (TM) 610", "Adreno (TM) 612", "Adreno (TM) 615",
    "PowerVR Rogue GM9446", "Mali-G51",        "Mali-G52 MC2",    "Mali-G52 MP1",    "Mali-G71 MP8",
    "Mali-G72 MP3",         "Mali-T760 MP8",   "Mali-T830 MP3",   "Mali-T860 MP4",   "Mali-T880 MP12",
};

constexpr std::string_view kVeryWeakGraphics[] = {
    "Adreno (TM) 306", "Adreno (TM) 308", "Adreno (TM) 405",     "Adreno (TM) 504",      "Adreno (TM) 505",
    "Adreno (TM) 506", "Mali-450 MP4",    "Mali-G71 MP1",        "Mali-G71 MP2",         "Mali-T604 MP4",
    "Mali-T628 MP4",   "Mali-T628 MP6",   "Mali-T720 MP1",       "Mali-T720 MP2",        "Mali-T760 MP2",
    "Mali-T760 MP4",   "Mali-T760 MP6",   "Mali-T830 MP1",       "Mali-T830 MP2",        "Mali-T860 MP2",
    "Mali-T880 MP2",   "Mali-T880 MP4",   "PowerVR Rogue G6200", "PowerVR Rogue GE8100", "PowerVR Rogue GE8320",
};

constexpr uint32_t kFewProcessors = 0x1;
/// Plus the level that the processor's speed allows.
constexpr uint32_t kProcessorLevel = 0x2;
constexpr uint32_t kMemoryUnknown = 0x100;
constexpr uint32_t kLittleMemory = 0x200;
/// Times the levels that the graphics device costs.
constexpr uint32_t kGraphicsPenalty = 0x10000;
constexpr uint32_t kLittleGraphicsMemory = 0x100000;
constexpr uint32_t kSomeGraphicsMemory = 0x200000;

int LevelOfProcessor(int megahertz)
{
    if (megahertz <= 1800) {
        return 0;
    }
    return megahertz <= 2200 ? 1 : 2;
}

int PenaltyOfGraphics(std::string_view name)
{
    if (std::ranges::count(kVeryWeakGraphics, name) > 0) {
        return 2;
    }
    return std::ranges::count(kWeakGraphics, name) > 0 ? 1 : 0;
}

// For example level 2 with code 0x4, a Mali-G72 MP3 and 1024 MB: the penalty of 1 gives level 1
// and 0x10004, the memory keeps level 1 and adds 0x200000, so the result is medium with 0x210004.
QualityRating LimitByGraphics(const DeviceProfile& device, int level, uint32_t code)
{
    const int penalty = PenaltyOfGraphics(device.GraphicsName);
    level -= penalty;
    code += kGraphicsPenalty * penalty;
    if (device.GraphicsMemoryMegabytes <= 512) {
        level = 0;
        code |= kLittleGraphicsMemory;
    } else if (device.GraphicsMemoryMegabytes <= 1024) {
        level = std::min(level, 1);
        code |= kSomeGraphicsMemory;
    }
    // Level 1 less a penalty of 2 is -1, which is no quality, so it is raised to 0.
    return {static_cast<RenderQuality>(std::max(level, 0)), code};
}

} // namespace

QualityRating RateHardware(const DeviceProfile& device)
{
    if (device.ProcessorCount < 4) {
        return {RenderQuality::LowQuality, kFewProcessors};
    }
    const int level = LevelOfProcessor(device.ProcessorMegahertz);
    uint32_t code = kProcessorLevel + level;
    // An unknown size only leaves its mark in the code and does not lower the level.
    if (device.MemoryMegabytes <= 0) {
        code |= kMemoryUnknown;
    } else if (device.MemoryMegabytes <= 1000) {
        return {RenderQuality::LowQuality, code | kLittleMemory};
    }
    // Level 0 cannot sink further, so the graphics are not looked at and their digits stay 0,
    // whatever the graphics device is.
    return level == 0 ? QualityRating{RenderQuality::LowQuality, code} : LimitByGraphics(device, level, code);
}

} // namespace ZUB
