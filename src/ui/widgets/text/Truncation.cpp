/*
 * Cuts a string to a display width. Emoji first become bracket tags; the tagged text is then
 * walked unit by unit, a unit being one tag or one code point, and the running sum of widths
 * decides where to cut.
 */
#include "ui/widgets/text/Truncation.h"

#include "base/text/Utf.h"
#include "core/log/D.h"
#include "ui/widgets/text/EmojiTags.h"

namespace QEL::UI {

namespace {

constexpr float kNarrowLength = 0.425f;
constexpr float kCapitalLength = 1.3f;
constexpr float kIdeographLength = 1.6f;
constexpr float kTagLength = 5;

/// Moves past the tag or the character at `offset`, and gives its display length.
float SkipUnit(std::string_view text, std::size_t& offset)
{
    // Any bracketed span counts as a tag, whatever it holds. A "[" with no "]" after it is
    // measured as a plain character.
    const std::size_t tagEnd = text[offset] == '[' ? text.find(']', offset) : std::string_view::npos;
    if (tagEnd == std::string_view::npos) {
        return UIHelper::GetDisplayLength(NextCodePoint(text, offset));
    }
    offset = tagEnd + 1;
    return kTagLength;
}

} // namespace

std::string TagEmoji(std::string_view text)
{
    return ZUB::Foundation::ReplaceEmojiInStringWithTag(text, "[0#", "]");
}

float UIHelper::GetDisplayLength(char32_t character)
{
    if (std::u32string_view(U"tilj1").find(character) != std::u32string_view::npos) {
        return kNarrowLength;
    }
    if (character >= U'A' && character <= U'Z') {
        return kCapitalLength;
    }
    if (character >= 0x4E00 && character <= 0x9FBB) {
        return kIdeographLength;
    }
    // The rest count by their UTF-8 bytes: "a" gives 1, "é" gives 2.
    std::string encoded;
    AppendUtf8(encoded, character);
    return static_cast<float>(encoded.size());
}

bool UIHelper::TruncateStringWithLength(std::string_view source, int displayLen, std::string& ret)
{
    ret = TagEmoji(source);
    if (!ret.empty() && displayLen < 0) {
        D::Error("Illegal arguments");
        return false;
    }
    float length = 0;
    for (std::size_t offset = 0; offset < ret.size();) {
        const std::size_t unitStart = offset;
        length += SkipUnit(ret, offset);
        // An exact fit stays whole. With a limit of 2, "AB" reaches 2.6 and is cut to "A".
        if (length > static_cast<float>(displayLen)) {
            ret.resize(unitStart);
            return true;
        }
    }
    return false;
}

} // namespace QEL::UI
