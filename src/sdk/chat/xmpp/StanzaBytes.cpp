/*
 * Checks bytes for XML text and copies text with its line ends and references resolved. The two
 * checks walk alike and differ in a character cut off at the end, which only XmlTextPrefix lets
 * pass. The two copies append plain runs whole and stop just at bytes that change.
 */
#include "sdk/chat/xmpp/StanzaBytes.h"

namespace ZUB::Xmpp::Reader {

size_t XmlTextPrefix(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
                return npos;
            }
            ++i;
            continue;
        }
        const size_t length = SequenceLength(bytes.substr(i));
        if (length == npos) {
            return npos;
        }
        if (length == 0) {
            // Leaves the cut character out: "ab" and a lone 0xC3 give 2.
            return i;
        }
        i += length;
    }
    return bytes.size();
}

bool IsXmlText(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
                return false;
            }
            ++i;
            continue;
        }
        const size_t length = SequenceLength(bytes.substr(i));
        if (length == 0 || length == npos) {
            return false;
        }
        i += length;
    }
    return true;
}

void AppendSection(std::string& out, std::string_view text)
{
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            continue;
        }
        out.append(text.substr(plain, i - plain));
        out += '\n';
        plain = i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1;
        // The loop's step then lands on plain: in "a\r\nb" the "\r" at 1 sets plain to 3 and i to
        // 2, so "b" is next.
        i = plain - 1;
    }
    out.append(text.substr(plain));
}

bool AppendValue(std::string& out, std::string_view raw)
{
    size_t plain = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c != '&' && c != '\t' && c != '\n' && c != '\r') {
            continue;
        }
        out.append(raw.substr(plain, i - plain));
        if (c == '&') {
            uint32_t code = 0;
            const size_t length = ReadReference(raw.substr(i), code);
            if (length == 0 || length == npos) {
                // What came before the bad reference has already been appended to out.
                return false;
            }
            AppendCharacter(out, code);
            // The decoded character is not looked at again, so a line feed given by a reference
            // stays one, while a written one becomes a space.
            plain = i + length;
        } else {
            out += ' ';
            plain = c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n' ? i + 2 : i + 1;
        }
        i = plain - 1;
    }
    out.append(raw.substr(plain));
    return true;
}

} // namespace ZUB::Xmpp::Reader
