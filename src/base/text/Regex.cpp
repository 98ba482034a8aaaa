/*
 * Wraps PCRE2 to match, replace and split UTF-8 text. The constructor compiles the pattern once
 * into a Program, which copies of a Regex share and matching only reads. Match runs one search and
 * copies what each group captured into a RegexMatch. Matches repeats it along the text, and both
 * Replace and Split walk that list, copying the stretches between matches.
 */
#include "base/text/Regex.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "base/text/Utf.h"

// PCRE2 needs this before its header is included; it selects the functions for 8-bit units.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>

namespace base {
namespace {

PCRE2_SPTR UnitsOf(std::string_view text)
{
    // An empty view may hold a null pointer, so a real empty string stands in for it.
    return reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data());
}

std::string ErrorText(int code)
{
    std::array<PCRE2_UCHAR, 256> text{};
    pcre2_get_error_message(code, text.data(), text.size());
    return reinterpret_cast<const char*>(text.data());
}

// T must be the very type PCRE2 stores for this item, since it writes through an untyped pointer.
template <class T>
T InfoOf(const pcre2_code& code, uint32_t what)
{
    T value{};
    pcre2_pattern_info(&code, what, static_cast<void*>(&value));
    return value;
}

/// One name for each group, empty where it has none.
std::vector<std::string> GroupNamesOf(const pcre2_code& code)
{
    // The capture count leaves out group 0, hence the extra element.
    std::vector<std::string> names(InfoOf<uint32_t>(code, PCRE2_INFO_CAPTURECOUNT) + 1);
    PCRE2_SPTR entry = InfoOf<PCRE2_SPTR>(code, PCRE2_INFO_NAMETABLE);
    for (auto count = InfoOf<uint32_t>(code, PCRE2_INFO_NAMECOUNT); count > 0; --count) {
        // An entry starts with the group number in two bytes, high byte first, followed by the
        // zero-terminated name: bytes 1 and 2 mean group 258.
        names.at(static_cast<size_t>(entry[0] << 8 | entry[1])) = reinterpret_cast<const char*>(entry + 2);
        entry += InfoOf<uint32_t>(code, PCRE2_INFO_NAMEENTRYSIZE);
    }
    return names;
}

// Reads just one digit after the dollar sign, so "$12" is group 1 followed by "2". A dollar sign
// before a group that does not exist, or at the very end, is kept as text.
std::string Expand(std::string_view replacement, const RegexMatch& match)
{
    std::string text;
    for (size_t i = 0; i < replacement.size(); ++i) {
        const char next = replacement[i] == '$' && i + 1 < replacement.size() ? replacement[i + 1] : '\0';
        const auto group = static_cast<size_t>(next - '0');
        if (IsAsciiDigit(next) && group < match.Groups.size()) {
            text += match[group];
            ++i;
        } else {
            text += replacement[i];
            i += next == '$' ? 1 : 0;
        }
    }
    return text;
}

} // namespace

// GroupNames is indexed by group number, in step with the pairs of offsets that Match reads.
struct Regex::Program
{
    std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> Code{nullptr, pcre2_code_free};
    std::vector<std::string> GroupNames;
};

// The first group of that name wins. Groups without a name hold an empty one, so an empty name
// finds group 0.
const std::string& RegexMatch::operator[](std::string_view name) const
{
    for (const RegexGroup& group : Groups) {
        if (group.Name == name) {
            return group.Value;
        }
    }
    throw std::out_of_range(Format("The pattern has no group '{0}'.", name));
}

Regex::Regex(std::string_view pattern, RegexOptions options)
{
    // With PCRE2_MATCH_INVALID_UTF, malformed bytes in a searched text don't make the match fail
    // with an error.
    const uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | (options.IgnoreCase ? PCRE2_CASELESS : 0) |
                           (options.Multiline ? PCRE2_MULTILINE : 0) | (options.Singleline ? PCRE2_DOTALL : 0);
    int error = 0;
    size_t errorOffset = 0;
    const auto program = std::make_shared<Program>();
    program->Code.reset(pcre2_compile(UnitsOf(pattern), pattern.size(), flags, &error, &errorOffset, nullptr));
    if (!program->Code) {
        throw FormatError(Format("Bad pattern \"{0}\" at {1}: {2}", pattern, errorOffset, ErrorText(error)));
    }
    program->GroupNames = GroupNamesOf(*program->Code);
    m_Program = program;
}

bool Regex::IsMatch(std::string_view text) const
{
    return Match(text).has_value();
}

// Creates its own match data on each call, which is what lets threads share one Regex. An offset
// past the end of the text throws FormatError, as other PCRE2 errors do.
std::optional<RegexMatch> Regex::Match(std::string_view text, size_t offset) const
{
    const pcre2_code* code = m_Program->Code.get();
    const std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(code, nullptr), pcre2_match_data_free);
    // The whole text is passed along with the offset, not just its tail, so lookbehinds and "^"
    // still see what comes before.
    const int result = pcre2_match(code, UnitsOf(text), text.size(), offset, 0, data.get(), nullptr);
    if (result == PCRE2_ERROR_NOMATCH) {
        return std::nullopt;
    }
    if (result < 0) {
        throw FormatError("Matching failed: " + ErrorText(result));
    }
    RegexMatch match;
    const size_t* bounds = pcre2_get_ovector_pointer(data.get());
    for (const std::string& name : m_Program->GroupNames) {
        RegexGroup& group = match.Groups.emplace_back();
        group.Name = name;
        // PCRE2 marks both offsets of a group that took no part as unset; such a group keeps an
        // empty value.
        group.Success = bounds[0] != PCRE2_UNSET;
        if (group.Success) {
            group.Offset = bounds[0];
            group.Value = text.substr(bounds[0], bounds[1] - bounds[0]);
        }
        bounds += 2;
    }
    return match;
}

std::vector<RegexMatch> Regex::Matches(std::string_view text) const
{
    std::vector<RegexMatch> matches;
    size_t offset = 0;
    while (std::optional<RegexMatch> match = Match(text, offset)) {
        offset = match->End();
        matches.push_back(std::move(*match));
        // After an empty match the search must move on by itself or it would find the same one
        // forever. It moves a whole code point, as one byte could end inside a character. "x*"
        // over "ab" matches at 0, 1 and 2, then stops at the end.
        if (matches.back().Value().empty()) {
            if (offset == text.size()) {
                break;
            }
            NextCodePoint(text, offset);
        }
    }
    return matches;
}

std::string Regex::Replace(std::string_view text, std::string_view replacement) const
{
    return Replace(text, [replacement](const RegexMatch& match) { return Expand(replacement, match); });
}

// All matches are found before the first call of the function. What it returns is inserted as it
// is, without expanding "$".
std::string Regex::Replace(std::string_view text, const std::function<std::string(const RegexMatch&)>& replace) const
{
    std::string result;
    size_t done = 0;
    for (const RegexMatch& match : Matches(text)) {
        result += text.substr(done, match.Offset() - done);
        result += replace(match);
        done = match.End();
    }
    return result.append(text.substr(done));
}

// Gives one part more than there are matches, empty ones included: "," over "a,,b" gives "a", ""
// and "b". Captured groups are not added.
std::vector<std::string> Regex::Split(std::string_view text) const
{
    std::vector<std::string> parts;
    size_t done = 0;
    for (const RegexMatch& match : Matches(text)) {
        parts.emplace_back(text.substr(done, match.Offset() - done));
        done = match.End();
    }
    parts.emplace_back(text.substr(done));
    return parts;
}

std::string Regex::Escape(std::string_view text)
{
    // The blank and "#" matter in extended patterns, "-" inside brackets. PCRE2 takes a backslash
    // before any of these characters as the plain character.
    constexpr std::string_view special = R"(\^$.|?*+()[]{}-# )";
    std::string pattern;
    for (const char c : text) {
        if (special.find(c) != special.npos) {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern;
}

} // namespace base
