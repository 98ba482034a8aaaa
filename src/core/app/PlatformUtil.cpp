/*
 * Answers platform questions with fixed Android values, or with data from the engine's device and
 * product records.
 */
#include "core/app/PlatformUtil.h"

#include "core/Fwd.h"
#include "engine/platform/Device.h"
#include "engine/platform/Links.h"
#include "engine/platform/Product.h"

namespace QEL::PlatformUtil {

// Stops the build for any other platform, where the constants and the market link below would be
// wrong.
static_assert(Product::kPlatform == RuntimePlatform::Android, "another platform has another name, channel and store");

std::string GetPlatformName()
{
    return "ANDROID";
}

int GetPublishChannelCode()
{
    return 2;
}

float GetTotalMemorySize()
{
    return static_cast<float>(Device::Profile().MemoryMegabytes);
}

void OpenMarket()
{
    Links::Open("market://details?id=" + Product::Current().Identifier);
}

} // namespace QEL::PlatformUtil
