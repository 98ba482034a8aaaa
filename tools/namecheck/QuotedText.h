#pragma once

#include <cstddef>
#include <string_view>

namespace namecheck {

/// Where the text or character literal whose quote stands at `at` ends: at its closing quote, past the escapes inside
/// it, or at the end of its line or of the code where it has none.
inline size_t EndOfQuoted(std::string_view code, size_t at)
{
    const char quote = code[at];
    for (++at; at < code.size() && code[at] != quote && code[at] != '\n'; ++at) {
        at += code[at] == '\\' ? 1 : 0;
    }
    return at;
}

} // namespace namecheck
