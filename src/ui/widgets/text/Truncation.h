#pragma once

#include <string>
#include <string_view>

namespace QEL::UI {

/// The text with each emoji written as a sprite tag of sheet 0, such as "[0#1F44D]".
std::string TagEmoji(std::string_view text);

namespace UIHelper {

/// Roughly how wide a character is, where a small Latin letter is 1.
float GetDisplayLength(char32_t character);

/// Gives `ret` the source with its emoji tagged, cut where its display length would pass `displayLen`, and tells
/// whether it was cut. A tag in brackets counts as 5 and is never split.
bool TruncateStringWithLength(std::string_view source, int displayLen, std::string& ret);

} // namespace UIHelper

} // namespace QEL::UI
