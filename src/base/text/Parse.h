#pragma once

#include "base/text/FormatError.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace base {

/// Reads a whole text as a number or a bool; none if anything is left over or the value does not fit.
///
/// White space around the value and one leading sign are allowed. Floating-point texts use "." and may have an
/// exponent or be "NaN", "Infinity" or "-Infinity". A bool is "true" or "false" in any case.
/// Defined for bool, float, double and the integer types of 8 to 64 bits.
template <class T>
std::optional<T> TryParse(std::string_view text);

/// As TryParse(), but throws FormatError, or OverflowError for a number that is well formed but outside the type.
template <class T>
T Parse(std::string_view text);

template <class T>
T ParseOr(std::string_view text, T fallback)
{
    return TryParse<T>(text).value_or(fallback);
}

/// Reads hexadecimal digits, with no prefix or sign.
std::optional<uint64_t> TryParseHex(std::string_view text);

} // namespace base
