/*
 * Converts between a kind of name and its word through one table, so the list is read with the
 * same words that the report prints.
 */
#include "namecheck/NameUse.h"

namespace namecheck {

namespace {

// A kind's value is its index here, so the words must keep the order of the enumerators.
constexpr std::array<std::string_view, kAllKinds.size()> kWords{"window", "template", "text", "asset",      "clip",
                                                                "sound",  "table",    "row",  "displaykey", "type"};

} // namespace

std::string_view KindWord(NameKind kind)
{
    return kWords.at(static_cast<size_t>(kind));
}

bool KindOfWord(std::string_view word, NameKind& kind)
{
    for (const NameKind candidate : kAllKinds) {
        if (KindWord(candidate) == word) {
            kind = candidate;
            return true;
        }
    }
    return false;
}

} // namespace namecheck
