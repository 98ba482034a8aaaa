/*
 * Splits, trims, pads, replaces and compares UTF-8 text, returning new strings rather than views.
 * The Split functions share one loop that differs only in how a separator is found, and Replace is
 * a split followed by a join. Trimming white space decodes code points, while trimming given
 * characters works on bytes. Case changes touch ASCII letters alone, so the bytes of longer
 * characters pass through unchanged.
 */
#include "base/text/Strings.h"

#include "base/text/Utf.h"

#include <algorithm>

namespace base {
namespace {

constexpr size_t kNone = std::string_view::npos;

char LowerCaseOf(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char UpperCaseOf(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// `find` gets the text still to be split and returns a position in it, or kNone. separatorSize
// must be the length of what it finds: for "a,b" it returns 1, "a" is stored, and 1 + 1 bytes are
// dropped.
template <class FindSeparator>
std::vector<std::string> SplitAt(std::string_view text, size_t separatorSize, SplitOptions options, FindSeparator find)
{
    std::vector<std::string> parts;
    while (true) {
        const size_t end = find(text);
        const std::string_view part = text.substr(0, end);
        if (!part.empty() || options == SplitOptions::KeepEmpty) {
            parts.emplace_back(part);
        }
        // Must come before the removal, as kNone is no position. A separator at the very end
        // leaves an empty text, which makes one last empty part.
        if (end == kNone) {
            return parts;
        }
        text.remove_prefix(end + separatorSize);
    }
}

size_t LeadingSpace(std::string_view text)
{
    size_t length = 0;
    size_t offset = 0;
    while (offset < text.size() && IsWhiteSpace(NextCodePoint(text, offset))) {
        // `offset` has already passed the first character that is not a space when the loop ends,
        // so the length is kept apart.
        length = offset;
    }
    return length;
}

// Decodes from the front and remembers where the last character other than a space ended: "a b  "
// gives 3, nothing but spaces gives 0.
size_t LengthWithoutTrailingSpace(std::string_view text)
{
    size_t length = 0;
    for (size_t offset = 0; offset < text.size();) {
        if (!IsWhiteSpace(NextCodePoint(text, offset))) {
            length = offset;
        }
    }
    return length;
}

std::string PaddingFor(std::string_view text, size_t width, char padding)
{
    // The minimum keeps the unsigned difference from wrapping when the text is wider than asked;
    // the padding is then empty.
    return std::string(width - std::min(width, Utf16Length(text)), padding);
}

} // namespace

std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options)
{
    return Split(text, std::string_view(&separator, 1), options);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, SplitOptions options)
{
    // An empty separator would be found at 0 forever; reporting none gives the whole text as one
    // part.
    return SplitAt(text, separator.size(), options,
                   [separator](std::string_view rest) { return separator.empty() ? kNone : rest.find(separator); });
}

std::vector<std::string> SplitAny(std::string_view text, std::string_view separators, SplitOptions options)
{
    return SplitAt(text, 1, options, [separators](std::string_view rest) { return rest.find_first_of(separators); });
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines = Split(Replace(text, "\r\n", "\n"), '\n');
    // There is at least one part here, even for an empty text, which ends up with no lines. Only
    // one empty part goes: "a\n\n" gives "a" and "".
    if (lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

std::string Trim(std::string_view text)
{
    return TrimEnd(text.substr(LeadingSpace(text)));
}

std::string TrimStart(std::string_view text)
{
    return std::string(text.substr(LeadingSpace(text)));
}

std::string TrimEnd(std::string_view text)
{
    return std::string(text.substr(0, LengthWithoutTrailingSpace(text)));
}

std::string Trim(std::string_view text, std::string_view characters)
{
    return TrimEnd(TrimStart(text, characters), characters);
}

std::string TrimStart(std::string_view text, std::string_view characters)
{
    // If every character is to go, the search returns npos, which substr would reject; the minimum
    // turns it into the end.
    return std::string(text.substr(std::min(text.find_first_not_of(characters), text.size())));
}

std::string TrimEnd(std::string_view text, std::string_view characters)
{
    const size_t last = text.find_last_not_of(characters);
    return std::string(text.substr(0, last == kNone ? 0 : last + 1));
}

bool IsBlank(std::string_view text)
{
    return LeadingSpace(text) == text.size();
}

// Inserted text is not searched again: replacing "aa" by "b" in "aaa" gives "ba".
std::string Replace(std::string_view text, std::string_view from, std::string_view to)
{
    return Join(to, Split(text, from));
}

std::string Repeat(std::string_view text, size_t count)
{
    std::string result;
    for (size_t i = 0; i < count; ++i) {
        result += text;
    }
    return result;
}

std::string PadLeft(std::string_view text, size_t width, char padding)
{
    return PaddingFor(text, width, padding).append(text);
}

std::string PadRight(std::string_view text, size_t width, char padding)
{
    return std::string(text) + PaddingFor(text, width, padding);
}

std::string ToLower(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(), LowerCaseOf);
    return result;
}

std::string ToUpper(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(), UpperCaseOf);
    return result;
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != kNone;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, {}, LowerCaseOf, LowerCaseOf);
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix)
{
    // A text shorter than the prefix is compared whole and fails by its length.
    return EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix)
{
    // The size test comes first because the subtraction would wrap for a shorter text.
    return text.size() >= suffix.size() && EqualsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

// Folding to upper case decides where the characters between "Z" and "a" sort: "_" comes after the
// letters.
int CompareIgnoreCase(std::string_view a, std::string_view b)
{
    return ToUpper(a).compare(ToUpper(b));
}

// Must fold the same letters as EqualsIgnoreCase, so that keys equal under it get the same hash.
size_t IgnoreCaseHash::operator()(std::string_view text) const
{
    return std::hash<std::string>()(ToLower(text));
}

} // namespace base
