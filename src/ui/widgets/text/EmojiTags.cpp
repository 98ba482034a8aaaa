/*
 * Decodes the text into code points that remember their byte offsets, then walks them from the
 * front and asks at each one how long an emoji starts there. Found emoji are written as tags, and
 * the stretches between them are copied unchanged from the input. The offsets refer to the input,
 * which is never edited.
 */
#include "ui/widgets/text/EmojiTags.h"

#include "base/text/Format.h"
#include "base/text/Utf.h"

#include <span>

namespace ZUB::Foundation {

namespace {

constexpr char32_t kJoiner = 0x200D;
constexpr char32_t kSelector = 0xFE0F;
constexpr char32_t kLastOfBasicPlane = 0xFFFF;

bool IsModifier(char32_t code)
{
    constexpr char32_t kLightestSkin = 0x1F3FB;
    constexpr char32_t kDarkestSkin = 0x1F3FF;
    return code == kSelector || (code >= kLightestSkin && code <= kDarkestSkin);
}

std::vector<EmojiCodePoint> Decode(std::string_view text)
{
    std::vector<EmojiCodePoint> points;
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t start = offset;
        // Moves the offset past the code point, so the difference from the start is its length in
        // bytes.
        const char32_t code = base::NextCodePoint(text, offset);
        points.push_back({code, start, offset - start});
    }
    return points;
}

bool BeginsWithEmoji(std::span<const EmojiCodePoint> points)
{
    // Without this test a joiner followed by a selector would pass as an emoji.
    if (points.empty() || points[0].EmojiPoint == kJoiner) {
        return false;
    }
    return points[0].EmojiPoint > kLastOfBasicPlane || (points.size() > 1 && points[1].EmojiPoint == kSelector);
}

/// How many code points the emoji at the start has; 0 if there is none.
std::size_t LeadingEmojiLength(std::span<const EmojiCodePoint> points)
{
    if (!BeginsWithEmoji(points)) {
        return 0;
    }
    std::size_t length = 1;
    while (length < points.size()) {
        // A modifier adds itself. A joiner adds two, itself and the first code point of the joined
        // emoji, whose own modifiers follow in later rounds: 1F469 200D 1F4BB goes from length 1
        // to 3. A joiner with no emoji after it ends the run, and two emoji without a joiner
        // become two tags.
        if (IsModifier(points[length].EmojiPoint)) {
            length += 1;
        } else if (points[length].EmojiPoint == kJoiner && BeginsWithEmoji(points.subspan(length + 1))) {
            length += 2;
        } else {
            break;
        }
    }
    return length;
}

std::string NameOf(std::span<const EmojiCodePoint> emoji)
{
    std::string name;
    for (const EmojiCodePoint& point : emoji) {
        // The numbers are not padded: 1F44D with a skin tone gives "1F44D_1F3FD", and A9 with the
        // selector "A9_FE0F".
        name += base::Format(name.empty() ? "{0:X}" : "_{0:X}", static_cast<int>(point.EmojiPoint));
    }
    return name;
}

} // namespace

std::string ReplaceEmojiInStringWithTag(std::string_view text, std::string_view startTag, std::string_view endTag)
{
    std::vector<EmojiCodePoint> list;
    return ReplaceEmojiInStringWithTagEx(text, list, startTag, endTag);
}

std::string ReplaceEmojiInStringWithTagEx(std::string_view text, std::vector<EmojiCodePoint>& list,
                                          std::string_view startTag, std::string_view endTag)
{
    list.clear();
    const std::vector<EmojiCodePoint> points = Decode(text);
    std::string tagged;
    std::size_t copied = 0;
    for (std::span<const EmojiCodePoint> rest = points; !rest.empty();) {
        const std::span<const EmojiCodePoint> emoji = rest.first(LeadingEmojiLength(rest));
        if (!emoji.empty()) {
            tagged.append(text.substr(copied, emoji.front().Offset - copied));
            tagged.append(startTag).append(NameOf(emoji)).append(endTag);
            // In "a", a four-byte emoji and "b", the emoji starts at 1 and copying resumes at 5.
            copied = emoji.back().End();
            list.insert(list.end(), emoji.begin(), emoji.end());
        }
        // Moves on by at least one code point, or plain text would keep the loop from ending.
        rest = rest.subspan(std::max<std::size_t>(emoji.size(), 1));
    }
    return tagged.append(text.substr(copied));
}

} // namespace ZUB::Foundation
