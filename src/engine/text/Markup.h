#pragma once

#include "base/math/Color.h"
#include "engine/Fwd.h"
#include "engine/text/FontStyle.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

struct TextStyle
{
    int Size = 0;
    FontStyle Style = FontStyle::Normal;
    base::Color Color;
};

/// One UTF-16 unit of a text, with the style that the markup around it gives it.
struct StyledUnit
{
    enum class Role : std::uint8_t
    {
        Character,
        Placeholder, ///< The first unit of a quad tag: an empty box that stands on the baseline.
        Hidden,      ///< Markup, or the second half of a surrogate pair.
    };

    Role Is = Role::Hidden;
    char32_t Code = 0;
    TextStyle Style;
    float PlaceholderWidth = 0;
    float PlaceholderHeight = 0;
};

/// The largest font size that a tag or a setting can ask for.
constexpr int kMaxFontSize = 500;

/// Gives one entry per unit of `text`. With `richText` it reads the tags b, i, size, color, material and quad; any
/// other tag, and a closing tag that closes nothing, is ordinary text. A colour tag keeps the text's own opacity
/// as a factor, so that fading a label fades all of it.
std::vector<StyledUnit> ParseMarkup(std::u16string_view text, const TextStyle& style, bool richText);

} // namespace engine
