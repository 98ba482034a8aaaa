#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

/// How a log line shows a text from outside, whatever its bytes: control characters of both ranges (C0 with DEL, and
/// C1), the separators of lines and paragraphs, the marks that turn the direction of text, backslashes and bytes that
/// are no UTF-8 are escaped (`\n`, `\x1b`, `\u202e`); the text is cut after `mostBytes` with "…" and followed by its
/// size ("(5017 bytes)"). A line so written is the one line that it seems, read in the order that it seems.
std::string LoggedText(std::string_view text, size_t mostBytes = 1024);

} // namespace base
