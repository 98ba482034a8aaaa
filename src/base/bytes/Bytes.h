/*
 * Gives the code one type for owned bytes and one for borrowed ones, and converts between them and
 * text byte for byte; a view is valid only while the viewed memory stays in place.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace base {

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;

/// Views of the same memory.
inline ByteSpan AsBytes(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(ByteSpan bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// Copies.
inline Bytes ToBytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

inline std::string ToText(ByteSpan bytes)
{
    return std::string(AsText(bytes));
}

} // namespace base
