#pragma once

#include "base/bytes/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

// Bytes as printable text.
namespace base {

/// Lower-case digits.
std::string ToHex(ByteSpan bytes);
std::optional<Bytes> TryFromHex(std::string_view text);

std::string ToBase64(ByteSpan bytes);
/// Needs the padding, and skips white space.
std::optional<Bytes> TryFromBase64(std::string_view text);
/// Throws FormatError.
Bytes FromBase64(std::string_view text);

/// The alphabet with "-" and "_", without padding.
std::string ToBase64Url(ByteSpan bytes);
std::optional<Bytes> TryFromBase64Url(std::string_view text);

/// Writes "%XX" for all but letters, digits and "-._~".
std::string UrlEncode(std::string_view text);
/// Undoes "%XX"; a malformed escape stays as it is.
std::string UrlDecode(std::string_view text);
/// As UrlDecode(), and "+" is a space.
std::string FormDecode(std::string_view text);

} // namespace base
