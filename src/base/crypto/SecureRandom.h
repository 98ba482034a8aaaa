#pragma once

#include "base/bytes/Bytes.h"

#include <string>
#include <string_view>

namespace base {

/// Bytes that nobody can predict, whatever the seed of Random.
Bytes SecureRandomBytes(size_t count);

/// A new random GUID: 32 lower-case hexadecimal digits in groups of 8-4-4-4-12.
std::string NewGuid();
/// The same without the hyphens.
std::string NewGuidDigits();
/// Whether a text has the form of NewGuidDigits: 32 lower-case hexadecimal digits, nothing else.
bool IsGuidDigits(std::string_view text);

} // namespace base
