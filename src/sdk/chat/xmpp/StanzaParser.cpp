#include "sdk/chat/xmpp/StanzaParser.h"

#include "base/text/ByteMarks.h"
#include "sdk/chat/xmpp/StanzaMarkup.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// The stream is one document that never ends, read in one pass: each tag, text, reference and section is handled as
// soon as it is whole, so that a stanza's elements are built while its bytes come in. A start tag's names are
// resolved to their namespaces as it ends, text is decoded straight into its element, and what the stream may not
// hold (document types, references that only a document type defines or that name no character, bytes that are no
// UTF-8 or no XML character, malformed tags) ends it. Between two feeds only the token in the making is kept.

namespace ZUB::Xmpp {
namespace {

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kBadCharacters = "the stream holds bytes that are no UTF-8 or no XML characters";
constexpr size_t npos = std::string_view::npos;

enum CharClass : uint8_t
{
    kNameStart = 1,
    kName = 2,
    kBlank = 4,
    /// Bytes that end a plain run of character data: markup, references, line ends to normalise, control
    /// characters, and the lead bytes of UTF-8 sequences, which are checked.
    kTextStop = 8,
    /// Bytes that matter inside a tag: its end, quotes, inside a value '<' and references, and the bytes that
    /// `kTextStop` checks.
    kTagStop = 16,
};

constexpr std::array<uint8_t, 256> kClasses = [] {
    std::array<uint8_t, 256> classes{};
    for (int byte = 0; byte < 256; ++byte) {
        const bool isLetter = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
        uint8_t bits = 0;
        // Names are read as a tree parser reads them: any byte beyond ASCII may stand in a name.
        if (isLetter || byte == '_' || byte == ':' || byte >= 0x80) {
            bits |= kNameStart | kName;
        }
        if ((byte >= '0' && byte <= '9') || byte == '-' || byte == '.') {
            bits |= kName;
        }
        if (byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r') {
            bits |= kBlank;
        }
        if (byte == '<' || byte == '&' || byte == '\r' || (byte < 0x20 && byte != '\t' && byte != '\n') ||
            byte >= 0x80) {
            bits |= kTextStop;
        }
        if (byte == '>' || byte == '"' || byte == '\'' || byte == '<' || byte == '&' || byte < 0x20 || byte >= 0x80) {
            bits |= kTagStop;
        }
        classes[static_cast<size_t>(byte)] = bits;
    }
    return classes;
}();

bool Has(char c, uint8_t bits)
{
    return (kClasses[static_cast<unsigned char>(c)] & bits) != 0;
}

bool IsBlank(char c)
{
    return Has(c, kBlank);
}

/// The length of the UTF-8 sequence of one XML character that starts at `text[0]`, a byte from 0x80 on; 0 while it
/// may still be cut off, npos when it is no such sequence (overlong, a surrogate, beyond U+10FFFF, U+FFFE, U+FFFF).
size_t SequenceLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    size_t length = 0;
    uint32_t code = 0;
    if (lead >= 0xC0 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF7) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return npos;
    }
    for (size_t i = 1; i < length; ++i) {
        if (i >= text.size()) {
            return 0;
        }
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return npos;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    constexpr std::array<uint32_t, 5> kLeast = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || !IsXmlCharacter(code)) {
        return npos;
    }
    return length;
}

/// Whether the bytes are UTF-8 of XML characters only.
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

/// Writes the code point as UTF-8 at `out`, and gives where it ends.
char* PutCharacter(char* out, uint32_t code)
{
    if (code < 0x80) {
        *out++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *out++ = static_cast<char>(0xC0 | (code >> 6));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (code >> 12));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (code >> 18));
        *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

void AppendCharacter(std::string& out, uint32_t code)
{
    char bytes[4];
    out.append(bytes, static_cast<size_t>(PutCharacter(bytes, code) - bytes));
}

/// Character data of a section, whose line ends become line feeds.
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
        i = plain - 1;
    }
    out.append(text.substr(plain));
}

/// An attribute's value as written, whose references it decodes and whose blanks become spaces, a line end counting
/// as one. The references were checked as the tag came in.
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
                return false;
            }
            AppendCharacter(out, code);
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

/// Declared prefixes, innermost last; the empty prefix is the default namespace. Its entries are reused, so that a
/// stream of stanzas that declare the same few namespaces allocates nothing for them.
class Scope
{
public:
    size_t Size() const { return m_Size; }
    void Resize(size_t size) { m_Size = size; }

    void Declare(std::string_view prefix, std::string_view uri)
    {
        if (m_Size == m_Entries.size()) {
            m_Entries.emplace_back();
        }
        m_Entries[m_Size].first.assign(prefix);
        m_Entries[m_Size].second.assign(uri);
        ++m_Size;
    }

    /// The namespace of the innermost declaration of `prefix`; none when nothing declares it.
    const std::string* Find(std::string_view prefix) const
    {
        for (size_t i = m_Size; i > 0; --i) {
            if (m_Entries[i - 1].first == prefix) {
                return &m_Entries[i - 1].second;
            }
        }
        return nullptr;
    }

private:
    std::vector<std::pair<std::string, std::string>> m_Entries;
    size_t m_Size = 0;
};

/// A start tag as written: its name, and its attributes with their values undecoded.
struct RawTag
{
    std::string_view Name;
    std::vector<std::pair<std::string_view, std::string_view>> Attributes;
    bool IsEmpty = false;
};

} // namespace

struct StanzaParser::State
{
    /// An element of the stanza in the making whose end tag is still to come.
    struct Unclosed
    {
        Element* Node = nullptr;
        /// Where its name, as written, stands in `OpenNames`.
        size_t NameStart = 0;
        /// The declarations in force outside it.
        size_t OuterScope = 0;
    };

    /// The bytes of the feed being read; `Buffer` when bytes were kept from an earlier one, else the feed's own.
    std::string_view Data;
    /// What was kept of earlier feeds: the token in the making.
    std::string Buffer;
    /// The position of `Data[0]` in the stream.
    uint64_t Offset = 0;
    size_t Scan = 0;
    ScanMode Where = ScanMode::Text;
    char Quote = 0;
    bool IsEndTag = false;
    /// Whether the tag in the making holds bytes that are no UTF-8 or no XML characters.
    bool IsTagBroken = false;
    /// Whether a value of the tag in the making holds a reference or a blank other than a space.
    bool TagNeedsDecoding = false;
    /// Where the tag, comment, section or instruction in the making begins.
    size_t TokenStart = 0;
    /// Where the element in the making begins, in the stream.
    uint64_t ElementStart = 0;
    /// 0 before the stream's tag, 1 between the stream's elements, more inside one.
    int Depth = 0;
    bool IsStreamDone = false;
    /// A line end that came as the last byte, whose line feed may be the first of the next feed.
    bool SkipsLineFeed = false;
    Scope Names;
    Element Stanza;
    std::vector<Unclosed> Open;
    std::string OpenNames;
    RawTag Tag;
    std::string Failure;

    bool Fail(std::string_view reason)
    {
        if (Failure.empty()) {
            Failure = reason;
        }
        return false;
    }

    bool FailFormed(std::string_view reason)
    {
        return Fail(std::string("the XML is not well formed: ").append(reason));
    }

    bool Feed(std::string_view bytes, std::vector<Event>& events)
    {
        if (Buffer.empty()) {
            Data = bytes;
        } else {
            Buffer.append(bytes);
            Data = Buffer;
        }
        while (Scan < Data.size() && Failure.empty()) {
            if (!Step(events)) {
                break;
            }
        }
        if (Failure.empty()) {
            Keep();
        }
        Data = {};
        return Failure.empty();
    }

    /// One step; false when it needs more bytes, or the stream is broken.
    bool Step(std::vector<Event>& events)
    {
        switch (Where) {
        case ScanMode::Text:
            return Depth >= 2 ? StepCharacterData() : StepOutside();
        case ScanMode::Tag:
            return StepTag(events);
        case ScanMode::Comment:
        case ScanMode::CData:
        case ScanMode::Instruction:
            return SkipPast();
        }
        return false;
    }

    /// Text outside the stream's elements: only blanks before the stream; between its elements anything is left
    /// alone.
    bool StepOutside()
    {
        const size_t open = Data.find('<', Scan);
        const std::string_view text = Data.substr(Scan, open == npos ? npos : open - Scan);
        if (Depth == 0) {
            for (const char c : text) {
                if (!IsBlank(c)) {
                    return Fail("there is text outside the stream");
                }
            }
        }
        if (open == npos) {
            Scan = Data.size();
            return false;
        }
        Scan = open;
        return StepMarkup();
    }

    /// Character data inside an element, decoded into it up to the next markup.
    bool StepCharacterData()
    {
        std::string& text = Open.back().Node->Text;
        size_t at = Scan;
        if (std::exchange(SkipsLineFeed, false) && Data[at] == '\n') {
            ++at;
        }
        const char* const data = Data.data();
        const void* open = std::memchr(data + at, '<', Data.size() - at);
        const size_t stop = open ? static_cast<size_t>(static_cast<const char*>(open) - data) : Data.size();
        // Decoded text is never longer than what it was written as, so it is decoded in place of room made for that,
        // and plain runs go eight bytes at a time.
        const size_t base = text.size();
        text.resize(base + (stop - at));
        char* const first = text.data() + base;
        char* out = first;
        while (at < stop) {
            if (at + 8 <= stop) {
                // Eight bytes are copied whatever they are, and the output moves on by those before the first that
                // needs more than a copy: there is room, since the output never runs ahead of the input.
                const uint64_t word = base::LoadWord(data + at);
                std::memcpy(out, &word, 8);
                const size_t plain = base::FirstMark(base::MarkStops<'&'>(word));
                out += plain;
                at += plain;
                if (plain == 8) {
                    continue;
                }
            }
            const char c = data[at];
            if (!Has(c, kTextStop)) {
                *out++ = c;
                ++at;
                continue;
            }
            if (c == '&' && stop - at >= 6 && std::memcmp(data + at, "&quot;", 6) == 0) {
                *out++ = '"';
                at += 6;
            } else if (c == '&') {
                uint32_t code = 0;
                const size_t length = ReadReference(Data.substr(at, stop - at), code);
                if (length == npos || (length == 0 && open)) {
                    return Fail(kBadReference);
                }
                if (length == 0) {
                    break;
                }
                out = PutCharacter(out, code);
                at += length;
            } else if (static_cast<unsigned char>(c) >= 0x80) {
                const size_t length = SequenceLength(Data.substr(at, stop - at));
                if (length == npos || (length == 0 && open)) {
                    return Fail(kBadCharacters);
                }
                if (length == 0) {
                    break;
                }
                std::memcpy(out, data + at, length);
                out += length;
                at += length;
            } else if (c == '\r') {
                // A line end is a line feed, whether it was written as one byte or two.
                *out++ = '\n';
                ++at;
                if (at == Data.size()) {
                    SkipsLineFeed = true;
                } else if (data[at] == '\n') {
                    ++at;
                }
            } else {
                return Fail(kBadCharacters);
            }
        }
        text.resize(base + static_cast<size_t>(out - first));
        Scan = at;
        if (at < stop || !open) {
            return false;
        }
        return StepMarkup();
    }

    /// Markup begins at `Scan`.
    bool StepMarkup()
    {
        const std::string_view rest = Data.substr(Scan);
        if (rest.size() < 2) {
            return false;
        }
        TokenStart = Scan;
        const MarkupStart start = ReadMarkupStart(rest, Depth, IsStreamDone);
        if (start.Error != nullptr) {
            return Fail(start.Error);
        }
        if (start.Length == 0) {
            return false;
        }
        Where = start.Opens;
        if (Where == ScanMode::Tag) {
            IsEndTag = rest[1] == '/';
            IsTagBroken = false;
            TagNeedsDecoding = false;
        }
        Scan += start.Length;
        return true;
    }

    /// Scans a tag to its end, minding quotes and the references inside them, and checks its bytes on the way.
    bool StepTag(std::vector<Event>& events)
    {
        const char* const data = Data.data();
        for (size_t at = Scan; at < Data.size(); ++at) {
            if (at + 8 <= Data.size()) {
                const size_t plain =
                    base::FirstMark(base::MarkStops<'>', '"', '\'', '<', '&'>(base::LoadWord(data + at)));
                if (plain == 8) {
                    at += 7;
                    continue;
                }
                at += plain;
            }
            const char c = data[at];
            if (!Has(c, kTagStop)) {
                continue;
            }
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20) {
                // Blanks in a value become spaces; other control characters have no place in XML.
                TagNeedsDecoding = true;
                IsTagBroken = IsTagBroken || (c != '\t' && c != '\n' && c != '\r');
                continue;
            }
            if (byte >= 0x80) {
                const size_t length = SequenceLength(Data.substr(at));
                if (length == 0) {
                    Scan = at;
                    return false;
                }
                if (length == npos) {
                    IsTagBroken = true;
                } else {
                    at += length - 1;
                }
                continue;
            }
            switch (ReadTagByte(c, Quote)) {
            case TagByte::Plain:
                break;
            case TagByte::LessThan:
                return Fail(kLessThanInValue);
            case TagByte::Reference: {
                uint32_t code = 0;
                const size_t length = ReadReference(Data.substr(at), code);
                if (length == 0) {
                    Scan = at;
                    return false;
                }
                if (length == npos) {
                    return Fail(kBadReference);
                }
                TagNeedsDecoding = true;
                at += length - 1;
                break;
            }
            case TagByte::End:
                Scan = at + 1;
                Where = ScanMode::Text;
                // The stream's end tag belongs to no element, and its bytes were never checked.
                if (IsTagBroken && !(IsEndTag && Depth == 1)) {
                    return Fail(kBadCharacters);
                }
                return EndTag(Data.substr(TokenStart, Scan - TokenStart), events);
            }
        }
        Scan = Data.size();
        return false;
    }

    /// A whole tag, from '<' to '>'.
    bool EndTag(std::string_view tag, std::vector<Event>& events)
    {
        if (Depth == 0) {
            if (IsEndTag) {
                return Fail("an end tag outside the stream");
            }
            return OpenStream(tag, events);
        }
        if (IsEndTag) {
            if (Depth == 1) {
                Depth = 0;
                IsStreamDone = true;
                events.push_back({Event::Kind::StreamEnd, {}});
                return true;
            }
            return CloseElement(tag, events);
        }
        if (Depth == 1) {
            ElementStart = Offset + TokenStart;
        }
        if (Depth > kMaxDepth) {
            return Fail("the element is nested too deeply");
        }
        return OpenElement(tag, events);
    }

    bool OpenStream(std::string_view tag, std::vector<Event>& events)
    {
        Names.Resize(0);
        Element stream;
        // The stream's declarations hold for all its elements.
        if (!ReadStartTag(tag) || !Build(stream)) {
            return false;
        }
        events.push_back({Event::Kind::StreamStart, std::move(stream)});
        Depth = 1;
        if (Tag.IsEmpty) {
            Depth = 0;
            IsStreamDone = true;
            events.push_back({Event::Kind::StreamEnd, {}});
        }
        return true;
    }

    bool OpenElement(std::string_view tag, std::vector<Event>& events)
    {
        if (!ReadStartTag(tag)) {
            return false;
        }
        Element* node = nullptr;
        if (Depth == 1) {
            Stanza = Element();
            node = &Stanza;
        } else {
            // Only the innermost open element gains children, so the pointers to those outside it stay valid.
            std::vector<Element>& siblings = Open.back().Node->Children;
            if (siblings.empty()) {
                siblings.reserve(4);
            }
            node = &siblings.emplace_back();
        }
        const size_t outer = Names.Size();
        if (!Build(*node)) {
            return false;
        }
        if (Tag.IsEmpty) {
            Names.Resize(outer);
            if (Depth == 1) {
                events.push_back({Event::Kind::Element, std::move(Stanza)});
            }
            return true;
        }
        Open.push_back({node, OpenNames.size(), outer});
        OpenNames.append(Tag.Name);
        ++Depth;
        return true;
    }

    bool CloseElement(std::string_view tag, std::vector<Event>& events)
    {
        const Unclosed open = Open.back();
        const std::string_view name = std::string_view(OpenNames).substr(open.NameStart);
        // "</" and the name as the start tag wrote it, blanks, '>'.
        size_t at = 2;
        while (at < tag.size() && Has(tag[at], kName)) {
            ++at;
        }
        if (tag.substr(2, at - 2) != name) {
            return FailFormed("an end tag does not match its start tag");
        }
        while (IsBlank(tag[at])) {
            ++at;
        }
        if (at != tag.size() - 1) {
            return FailFormed("an end tag holds more than its name");
        }
        Names.Resize(open.OuterScope);
        OpenNames.resize(open.NameStart);
        Open.pop_back();
        if (--Depth == 1) {
            events.push_back({Event::Kind::Element, std::move(Stanza)});
        }
        return true;
    }

    /// Reads a whole start tag into `Tag`, as a tree parser would: a name, then attributes each after a blank, each
    /// a name, '=' and a quoted value, blanks allowed around the '='.
    bool ReadStartTag(std::string_view tag)
    {
        Tag.Attributes.clear();
        Tag.IsEmpty = false;
        size_t at = 1;
        if (!Has(tag[at], kNameStart)) {
            return FailFormed("a tag without a name");
        }
        const auto readName = [&tag, &at] {
            const size_t start = at;
            while (Has(tag[at], kName)) {
                ++at;
            }
            return tag.substr(start, at - start);
        };
        const auto skipBlanks = [&tag, &at] {
            while (IsBlank(tag[at])) {
                ++at;
            }
        };
        Tag.Name = readName();
        if (!IsBlank(tag[at]) && tag[at] != '/' && tag[at] != '>') {
            return FailFormed("a start tag that is broken");
        }
        while (true) {
            skipBlanks();
            const char c = tag[at];
            if (c == '>') {
                return at == tag.size() - 1 || FailFormed("a start tag that is broken");
            }
            if (c == '/') {
                Tag.IsEmpty = true;
                return at == tag.size() - 2 || FailFormed("a start tag that is broken");
            }
            if (!Has(c, kNameStart)) {
                return FailFormed("a start tag that is broken");
            }
            const std::string_view name = readName();
            skipBlanks();
            if (tag[at] != '=') {
                return FailFormed("an attribute without a value");
            }
            ++at;
            skipBlanks();
            const char quote = tag[at];
            if (quote != '"' && quote != '\'') {
                return FailFormed("an attribute's value without quotes");
            }
            const size_t end = tag.find(quote, at + 1);
            if (end == npos) {
                return FailFormed("an attribute's value without its end");
            }
            Tag.Attributes.emplace_back(name, tag.substr(at + 1, end - at - 1));
            at = end + 1;
            if (Has(tag[at], kNameStart)) {
                return FailFormed("attributes without a blank between them");
            }
        }
    }

    /// Fills the element from `Tag`, each name resolved in the scope of its declarations, which stay declared.
    bool Build(Element& element)
    {
        std::string uri;
        size_t count = 0;
        for (const auto& [name, value] : Tag.Attributes) {
            if (name == "xmlns" || name.starts_with("xmlns:")) {
                if (!Decode(uri, value)) {
                    return false;
                }
                Names.Declare(name == "xmlns" ? std::string_view() : name.substr(6), uri);
            } else {
                ++count;
            }
        }
        std::string_view local;
        std::string_view resolved;
        if (!Resolve(Tag.Name, true, local, resolved)) {
            return false;
        }
        element.Name.assign(local);
        element.Namespace.assign(resolved);
        element.Attributes.reserve(count);
        for (const auto& [name, value] : Tag.Attributes) {
            if (name == "xmlns:") {
                return Fail("a name that namespaces do not allow");
            }
            if (name == "xmlns" || name.starts_with("xmlns:")) {
                continue;
            }
            std::string_view key;
            std::string_view attributeNs;
            if (!Resolve(name, false, key, attributeNs)) {
                return false;
            }
            std::string fullKey;
            if (attributeNs == kXmlNamespace) {
                fullKey.append("xml:").append(key);
                key = fullKey;
            }
            if (element.HasAttribute(key)) {
                return Fail("an attribute stands twice");
            }
            if (!TagNeedsDecoding) {
                element.Attributes.emplace_back(std::string(key), std::string(value));
            } else if (!Decode(element.Attributes.emplace_back(std::string(key), std::string()).second, value)) {
                return false;
            }
        }
        return true;
    }

    /// An attribute's value, decoded; most are copied as they stand.
    bool Decode(std::string& out, std::string_view raw)
    {
        if (!TagNeedsDecoding) {
            out.assign(raw);
            return true;
        }
        out.clear();
        return AppendValue(out, raw) || Fail(kBadReference);
    }

    /// The namespace of a name and its local part; false, after a failure, for an undeclared prefix. A name without
    /// a prefix is in the default namespace if it is an element's, and in none if it is an attribute's.
    bool Resolve(std::string_view name, bool isElement, std::string_view& local, std::string_view& ns)
    {
        const size_t colon = name.find(':');
        const std::string_view prefix = colon == npos ? std::string_view() : name.substr(0, colon);
        local = colon == npos ? name : name.substr(colon + 1);
        if (local.empty() || local.find(':') != npos || (colon != npos && prefix.empty()) ||
            (!isElement && local == "xmlns")) {
            return Fail("a name that namespaces do not allow");
        }
        ns = {};
        if (colon == npos && !isElement) {
            return true;
        }
        if (prefix == "xml") {
            ns = kXmlNamespace;
            return true;
        }
        if (const std::string* declared = Names.Find(prefix)) {
            ns = *declared;
            return true;
        }
        return prefix.empty() || Fail("unbound prefix");
    }

    /// Skips a comment, a section or an instruction. Inside an element its bytes are checked once it is whole, and
    /// a section's text joins the element's.
    bool SkipPast()
    {
        const MarkupSkip skip = SkipMarkup(Data.substr(Scan), Where);
        Scan += skip.Length;
        if (!skip.IsDone) {
            return false;
        }
        const ScanMode mode = Where;
        Where = ScanMode::Text;
        if (Depth < 2) {
            return true;
        }
        const std::string_view token = Data.substr(TokenStart, Scan - TokenStart);
        if (!IsXmlText(token)) {
            return Fail(kBadCharacters);
        }
        if (mode == ScanMode::CData) {
            AppendSection(Open.back().Node->Text, token.substr(9, token.size() - 12));
        } else if (mode == ScanMode::Instruction && !Has(token[2], kNameStart)) {
            return FailFormed("a processing instruction without a target");
        }
        return true;
    }

    /// Keeps what is not read yet, and the token in the making; an element or tag in the making must stay within the
    /// limit.
    void Keep()
    {
        size_t keep = Scan;
        if (Where == ScanMode::Tag || (Depth >= 2 && Where != ScanMode::Text)) {
            keep = TokenStart;
        }
        const uint64_t end = Offset + Data.size();
        const bool isInElement = Depth >= 2;
        if ((isInElement || Where == ScanMode::Tag) &&
            end - (isInElement ? ElementStart : Offset + TokenStart) > kMaxElementBytes) {
            Fail("an element is larger than the stream allows");
            return;
        }
        if (Data.data() == Buffer.data()) {
            Buffer.erase(0, keep);
        } else {
            Buffer.assign(Data.substr(keep));
        }
        Offset += keep;
        Scan -= keep;
        TokenStart = TokenStart >= keep ? TokenStart - keep : 0;
    }
};

StanzaParser::StanzaParser() : m_State(std::make_unique<State>()) {}

StanzaParser::~StanzaParser() = default;

bool StanzaParser::Feed(std::string_view bytes, std::vector<Event>& events)
{
    if (!m_Error.empty()) {
        return false;
    }
    if (!m_State->Feed(bytes, events)) {
        // What came before the fault was whole; only the element in the making is lost.
        m_Error = m_State->Failure;
        return false;
    }
    return true;
}

void StanzaParser::Reset()
{
    m_State = std::make_unique<State>();
    m_Error.clear();
}

} // namespace ZUB::Xmpp
