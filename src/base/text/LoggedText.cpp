#include "base/text/LoggedText.h"

#include "base/text/Format.h"
#include "base/text/Utf.h"

#include <algorithm>

namespace base {
namespace {

/// The length of the UTF-8 sequence at the start of `text`, or 0 where none begins.
size_t SequenceLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    const size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
    return length > 0 && length <= text.size() && IsValidUtf8(text.substr(0, length)) ? length : 0;
}

/// Characters beyond ASCII that a terminal or a viewer would not show as themselves: C1 controls, the separators that
/// break a line, and the marks that embed, override or isolate a direction of text.
bool IsHidden(char32_t code)
{
    return (code >= 0x80 && code <= 0x9f) || code == 0x061c || code == 0x200e || code == 0x200f ||
           (code >= 0x2028 && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
}

void AppendAscii(std::string& shown, char c)
{
    switch (c) {
    case '\\':
        shown += "\\\\";
        break;
    case '\n':
        shown += "\\n";
        break;
    case '\r':
        shown += "\\r";
        break;
    case '\t':
        shown += "\\t";
        break;
    default:
        if (c >= 0x20 && c != 0x7f) {
            shown += c;
        } else {
            shown += Format("\\x{0:x2}", static_cast<int>(c));
        }
    }
}

} // namespace

std::string LoggedText(std::string_view text, size_t mostBytes)
{
    std::string shown;
    size_t at = 0;
    while (at < text.size() && at < mostBytes) {
        const std::string_view rest = text.substr(at);
        const size_t length = SequenceLength(rest);
        if (length == 1) {
            AppendAscii(shown, rest.front());
        } else if (length == 0) {
            shown += Format("\\x{0:x2}", static_cast<int>(static_cast<unsigned char>(rest.front())));
        } else if (const char32_t code = ToUtf32(rest.substr(0, length)).front(); IsHidden(code)) {
            shown += Format("\\u{0:x4}", static_cast<uint32_t>(code));
        } else {
            shown.append(rest.substr(0, length));
        }
        at += std::max<size_t>(length, 1);
    }
    return Format("{0}{1} ({2} bytes)", shown, at < text.size() ? "…" : "", text.size());
}

} // namespace base
