#pragma once

#include <cstdint>

namespace engine {

/// Bold and italic are bits, so that nested markup can add one to the other.
enum class FontStyle : std::uint8_t
{
    Normal = 0,
    Bold = 1,
    Italic = 2,
    BoldAndItalic = 3,
};

constexpr FontStyle operator|(FontStyle a, FontStyle b)
{
    return static_cast<FontStyle>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr bool HasStyle(FontStyle style, FontStyle part)
{
    return (style | part) == style;
}

} // namespace engine
