#pragma once

#include "core/Fwd.h"

#include <string_view>

namespace engine {
class Text;
}

namespace QEL::UI::TextExtension {

/// The width of a text on one line, in the font and size of a text component and in normal style.
int GetTextLength(const Ref<Text>& textComponent, std::string_view text);

} // namespace QEL::UI::TextExtension
