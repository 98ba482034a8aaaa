#pragma once

#include <cstddef>
#include <string_view>

namespace ZUB::Xmpp {

/// What a piece of markup in a stream opens, read from its first bytes.
enum class MarkupKind
{
    Incomplete, ///< too few bytes yet to tell
    Instruction,
    Comment,
    CData,
    Tag,     ///< a start or an end tag
    Refused, ///< markup that a stream may not hold; `Error` says why
};

struct MarkupStart
{
    MarkupKind Kind = MarkupKind::Incomplete;
    /// The bytes of the opening to step over.
    size_t Length = 0;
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
        return {MarkupKind::Instruction, 2};
    }
    if (rest[1] == '!') {
        if (rest.starts_with("<!--")) {
            return {MarkupKind::Comment, 4};
        }
        if (depth >= 2 && rest.starts_with("<![CDATA[")) {
            return {MarkupKind::CData, 9};
        }
        const auto mayBecome = [rest](std::string_view markup) { return markup.starts_with(rest); };
        if (mayBecome("<!--") || mayBecome("<![CDATA[") || mayBecome("<!DOCTYPE")) {
            return {};
        }
        return {MarkupKind::Refused, 0,
                rest.starts_with("<!DOCTYPE") ? "a stream may not declare a document type"
                                              : "markup that a stream may not hold"};
    }
    if (depth == 0 && streamDone) {
        return {MarkupKind::Refused, 0, "the stream goes on after its end"};
    }
    return {MarkupKind::Tag, 1};
}

} // namespace ZUB::Xmpp
