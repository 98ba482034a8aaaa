#pragma once

#include <cstdint>
#include <type_traits>

namespace Q7::ScriptGame::GeneralUtil {

// Flag operations on an enumeration whose values are bits.

template <class T>
    requires std::is_enum_v<T>
constexpr T Add(T original, T value)
{
    using Bits = std::make_unsigned_t<std::underlying_type_t<T>>;
    return static_cast<T>(static_cast<Bits>(original) | static_cast<Bits>(value));
}

template <class T>
    requires std::is_enum_v<T>
constexpr T Remove(T original, T value)
{
    using Bits = std::make_unsigned_t<std::underlying_type_t<T>>;
    return static_cast<T>(static_cast<Bits>(original) & ~static_cast<Bits>(value));
}

/// Every bit of `value` is set in `original`; nothing is always contained.
template <class T>
    requires std::is_enum_v<T>
constexpr bool Contains(T original, T value)
{
    using Bits = std::make_unsigned_t<std::underlying_type_t<T>>;
    return (static_cast<Bits>(value) & ~static_cast<Bits>(original)) == 0;
}

} // namespace Q7::ScriptGame::GeneralUtil
