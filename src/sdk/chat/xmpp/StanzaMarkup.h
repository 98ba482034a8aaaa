#pragma once

// The rules of a stream's markup that every reader of it keeps the same: what a piece of markup opens and where it
// ends, which bytes matter inside a tag, and which references stand for which characters.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace ZUB::Xmpp {

/// What a reader of the stream is in the middle of.
enum class ScanMode
{
    Text,
    Tag, ///< a start or an end tag
    Comment,
    CData,
    Instruction,
};

inline constexpr std::string_view kBadReference = "a reference that no document type defines, or to no character";
inline constexpr std::string_view kLessThanInValue = "an attribute's value holds '<'";

struct MarkupStart
{
    /// What the markup opens, once `Length` is more than 0.
    ScanMode Opens = ScanMode::Text;
    /// The bytes of the opening to step over; 0 while too few bytes have come to tell, or when it is refused.
    size_t Length = 0;
    /// Why the stream may not hold the markup; none when it may.
    const char* Error = nullptr;
};

/// Reads the opening of the markup at the start of `rest`, which begins with '<'. `depth` is the element depth of the
/// stream (character data sections are allowed inside stanzas only), `streamDone` whether the stream's root has ended.
inline MarkupStart ReadMarkupStart(std::string_view rest, int depth, bool streamDone)
{
    if (rest.size() < 2) {
        return {};
    }
    if (rest[1] == '?') {
        return {ScanMode::Instruction, 2};
    }
    if (rest[1] == '!') {
        if (rest.starts_with("<!--")) {
            return {ScanMode::Comment, 4};
        }
        if (depth >= 2 && rest.starts_with("<![CDATA[")) {
            return {ScanMode::CData, 9};
        }
        const auto mayBecome = [rest](std::string_view markup) { return markup.starts_with(rest); };
        if (mayBecome("<!--") || mayBecome("<![CDATA[") || mayBecome("<!DOCTYPE")) {
            return {};
        }
        return {ScanMode::Text, 0,
                rest.starts_with("<!DOCTYPE") ? "a stream may not declare a document type"
                                              : "markup that a stream may not hold"};
    }
    if (depth == 0 && streamDone) {
        return {ScanMode::Text, 0, "the stream goes on after its end"};
    }
    return {ScanMode::Tag, 1};
}

struct MarkupSkip
{
    /// The bytes that are done with.
    size_t Length = 0;
    /// Whether the markup's end was among them.
    bool IsDone = false;
};

/// Steps over the rest of a comment, a section or an instruction (`mode`), up to its end. When the end has not come,
/// the last bytes, which may be the start of it, are left to be looked at again.
inline MarkupSkip SkipMarkup(std::string_view rest, ScanMode mode)
{
    const std::string_view end = mode == ScanMode::Comment ? "-->" : mode == ScanMode::CData ? "]]>" : "?>";
    const size_t at = rest.find(end);
    if (at == std::string_view::npos) {
        return {rest.size() >= end.size() ? rest.size() - end.size() + 1 : 0, false};
    }
    return {at + end.size(), true};
}

/// What a byte of a tag does, outside the checks of its characters.
enum class TagByte
{
    Plain,
    /// A reference begins, inside a value.
    Reference,
    /// A '<' inside a value, which XML does not allow.
    LessThan,
    /// The tag ends.
    End,
};

/// Reads one byte of a tag, minding its quotes: `quote` is the quote of the value that the byte stands in, 0 outside
/// values, and follows the byte.
inline TagByte ReadTagByte(char c, char& quote)
{
    if (quote != 0) {
        if (c == quote) {
            quote = 0;
        } else if (c == '<') {
            return TagByte::LessThan;
        } else if (c == '&') {
            return TagByte::Reference;
        }
    } else if (c == '"' || c == '\'') {
        quote = c;
    } else if (c == '>') {
        return TagByte::End;
    }
    return TagByte::Plain;
}

/// Whether a code point is a character that XML 1.0 allows.
inline bool IsXmlCharacter(uint32_t code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

/// Checks the reference that starts at `text[0]` ('&'), and gives its character. Returns its length, 0 while it may
/// still be cut off, or npos when it is no reference that XML defines without a document type.
inline size_t ReadReference(std::string_view text, uint32_t& code)
{
    constexpr size_t npos = std::string_view::npos;
    // The named ones are most of what a stream holds; a server writes every quote of a text as one.
    if (text.size() >= 6 && text[1] == 'q' && text.starts_with("&quot;")) {
        code = '"';
        return 6;
    }
    constexpr std::array<std::pair<std::string_view, char>, 5> kNamed = {{
        {"&quot;", '"'},
        {"&amp;", '&'},
        {"&lt;", '<'},
        {"&gt;", '>'},
        {"&apos;", '\''},
    }};
    for (const auto& [named, character] : kNamed) {
        if (text.starts_with(named)) {
            code = static_cast<unsigned char>(character);
            return named.size();
        }
    }
    constexpr size_t kLongest = 12; // "&#x0010FFFF;"
    const size_t end = text.substr(0, kLongest).find(';');
    if (end == npos) {
        return text.size() < kLongest ? 0 : npos;
    }
    const std::string_view name = text.substr(1, end - 1);
    if (name.size() < 2 || name[0] != '#') {
        return npos;
    }
    const bool isHex = name[1] == 'x';
    const std::string_view digits = name.substr(isHex ? 2 : 1);
    if (digits.empty()) {
        return npos;
    }
    code = 0;
    for (const char c : digits) {
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (isHex && c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (isHex && c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            return npos;
        }
        code = code * (isHex ? 16 : 10) + digit;
        if (code > 0x10FFFF) {
            return npos;
        }
    }
    return IsXmlCharacter(code) ? end + 1 : npos;
}

} // namespace ZUB::Xmpp
