#pragma once

#include <string>
#include <string_view>
#include <vector>

// Turns the emoji of a text into tags that name them, so that they can be drawn as sprites. Any thread.

namespace ZUB::Foundation {

/// One code point that belongs to an emoji.
struct EmojiCodePoint
{
    char32_t EmojiPoint = 0;
    /// Where it stands in the UTF-8 text, and how long it is there.
    std::size_t Offset = 0;
    std::size_t Length = 0;

    std::size_t End() const { return Offset + Length; }
};

/// Replaces each emoji by the start tag, its code points in hexadecimal joined by "_", and the end tag.
///
/// An emoji is whatever lies beyond the basic plane or is followed by the variation selector, together with the
/// selectors, skin tones and joined emoji that directly follow it. A joiner anywhere else stays text.
std::string ReplaceEmojiInStringWithTag(std::string_view text, std::string_view startTag, std::string_view endTag);

/// The same; `list` receives the code points that went into tags, in the order of the text.
std::string ReplaceEmojiInStringWithTagEx(std::string_view text, std::vector<EmojiCodePoint>& list,
                                          std::string_view startTag, std::string_view endTag);

} // namespace ZUB::Foundation
