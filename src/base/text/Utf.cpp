/*
 * Converts between UTF-8, UTF-16 and UTF-32 and classifies code points. NextCodePoint does the
 * checked decoding, and AppendUtf8 the encoding; most conversions are loops over one of them. Both
 * put U+FFFD in place of what they can't represent, so the unchecked library calls get only valid
 * input. ToUtf16 reaches the same state by repairing its text first.
 */
#include "base/text/Utf.h"

#include <utf8cpp/utf8.h>

#include <iterator>

namespace base {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
// Each half of a surrogate pair carries 10 bits, so a block holds 0x400 values.
constexpr char32_t kSurrogateCount = 0x400;

bool IsSurrogateOf(char32_t unit, char32_t block)
{
    return unit >= block && unit < block + kSurrogateCount;
}

} // namespace

char32_t NextCodePoint(std::string_view text, size_t& offset)
{
    const auto first = static_cast<unsigned char>(text.at(offset));
    if (first < 0x80) {
        ++offset;
        return first;
    }
    // Tries the shortest length first, so a valid sequence is exactly one character: E2 82 AC
    // fails at 2 and gives U+20AC at 3. Near the end substr cuts the sequence short, and it simply
    // stays invalid.
    for (size_t length = 2; length <= 4; ++length) {
        const std::string_view sequence = text.substr(offset, length);
        if (IsValidUtf8(sequence)) {
            offset += sequence.size();
            return utf8::unchecked::peek_next(sequence.begin());
        }
    }
    // Moves a single byte, so callers' loops advance even over malformed text. E2 82 at the end
    // gives two replacements.
    ++offset;
    return kReplacement;
}

void AppendUtf8(std::string& text, char32_t codePoint)
{
    const bool valid = codePoint <= kLastCodePoint && !IsSurrogateOf(codePoint, kHighSurrogates) &&
                       !IsSurrogateOf(codePoint, kLowSurrogates);
    utf8::unchecked::append(valid ? codePoint : kReplacement, std::back_inserter(text));
}

std::u16string ToUtf16(std::string_view text)
{
    const std::string valid = ReplaceInvalidUtf8(text);
    std::u16string units;
    utf8::unchecked::utf8to16(valid.begin(), valid.end(), std::back_inserter(units));
    return units;
}

std::u32string ToUtf32(std::string_view text)
{
    std::u32string codePoints;
    for (size_t offset = 0; offset < text.size();) {
        codePoints += NextCodePoint(text, offset);
    }
    return codePoints;
}

std::string ToUtf8(std::u16string_view text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i];
        if (IsSurrogateOf(codePoint, kHighSurrogates) && i + 1 < text.size() &&
            IsSurrogateOf(text[i + 1], kLowSurrogates)) {
            const char32_t low = text[++i];
            // D83D DE00 becomes 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. A half without its
            // partner skips this and is replaced by AppendUtf8.
            codePoint = kFirstSupplementary + (codePoint - kHighSurrogates) * kSurrogateCount + (low - kLowSurrogates);
        }
        AppendUtf8(result, codePoint);
    }
    return result;
}

std::string ToUtf8(std::u32string_view text)
{
    std::string result;
    for (const char32_t codePoint : text) {
        AppendUtf8(result, codePoint);
    }
    return result;
}

// Agrees with the length of ToUtf16() without building it: a malformed byte counts as one unit, a
// code point from U+10000 on as two.
size_t Utf16Length(std::string_view text)
{
    size_t length = 0;
    for (size_t offset = 0; offset < text.size();) {
        length += NextCodePoint(text, offset) < kFirstSupplementary ? 1 : 2;
    }
    return length;
}

// A cut through a surrogate pair leaves a lone half, which comes back as U+FFFD.
std::string Utf16Substring(std::string_view text, size_t start, size_t length)
{
    return ToUtf8(ToUtf16(text).substr(start, length));
}

bool IsValidUtf8(std::string_view text)
{
    return utf8::is_valid(text.begin(), text.end());
}

std::string ReplaceInvalidUtf8(std::string_view text)
{
    return IsValidUtf8(text) ? std::string(text) : ToUtf8(ToUtf32(text));
}

// The result points into the caller's text and must not outlive it.
std::string_view WithoutByteOrderMark(std::string_view text)
{
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    return text.starts_with(mark) ? text.substr(mark.size()) : text;
}

// U+FFFD is not in the set, so trimming stops at malformed bytes.
bool IsWhiteSpace(char32_t codePoint)
{
    constexpr std::u32string_view others = U" \u0085\u00A0\u1680\u2028\u2029\u202F\u205F\u3000";
    return (codePoint >= U'\t' && codePoint <= U'\r') || (codePoint >= 0x2000 && codePoint <= 0x200A) ||
           others.find(codePoint) != others.npos;
}

} // namespace base
