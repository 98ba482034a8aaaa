#pragma once

#include "core/resource/DisplayKeyMap.h"

#include <string>

namespace QEL {

inline namespace DisplayKeyExtension {

/// The path of a display key's asset of one kind. Empty, after a line in the log, if there is none. Main thread only.
std::string ToDisplayKeyAssetPath(int displayKey, DisplayKeyType type = DisplayKeyType::Icon);

} // namespace DisplayKeyExtension
} // namespace QEL
