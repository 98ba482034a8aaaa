#pragma once

#include <cstdint>
#include <string_view>

namespace QEL::Map::Utils {

/// The hash of property names: one at a time over the text's UTF-16 units, with arithmetic right shifts, in signed
/// 32-bit arithmetic that wraps. The empty text hashes to 0. Map data stores it, so it must not change.
int32_t JenkinsHash(std::string_view text);

} // namespace QEL::Map::Utils
