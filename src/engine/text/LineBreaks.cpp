/*
 * Classifies characters for line layout and decides whether a line may end between two neighbours.
 * The order of the tests is the rule: no-break spaces outrank ordinary spaces, spaces outrank
 * punctuation, and punctuation outranks the freedom to break around CJK characters.
 */
#include "engine/text/LineBreaks.h"

#include <string_view>

namespace engine {

namespace {

constexpr char32_t kNoBreakSpace = 0x00A0;
constexpr char32_t kZeroWidthSpace = 0x200B;
constexpr char32_t kIdeographicSpace = 0x3000;
constexpr std::u32string_view kNeverStartsLine = U"，。、；：！？）》」』】”’…％,.;:!?)]%";
constexpr std::u32string_view kNeverEndsLine = U"（《「『【“‘([";

bool IsCjk(char32_t code)
{
    return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xAC00 && code <= 0xD7AF) ||
           (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFF00 && code <= 0xFFEF) ||
           (code >= 0x20000 && code <= 0x3FFFF);
}

bool IsAmong(std::u32string_view set, char32_t code)
{
    return set.find(code) != std::u32string_view::npos;
}

} // namespace

bool IsBreakingSpace(char32_t code)
{
    return code == U' ' || code == U'\t' || code == kIdeographicSpace || code == kZeroWidthSpace;
}

bool IsZeroWidth(char32_t code)
{
    // Line feeds count as controls and so have no width; the tab is left out because
    // `Font::Advance` gives it one.
    const bool isControl = code < U' ' && code != U'\t';
    const bool isJoinerOrMark = code >= kZeroWidthSpace && code <= 0x200F;
    const bool isVariationSelector = code >= 0xFE00 && code <= 0xFE0F;
    return isControl || isJoinerOrMark || isVariationSelector || code == 0xFEFF;
}

bool CanBreakBetween(char32_t before, char32_t after)
{
    // Refusing a break before a space keeps a run of spaces on the line it follows, so the break
    // comes after the last of them.
    if (before == kNoBreakSpace || after == kNoBreakSpace || IsBreakingSpace(after)) {
        return false;
    }
    if (IsBreakingSpace(before)) {
        return true;
    }
    if (IsAmong(kNeverStartsLine, after) || IsAmong(kNeverEndsLine, before)) {
        return false;
    }
    // A hyphen before a digit may be a minus sign: "-5" stays whole, while "well-known" may break
    // after its hyphen.
    const bool isDigit = after >= U'0' && after <= U'9';
    return IsCjk(before) || IsCjk(after) || (before == U'-' && !isDigit);
}

} // namespace engine
