#pragma once

#include "painter/Picture.h"

#include <optional>

namespace painter {

/// The colour glyph of a code point, premultiplied; none when the emoji font lacks it.
/// Throws `std::runtime_error` when that font is not installed. For one thread.
std::optional<Picture> RenderEmoji(char32_t codePoint);

} // namespace painter
