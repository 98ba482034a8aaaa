#pragma once

#include "base/text/FormatArg.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Everyday operations on UTF-8 text. Case is that of ASCII letters; white space is Unicode's.
namespace base {

enum class SplitOptions
{
    KeepEmpty,
    RemoveEmpty
};

/// With KeepEmpty, n separators give n + 1 parts: an empty text gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options = SplitOptions::KeepEmpty);
std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               SplitOptions options = SplitOptions::KeepEmpty);
/// Splits at each of the given ASCII characters.
std::vector<std::string> SplitAny(std::string_view text, std::string_view separators,
                                  SplitOptions options = SplitOptions::KeepEmpty);
/// Splits at "\n" and "\r\n". A final line break starts no further line.
std::vector<std::string> SplitLines(std::string_view text);

template <class Range>
std::string Join(std::string_view separator, const Range& items)
{
    std::string text;
    std::string_view pending;
    for (const auto& item : items) {
        text += pending;
        text += ToString(item);
        pending = separator;
    }
    return text;
}

std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);
/// These take away any of the given ASCII characters in place of white space.
std::string Trim(std::string_view text, std::string_view characters);
std::string TrimStart(std::string_view text, std::string_view characters);
std::string TrimEnd(std::string_view text, std::string_view characters);

/// Empty, or nothing but white space.
bool IsBlank(std::string_view text);

/// Replaces every occurrence, from left to right. An empty `from` changes nothing.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);
std::string Repeat(std::string_view text, size_t count);
/// The width counts UTF-16 units.
std::string PadLeft(std::string_view text, size_t width, char padding = ' ');
std::string PadRight(std::string_view text, size_t width, char padding = ' ');

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

bool Contains(std::string_view text, std::string_view part);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);
/// Negative, zero or positive.
int CompareIgnoreCase(std::string_view a, std::string_view b);

constexpr bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/// Hash and equality for maps whose keys are case-blind.
struct IgnoreCaseHash
{
    using is_transparent = void;
    size_t operator()(std::string_view text) const;
};

struct IgnoreCaseEqual
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return EqualsIgnoreCase(a, b); }
};

} // namespace base
