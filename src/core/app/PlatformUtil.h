#pragma once

#include <string>

namespace QEL::PlatformUtil {

std::string GetPlatformName();
int GetPublishChannelCode();

/// In megabytes.
float GetTotalMemorySize();

/// Opens the game's page in the device's store.
void OpenMarket();

} // namespace QEL::PlatformUtil
