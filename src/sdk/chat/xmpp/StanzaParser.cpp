#include "sdk/chat/xmpp/StanzaParser.h"

#include "base/text/ByteMarks.h"
#include "sdk/chat/xmpp/StanzaMarkup.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <ranges>
#include <span>
#include <string>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    kColon = 32,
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
        if (byte == ':') {
            bits |= kColon;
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

/// Where the first of the 16 bytes at `bytes` stands that is below 0x20, from 0x80 on, or one of `Stops`; 16 when
/// none is. Text and tags are scanned so, sixteen bytes at a time where the processor compares them at once.
template <char... Stops>
size_t FirstStop(const char* bytes)
{
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    // A signed comparison: bytes from 0x80 on are below 0x20 as well.
    __m128i marks = _mm_cmplt_epi8(v, _mm_set1_epi8(0x20));
    ((marks = _mm_or_si128(marks, _mm_cmpeq_epi8(v, _mm_set1_epi8(Stops)))), ...);
    // A seventeenth mark makes 16 the answer when no byte is marked, without a branch.
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(marks)) | 0x10000u;
    return static_cast<size_t>(std::countr_zero(mask));
#else
    const size_t first = base::FirstMark(base::MarkStops<Stops...>(base::LoadWord(bytes)));
    return first < 8 ? first : 8 + base::FirstMark(base::MarkStops<Stops...>(base::LoadWord(bytes + 8)));
#endif
}

#if defined(__SSE2__)
/// A bit for each of the 64 bytes of text at `bytes` that needs more than a copy: a reference, a line end, a control
/// character or a byte from 0x80 on; tabs and line feeds are copied as they stand. The four loads and comparisons do
/// not wait on one another.
uint64_t TextMarks(const char* bytes)
{
    const auto marks = [](const char* sixteen) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sixteen));
        // A signed comparison: bytes from 0x80 on are below 0x20 as well.
        const __m128i low = _mm_cmplt_epi8(v, _mm_set1_epi8(0x20));
        const __m128i kept =
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\t')));
        const __m128i marked = _mm_or_si128(_mm_andnot_si128(kept, low), _mm_cmpeq_epi8(v, _mm_set1_epi8('&')));
        return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(marked)));
    };
    return marks(bytes) | (marks(bytes + 16) << 16) | (marks(bytes + 32) << 32) | (marks(bytes + 48) << 48);
}
#endif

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

/// Whether the `size` bytes at `text` begin with "&quot;", which a server writes for every quote of a text.
bool IsQuoteReference(const char* text, size_t size)
{
    if (size >= 8) {
        // "&quot;" as the low six bytes of a word read from memory.
        constexpr uint64_t kQuote = [] {
            uint64_t word = 0;
            for (const char c : std::string_view("&quot;") | std::views::reverse) {
                word = (word << 8) | static_cast<unsigned char>(c);
            }
            return word;
        }();
        constexpr uint64_t kSixBytes = (uint64_t{1} << 48) - 1;
        return (base::LoadWord(text) & kSixBytes) == kQuote;
    }
    return size >= 6 && std::memcmp(text, "&quot;", 6) == 0;
}

/// How many of the bytes are UTF-8 of XML characters, but for a character of several bytes cut off at their end, which
/// may go on in the next read; npos when they hold a byte of anything else.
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
            return i;
        }
        i += length;
    }
    return bytes.size();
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

/// Copies `size` bytes; the short ones of names and values without a call, by pieces that may overlap.
void CopyBytes(char* to, const char* from, size_t size)
{
    if (size > 16 && size <= 32) {
        std::memcpy(to, from, 16);
        std::memcpy(to + size - 16, from + size - 16, 16);
    } else if (size >= 8 && size <= 16) {
        const uint64_t head = base::LoadWord(from);
        const uint64_t tail = base::LoadWord(from + size - 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + size - 8, &tail, 8);
    } else if (size >= 4 && size < 8) {
        uint32_t head = 0;
        uint32_t tail = 0;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + size - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + size - 4, &tail, 4);
    } else if (size < 4) {
        for (size_t i = 0; i < size; ++i) {
            to[i] = from[i];
        }
    } else {
        std::memcpy(to, from, size);
    }
}

/// The bytes at `bytes` that make one `Word`, in memory order.
template <typename Word>
Word LoadBytes(const char* bytes)
{
    Word word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

/// Whether the two hold the same bytes. Names and keys, nearly all shorter than 17 bytes, are compared by two words
/// that may overlap, of the widest size that fits, without a call or a loop.
[[gnu::always_inline]] inline bool IsSame(std::string_view a, std::string_view b)
{
    const size_t size = a.size();
    if (size != b.size()) {
        return false;
    }
    const char* const x = a.data();
    const char* const y = b.data();
    if (size >= 8) {
        if (size > 16) {
#if defined(__SSE2__)
            if (size <= 32) {
                const auto load = [](const char* bytes) {
                    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
                };
                const __m128i same = _mm_and_si128(_mm_cmpeq_epi8(load(x), load(y)),
                                                   _mm_cmpeq_epi8(load(x + size - 16), load(y + size - 16)));
                return _mm_movemask_epi8(same) == 0xFFFF;
            }
#endif
            return std::memcmp(x, y, size) == 0;
        }
        return ((base::LoadWord(x) ^ base::LoadWord(y)) |
                (base::LoadWord(x + size - 8) ^ base::LoadWord(y + size - 8))) == 0;
    }
    if (size >= 4) {
        return ((LoadBytes<uint32_t>(x) ^ LoadBytes<uint32_t>(y)) |
                (LoadBytes<uint32_t>(x + size - 4) ^ LoadBytes<uint32_t>(y + size - 4))) == 0;
    }
    if (size >= 2) {
        return ((LoadBytes<uint16_t>(x) ^ LoadBytes<uint16_t>(y)) |
                (LoadBytes<uint16_t>(x + size - 2) ^ LoadBytes<uint16_t>(y + size - 2))) == 0;
    }
    return size == 0 || x[0] == y[0];
}

/// Sets `out` to `text`, in the room that it has where that is enough, as it is for an element read over an earlier
/// one: without the checks of a general replace, which cost several times the copy of a short text.
[[gnu::always_inline]] inline void SetText(std::string& out, std::string_view text)
{
    if (out.size() >= text.size()) {
        CopyBytes(out.data(), text.data(), text.size());
        out.resize(text.size());
        return;
    }
    out.clear();
    out.append(text);
}

/// The copy of a name that differs, kept out of line so that the comparison before it stays small where it is inlined.
[[gnu::noinline]] void ReplaceName(std::string& out, std::string_view text)
{
    SetText(out, text);
}

/// The same for a name, a namespace or an attribute's key, which the stanzas of one kind repeat: one that is already
/// there is left as it stands, found so without a call.
[[gnu::always_inline]] inline void SetName(std::string& out, std::string_view text)
{
    if (!IsSame(out, text)) {
        ReplaceName(out, text);
    }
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
        SetName(m_Entries[m_Size].first, prefix);
        SetName(m_Entries[m_Size].second, uri);
        ++m_Size;
    }

    /// The innermost default namespace; none when nothing declares one.
    [[gnu::always_inline]] const std::string* FindDefault() const
    {
        for (size_t i = m_Size; i > 0; --i) {
            if (m_Entries[i - 1].first.empty()) {
                return &m_Entries[i - 1].second;
            }
        }
        return nullptr;
    }

    /// The namespace of the innermost declaration of `prefix`; none when nothing declares it.
    const std::string* Find(std::string_view prefix) const
    {
        for (size_t i = m_Size; i > 0; --i) {
            if (IsSame(m_Entries[i - 1].first, prefix)) {
                return &m_Entries[i - 1].second;
            }
        }
        return nullptr;
    }

    /// Gives back the room of the entries beyond those in force, past `kept` of them.
    void GiveBackRoom(size_t kept)
    {
        kept = std::max(kept, m_Size);
        if (m_Entries.size() > kept) {
            m_Entries.resize(kept);
            m_Entries.shrink_to_fit();
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> m_Entries;
    size_t m_Size = 0;
};

/// Whether what the element takes in memory, with the room that its parts keep to grow, stays within `room`, from
/// which it is taken.
bool FitsRoom(const Element& element, size_t& room)
{
    const auto take = [&room](size_t bytes) {
        if (bytes > room) {
            return false;
        }
        room -= bytes;
        return true;
    };
    // A short text stands inside its string.
    const auto heap = [](const std::string& text) {
        return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
    };
    if (!take(element.Children.capacity() * sizeof(Element) +
              element.Attributes.capacity() * sizeof(std::pair<std::string, std::string>) + heap(element.Name) +
              heap(element.Namespace) + heap(element.Text))) {
        return false;
    }
    for (const auto& [key, value] : element.Attributes) {
        if (!take(heap(key) + heap(value))) {
            return false;
        }
    }
    return std::ranges::all_of(element.Children, [&room](const Element& child) { return FitsRoom(child, room); });
}

/// Whether an attribute's name, "xmlns" or "xmlns:…", declares a namespace.
[[gnu::always_inline]] inline bool IsDeclaration(std::string_view name)
{
    constexpr std::string_view kXmlns = "xmlns";
    return name.size() >= kXmlns.size() && name[0] == 'x' && name.substr(0, kXmlns.size()) == kXmlns &&
           (name.size() == kXmlns.size() || name[kXmlns.size()] == ':');
}

/// Whether a byte may stand in a name and is ASCII.
bool IsAsciiName(char c)
{
    return static_cast<unsigned char>(c) < 0x80 && Has(c, kName);
}

/// Where the first of the 16 bytes at `bytes` stands that is no ASCII byte of a name: a letter, a digit, '_', ':',
/// '-' or '.'; 16 when all are. `colons` gets a bit for each of the 16 that is a colon.
size_t FirstNonName(const char* bytes, unsigned& colons)
{
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    // Within a range when the byte, moved so that the range starts at the smallest signed byte, lies below its end.
    const auto within = [](__m128i value, char first, int count) {
        const __m128i moved = _mm_sub_epi8(value, _mm_set1_epi8(static_cast<char>(first ^ 0x80)));
        return _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(-128 + count)));
    };
    // Setting the bit 0x20 makes capitals small letters, and makes a small letter of no byte outside them.
    __m128i names = within(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 26);
    names = _mm_or_si128(names, within(v, '0', 10));
    names = _mm_or_si128(names, within(v, '-', 2));
    names = _mm_or_si128(names, _mm_cmpeq_epi8(v, _mm_set1_epi8('_')));
    const __m128i colonBytes = _mm_cmpeq_epi8(v, _mm_set1_epi8(':'));
    colons = static_cast<unsigned>(_mm_movemask_epi8(colonBytes));
    names = _mm_or_si128(names, colonBytes);
    const auto mask = (static_cast<unsigned>(_mm_movemask_epi8(names)) ^ 0xFFFFu) | 0x10000u;
    return static_cast<size_t>(std::countr_zero(mask));
#else
    colons = 0;
    for (size_t i = 0; i < 16; ++i) {
        colons |= bytes[i] == ':' ? 1u << i : 0u;
    }
    for (size_t i = 0; i < 16; ++i) {
        if (!IsAsciiName(bytes[i])) {
            return i;
        }
    }
    return 16;
#endif
}

/// A name as written, with where its first colon stands.
struct RawName
{
    std::string_view Text;
    size_t Colon = npos;
    bool HasTwoColons = false;
};

struct RawAttribute
{
    RawName Name;
    std::string_view Value;
    /// "xmlns" or "xmlns:…", which declares a namespace.
    bool IsDeclaration = false;
};

/// A start tag as written: its name, and its attributes with their values undecoded.
class RawTag
{
public:
    RawName Name;
    bool IsEmpty = false;
    size_t Declarations = 0;
    /// Whether an attribute's name has a prefix other than "xml", or one that namespaces do not allow.
    bool HasOtherPrefix = false;

    /// Forgets the tag read before. The room of its attributes stays for the next tags, which mostly have as many.
    void Clear()
    {
        Name = {};
        IsEmpty = false;
        Declarations = 0;
        HasOtherPrefix = false;
        m_Count = 0;
    }

    /// A blank attribute after the others.
    RawAttribute& Add()
    {
        if (m_Count == m_Slots.size()) {
            Grow();
        }
        RawAttribute& attribute = m_Slots[m_Count++];
        attribute.Name.Colon = npos;
        attribute.Name.HasTwoColons = false;
        attribute.IsDeclaration = false;
        return attribute;
    }

    std::span<const RawAttribute> Attributes() const { return {m_Slots.data(), m_Count}; }

    /// Gives back the room of the attributes beyond `kept`, once the tag is read.
    void GiveBackRoom(size_t kept)
    {
        if (m_Slots.size() > kept) {
            m_Count = 0;
            m_Slots.resize(kept);
            m_Slots.shrink_to_fit();
        }
    }

private:
    [[gnu::noinline]] void Grow() { m_Slots.emplace_back(); }

    std::vector<RawAttribute> m_Slots;
    size_t m_Count = 0;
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
        /// How many of its children were read; any beyond them are left from an element read into it before.
        size_t Children = 0;
    };

    /// At most so many elements given back wait for reuse, each of which takes at most so much room.
    static constexpr size_t kMaxSpares = 16;
    static constexpr size_t kMaxSpareBytes = size_t{64} << 10;
    /// Past so many, the room that the parts of a tag, a declaration or a dropped element took is given back once
    /// the element that held them ends.
    static constexpr size_t kKeptParts = 256;

    explicit State(size_t maxCost) : MaxCost(maxCost) {}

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
    /// The most that a top-level element may cost, and what the one in the making has cost so far.
    size_t MaxCost;
    size_t Cost = 0;
    /// Whether the element in the making went over the bound, and whether its own tag was within it.
    bool IsDropping = false;
    bool DoesTopFit = false;
    /// What the element that is dropped had cost when it went over the bound.
    size_t DroppedCost = 0;
    /// What an element that is dropped is read into, each of its parts over the one before.
    Element Scratch;
    /// 0 before the stream's tag, 1 between the stream's elements, more inside one.
    int Depth = 0;
    bool IsStreamDone = false;
    /// A line end that came as the last byte, whose line feed may be the first of the next feed.
    bool SkipsLineFeed = false;
    Scope Names;
    Element Stanza;
    /// Elements given back, whose room the next stanzas take.
    std::vector<Element> Spares;
    std::vector<Unclosed> Open;
    std::string OpenNames;
    RawTag Tag;
    /// The namespace of a declaration being read, kept for its room.
    std::string Uri;
    /// Beyond so many attributes a tag's are searched for one that stands twice by sorting their names: comparing each
    /// with all before it costs the square of their count, seconds for a tag of some thousands that any peer can send.
    static constexpr size_t kFewAttributes = 16;
    /// The names of a tag's attributes, sorted to find one that stands twice; kept for its room.
    std::vector<std::string_view> Keys;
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
            return Depth >= 2 ? StepCharacterData(events) : StepOutside(events);
        case ScanMode::Tag:
            return StepTag(events);
        case ScanMode::Comment:
        case ScanMode::CData:
        case ScanMode::Instruction:
            return SkipPast();
        }
        return false;
    }

    /// Text outside the stream's elements: only blanks before the stream; between its elements any XML character,
    /// left alone, but no byte that is none: the stream is one document.
    bool StepOutside(std::vector<Event>& events)
    {
        const size_t open = Data.find('<', Scan);
        const std::string_view text = Data.substr(Scan, open == npos ? npos : open - Scan);
        size_t whole = text.size();
        if (Depth == 0) {
            for (const char c : text) {
                if (!IsBlank(c)) {
                    return Fail("there is text outside the stream");
                }
            }
        } else {
            whole = XmlTextPrefix(text);
            if (whole == npos || (whole < text.size() && open != npos)) {
                return Fail(kBadCharacters);
            }
        }
        if (open == npos) {
            // A character cut off at the end waits for the rest of its bytes.
            Scan += whole;
            return false;
        }
        Scan = open;
        return StepMarkup(events);
    }

    /// Character data inside an element, decoded into it up to the next markup.
    bool StepCharacterData(std::vector<Event>& events)
    {
        size_t at = Scan;
        if (std::exchange(SkipsLineFeed, false) && Data[at] == '\n') {
            ++at;
        }
        const char* const data = Data.data();
        if (at < Data.size() && data[at] == '<') {
            // Most tags follow one another with no text between them.
            Scan = at;
            return StepMarkup(events);
        }
        std::string& text = Open.back().Node->Text;
        const void* open = std::memchr(data + at, '<', Data.size() - at);
        const size_t stop = open ? static_cast<size_t>(static_cast<const char*>(open) - data) : Data.size();
        // Decoded text is never longer than what it was written as, so it is decoded in place of room made for that,
        // and plain runs go eight bytes at a time.
        const size_t base = text.size();
        text.resize(base + (stop - at));
        char* const first = text.data() + base;
        char* out = first;
        while (at < stop) {
#if defined(__SSE2__)
            // A long text with many references, as a payload's JSON with its quotes, goes 64 bytes at a time: their
            // marks are found at once, and the quotes among them decoded one after another, each copying the plain
            // bytes before it sixteen at a time, without a scan that waits on the one before. Copies may run up to 15
            // bytes past what they copy, so 16 bytes beyond the 64 must belong to the text. Any other mark is left to
            // the loops below.
            while (at + 80 <= stop) {
                uint64_t marks = TextMarks(data + at);
                size_t from = at;
                size_t other = npos;
                while (marks != 0) {
                    const size_t mark = at + static_cast<size_t>(std::countr_zero(marks));
                    for (size_t copied = 0; copied < mark - from; copied += 16) {
                        std::memcpy(out + copied, data + from + copied, 16);
                    }
                    out += mark - from;
                    if (!IsQuoteReference(data + mark, Data.size() - mark)) {
                        other = mark;
                        break;
                    }
                    *out++ = '"';
                    from = mark + 6;
                    const size_t done = from - at;
                    marks = done >= 64 ? 0 : marks & (~uint64_t{0} << done);
                }
                if (other != npos) {
                    at = other;
                    break;
                }
                for (size_t copied = 0; from + copied < at + 64; copied += 16) {
                    std::memcpy(out + copied, data + from + copied, 16);
                }
                out += from < at + 64 ? at + 64 - from : 0;
                at = std::max(from, at + 64);
            }
#endif
            while (at + 16 <= stop) {
                // Sixteen bytes are copied whatever they are, and the output moves on by those before the first that
                // needs more than a copy: there is room, since the output never runs ahead of the input. A quote's
                // reference, which a server writes for every quote, is decoded right here.
                std::memcpy(out, data + at, 16);
                const size_t plain = FirstStop<'&'>(data + at);
                out += plain;
                at += plain;
                if (plain == 16) {
                    continue;
                }
                // No '<' is part of a reference, so one that stands whole in the bytes ends before `stop`.
                if (!IsQuoteReference(data + at, Data.size() - at)) {
                    break;
                }
                *out++ = '"';
                at += 6;
            }
            if (at == stop) {
                break;
            }
            const char c = data[at];
            if (!Has(c, kTextStop)) {
                *out++ = c;
                ++at;
                continue;
            }
            if (c == '&' && IsQuoteReference(data + at, stop - at)) {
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
        return StepMarkup(events);
    }

    /// Markup begins at `Scan`.
    bool StepMarkup(std::vector<Event>& events)
    {
        std::string_view rest = Data.substr(Scan);
        if (rest.size() < 2) {
            return false;
        }
        TokenStart = Scan;
        while (rest[1] != '!' && rest[1] != '?' && Depth > 0) {
            // A tag, the markup of nearly every step. Most stand whole in the bytes and are plain, and are read in
            // one pass; any other is scanned to its end first, and its bytes checked, as the rules ask.
            Where = ScanMode::Tag;
            IsEndTag = rest[1] == '/';
            IsTagBroken = false;
            TagNeedsDecoding = false;
            ++Scan;
            if (IsEndTag) {
                if (!ClosesPlainly()) {
                    return true;
                }
                CloseOpen(events);
            } else if (!ReadPlainStartTag()) {
                return true;
            } else if (!OpenReadElement(events)) {
                return false;
            }
            // A stanza's tags mostly follow one another without text between them: the next is read right here.
            rest = Data.substr(Scan);
            if (rest.size() < 2 || rest[0] != '<') {
                return true;
            }
            TokenStart = Scan;
        }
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
            if (at + 16 <= Data.size()) {
                // Outside a value only its end and quotes matter, inside one its own quote, '<' and references.
                const size_t plain = Quote == 0     ? FirstStop<'>', '"', '\''>(data + at)
                                     : Quote == '"' ? FirstStop<'"', '<', '&'>(data + at)
                                                    : FirstStop<'\'', '<', '&'>(data + at);
                if (plain == 16) {
                    at += 15;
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
        return ReadStartTag(tag) && OpenReadElement(events);
    }

    /// Opens the element of the start tag in `Tag`.
    bool OpenReadElement(std::vector<Event>& events)
    {
        if (Depth == 1) {
            ElementStart = Offset + TokenStart;
            Cost = 0;
        }
        if (Depth > kMaxDepth) {
            return Fail("the element is nested too deeply");
        }
        if (IsDropping) {
            return OpenDroppedElement();
        }
        // A tag that costs more than the bound by its count of attributes alone is dropped before its attributes
        // take any room.
        const size_t least = StanzaParser::kElementCost + Tag.Attributes().size() * StanzaParser::kAttributeCost;
        if (Cost + least > MaxCost) {
            return OpenTooCostly(events, Cost + least);
        }
        // An element is read over one that was read before where there is one, a stanza given back or a child of
        // it, overwriting its parts in place; what it held beyond the new element goes as that ends.
        Element* node = nullptr;
        if (Depth == 1) {
            if (!Spares.empty()) {
                Stanza = std::move(Spares.back());
                Spares.pop_back();
            }
            node = &Stanza;
        } else {
            // Only the innermost open element gains children, so the pointers to those outside it stay valid.
            Unclosed& parent = Open.back();
            if (parent.Children == 0) {
                Cost += StanzaParser::kChildrenCost;
            }
            std::vector<Element>& siblings = parent.Node->Children;
            if (parent.Children < siblings.size()) {
                node = &siblings[parent.Children];
            } else {
                if (siblings.empty()) {
                    siblings.reserve(4);
                }
                node = &siblings.emplace_back();
            }
            ++parent.Children;
        }
        node->Text.clear();
        const size_t outer = Names.Size();
        if (!Build(*node)) {
            return false;
        }
        Cost += StanzaParser::kElementCost + node->Name.size() + node->Namespace.size();
        for (const auto& [key, value] : node->Attributes) {
            Cost += StanzaParser::kAttributeCost + key.size() + value.size();
        }
        if (Depth == 1) {
            DoesTopFit = Cost <= MaxCost;
        }
        if (Tag.IsEmpty) {
            node->Children.clear();
            Names.Resize(outer);
            if (Cost > MaxCost) {
                Drop(Cost);
            }
            if (Depth == 1) {
                PushStanza(events);
            }
            return true;
        }
        Open.push_back({node, OpenNames.size(), outer, 0});
        OpenNames.append(Tag.Name.Text);
        ++Depth;
        if (Cost > MaxCost) {
            Drop(Cost);
        }
        return true;
    }

    /// Opens an element whose tag alone takes the element in the making past the bound: it is dropped at once, and
    /// read as one inside a dropped element. A top-level one keeps its name and namespace.
    [[gnu::noinline]] bool OpenTooCostly(std::vector<Event>& events, size_t cost)
    {
        if (Depth == 1) {
            if (!Spares.empty()) {
                Stanza = std::move(Spares.back());
                Spares.pop_back();
            }
            DoesTopFit = false;
        }
        Drop(cost);
        const bool isTop = Depth == 1;
        const bool isEmpty = Tag.IsEmpty;
        if (!OpenDroppedElement()) {
            return false;
        }
        if (isTop) {
            Stanza.Name = Scratch.Name;
            Stanza.Namespace = Scratch.Namespace;
            if (isEmpty) {
                PushStanza(events);
            }
        }
        return true;
    }

    /// Opens an element inside one that is dropped: it is checked as any other, into the scratch element.
    bool OpenDroppedElement()
    {
        Scratch.Text.clear();
        const size_t outer = Names.Size();
        if (!Build(Scratch)) {
            return false;
        }
        if (Tag.IsEmpty) {
            Names.Resize(outer);
            return true;
        }
        Open.push_back({&Scratch, OpenNames.size(), outer, 0});
        OpenNames.append(Tag.Name.Text);
        ++Depth;
        return true;
    }

    /// The top-level element in the making costs more than the bound: what it holds goes at once, and the rest of it
    /// is read into the scratch element. Its name and namespace stay, and its attributes if its tag was within the
    /// bound.
    void Drop(size_t cost)
    {
        IsDropping = true;
        DroppedCost = cost;
        for (Unclosed& open : Open) {
            open.Node = &Scratch;
            open.Children = 0;
        }
        std::vector<Element>().swap(Stanza.Children);
        std::string().swap(Stanza.Text);
        if (!DoesTopFit) {
            std::vector<std::pair<std::string, std::string>>().swap(Stanza.Attributes);
        }
    }

    bool CloseElement(std::string_view tag, std::vector<Event>& events)
    {
        const Unclosed open = Open.back();
        const std::string_view name = std::string_view(OpenNames).substr(open.NameStart);
        // "</" and the name as the start tag wrote it, blanks, '>'; nearly always without the blanks.
        const bool isPlain = tag.size() == name.size() + 3 && tag.substr(2, name.size()) == name;
        if (!isPlain) {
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
        }
        return CloseOpen(events);
    }

    /// Ends the innermost open element.
    bool CloseOpen(std::vector<Event>& events)
    {
        const Unclosed open = Open.back();
        std::vector<Element>& children = open.Node->Children;
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(open.Children), children.end());
        Names.Resize(open.OuterScope);
        OpenNames.resize(open.NameStart);
        Open.pop_back();
        if (IsDropping) {
            open.Node->Text.clear();
        } else {
            Cost += open.Node->Text.size();
            if (Cost > MaxCost) {
                Drop(Cost);
            }
        }
        if (--Depth == 1) {
            PushStanza(events);
        }
        return true;
    }

    /// Whether the end tag whose "</" stands at `TokenStart` is the innermost open element's name and '>', whole in
    /// the bytes; then the scan stands behind it.
    bool ClosesPlainly()
    {
        if (Depth < 2) {
            return false;
        }
        const std::string_view name = std::string_view(OpenNames).substr(Open.back().NameStart);
        const size_t end = TokenStart + 2 + name.size();
        if (end >= Data.size() || Data[end] != '>' || !IsSame(Data.substr(TokenStart + 2, name.size()), name)) {
            return false;
        }
        Scan = end + 1;
        Where = ScanMode::Text;
        return true;
    }

    /// Reads the start tag whose '<' stands at `TokenStart` into `Tag` in one pass, when it stands whole in the bytes
    /// and holds only printable ASCII, spaces as blanks and values without '<' or references: what a server
    /// writes. Then the scan stands behind it. Any other tag, or one that breaks a rule, is left to the scan that
    /// checks every byte, and nothing is read.
    bool ReadPlainStartTag()
    {
        const char* const data = Data.data();
        const size_t size = Data.size();
        size_t at = TokenStart + 1;
        // The loops run on copies, which the compiler keeps in registers.
        // A name ends at its first byte that is no ASCII byte of a name. Bytes beyond ASCII may stand in a name,
        // but they are checked as UTF-8 by the other scan: here the name ends before them, and no tag goes on so.
        const auto readName = [&](RawName& name) {
            const size_t start = at;
            size_t end = at;
            bool isDone = false;
            // The colons come from the same comparisons that find the name's end, sixteen bytes at a time; only the
            // bytes of a name that runs into the last fifteen of the read are looked at one by one.
            while (end + 16 <= size) {
                unsigned colons = 0;
                const size_t plain = FirstNonName(data + end, colons);
                colons &= (1u << plain) - 1;
                if (colons != 0) {
                    if (name.Colon == npos) {
                        name.Colon = end - start + static_cast<size_t>(std::countr_zero(colons));
                        colons &= colons - 1;
                    }
                    name.HasTwoColons = name.HasTwoColons || colons != 0;
                }
                end += plain;
                if (plain < 16) {
                    isDone = true;
                    break;
                }
            }
            for (; !isDone && end < size && IsAsciiName(data[end]); ++end) {
                if (data[end] == ':') {
                    name.HasTwoColons = name.HasTwoColons || name.Colon != npos;
                    name.Colon = name.Colon == npos ? end - start : name.Colon;
                }
            }
            at = end;
            name.Text = std::string_view(data + start, end - start);
        };
        // Most tags have one space between attributes and none around the '='.
        const auto skipSpaces = [&] {
            while (at < size && data[at] == ' ') {
                ++at;
            }
        };
        Tag.Clear();
        if (at >= size || !Has(data[at], kNameStart)) {
            return false;
        }
        readName(Tag.Name);
        while (true) {
            if (at >= size) {
                return false;
            }
            if (data[at] == '>') {
                Scan = at + 1;
                break;
            }
            if (data[at] == '/') {
                if (at + 1 >= size || data[at + 1] != '>') {
                    return false;
                }
                Tag.IsEmpty = true;
                Scan = at + 2;
                break;
            }
            if (data[at] != ' ') {
                return false;
            }
            ++at;
            skipSpaces();
            if (at >= size) {
                return false;
            }
            if (data[at] == '>' || data[at] == '/') {
                continue;
            }
            if (!Has(data[at], kNameStart)) {
                return false;
            }
            RawAttribute& attribute = Tag.Add();
            readName(attribute.Name);
            if (at < size && data[at] != '=') {
                skipSpaces();
            }
            if (at >= size || data[at] != '=') {
                return false;
            }
            ++at;
            if (at < size && data[at] == ' ') {
                skipSpaces();
            }
            if (at >= size || (data[at] != '"' && data[at] != '\'')) {
                return false;
            }
            const char quote = data[at];
            const size_t start = at + 1;
            size_t end = start;
            // The value ends at its quote; any other stop, or the end of the bytes, leaves the tag to the other scan.
            while (true) {
                if (end + 16 > size) {
                    while (end < size && data[end] != quote && static_cast<unsigned char>(data[end]) >= 0x20 &&
                           static_cast<unsigned char>(data[end]) < 0x80 && data[end] != '<' && data[end] != '&') {
                        ++end;
                    }
                    if (end >= size) {
                        return false;
                    }
                    break;
                }
                const size_t plain =
                    quote == '"' ? FirstStop<'"', '<', '&'>(data + end) : FirstStop<'\'', '<', '&'>(data + end);
                end += plain;
                if (plain < 16) {
                    break;
                }
            }
            if (data[end] != quote) {
                return false;
            }
            attribute.Value = std::string_view(data + start, end - start);
            at = end + 1;
            const std::string_view text = attribute.Name.Text;
            attribute.IsDeclaration = IsDeclaration(text);
            if (attribute.IsDeclaration) {
                ++Tag.Declarations;
            } else if (const size_t colon = attribute.Name.Colon; colon != npos) {
                // "xml:" and a local name other than "xmlns", as "xml:lang", is the one prefix that needs no scope.
                const std::string_view local(text.data() + colon + 1, text.size() - colon - 1);
                const bool isXml = colon == 3 && text[0] == 'x' && text[1] == 'm' && text[2] == 'l';
                Tag.HasOtherPrefix =
                    Tag.HasOtherPrefix || !isXml || attribute.Name.HasTwoColons || local.empty() || local == "xmlns";
            }
        }
        Where = ScanMode::Text;
        return true;
    }

    /// Hands the stanza whole to the events, or what is left of one dropped.
    void PushStanza(std::vector<Event>& events)
    {
        if (!IsDropping) {
            events.emplace_back(Event::Kind::Element, std::move(Stanza), Cost);
            if (Cost > kMaxSpareBytes) {
                GiveBackRoom();
            }
            return;
        }
        events.emplace_back(Event::Kind::Dropped, std::move(Stanza), DroppedCost);
        IsDropping = false;
        GiveBackRoom();
    }

    /// Gives back the room of the parts that a large element took, beyond what the next ones need.
    [[gnu::noinline]] void GiveBackRoom()
    {
        Scratch = Element();
        Tag.GiveBackRoom(kKeptParts);
        Names.GiveBackRoom(kKeptParts);
        if (Keys.capacity() > kKeptParts) {
            std::vector<std::string_view>().swap(Keys);
        }
    }

    /// Reads a whole start tag into `Tag`, as a tree parser would: a name, then attributes each after a blank, each
    /// a name, '=' and a quoted value, blanks allowed around the '='.
    bool ReadStartTag(std::string_view tag)
    {
        Tag.Clear();
        size_t at = 1;
        if (!Has(tag[at], kNameStart)) {
            return FailFormed("a tag without a name");
        }
        // The tag ends in '>', which is no name byte and no blank, so neither loop runs past it.
        const auto readName = [&tag, &at] {
            RawName name;
            const size_t start = at;
            size_t end = at;
            uint8_t seen = 0;
            for (uint8_t bits = 0; ((bits = kClasses[static_cast<unsigned char>(tag[end])]) & kName) != 0; ++end) {
                seen |= bits;
            }
            at = end;
            name.Text = tag.substr(start, end - start);
            if ((seen & kColon) != 0) {
                name.Colon = name.Text.find(':');
                name.HasTwoColons = name.Text.find(':', name.Colon + 1) != npos;
            }
            return name;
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
            const RawName name = readName();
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
            RawAttribute& attribute = Tag.Add();
            attribute.Name = name;
            attribute.Value = tag.substr(at + 1, end - at - 1);
            const std::string_view text = name.Text;
            attribute.IsDeclaration = IsDeclaration(text);
            if (attribute.IsDeclaration) {
                ++Tag.Declarations;
            } else if (name.Colon != npos) {
                const std::string_view local = text.substr(name.Colon + 1);
                Tag.HasOtherPrefix = Tag.HasOtherPrefix || text.substr(0, name.Colon) != "xml" || name.HasTwoColons ||
                                     local.empty() || local == "xmlns";
            }
            at = end + 1;
            if (Has(tag[at], kNameStart)) {
                return FailFormed("attributes without a blank between them");
            }
        }
    }

    /// Fills the element from `Tag`, each name resolved in the scope of its declarations, which stay declared.
    bool Build(Element& element)
    {
        if (Tag.Declarations > 0) {
            for (const RawAttribute& attribute : Tag.Attributes()) {
                if (attribute.IsDeclaration) {
                    const std::string_view name = attribute.Name.Text;
                    if (name == "xmlns:") {
                        return Fail("a name that namespaces do not allow");
                    }
                    if (!Decode(Uri, attribute.Value)) {
                        return false;
                    }
                    const std::string_view prefix = name.size() == 5 ? std::string_view() : name.substr(6);
                    Names.Declare(prefix, Uri);
                    Cost += StanzaParser::kAttributeCost + prefix.size() + Uri.size();
                }
            }
        }
        std::string_view local = Tag.Name.Text;
        std::string_view resolved;
        if (Tag.Name.Colon == npos && !local.empty()) {
            // An element's name without a prefix, as nearly all are: in the innermost default namespace.
            const std::string* declared = Names.FindDefault();
            resolved = declared ? std::string_view(*declared) : std::string_view();
        } else if (!Resolve(Tag.Name, true, local, resolved)) {
            return false;
        }
        SetName(element.Name, local);
        SetName(element.Namespace, resolved);
        const std::span<const RawAttribute> attributes = Tag.Attributes();
        const size_t count = attributes.size() - Tag.Declarations;
        if (count == 0 || Tag.HasOtherPrefix) {
            element.Attributes.clear();
        }
        if (count == 0) {
            return true;
        }
        if (Tag.HasOtherPrefix) {
            element.Attributes.reserve(count);
            return BuildResolvedAttributes(element);
        }
        // In an element that is dropped each attribute is only checked, and read over the one before.
        if (!IsDropping) {
            element.Attributes.reserve(count);
        }
        // Without other prefixes an attribute's key is its name as written, "xml:lang" too. The attributes are
        // written over those that the element held before, and the rest of those dropped.
        size_t used = 0;
        const auto keep = [&element, &used] {
            element.Attributes.erase(element.Attributes.begin() + static_cast<std::ptrdiff_t>(used),
                                     element.Attributes.end());
        };
        const bool isMany = count > kFewAttributes;
        if (isMany) {
            Keys.clear();
            for (const RawAttribute& attribute : attributes) {
                if (!attribute.IsDeclaration) {
                    Keys.push_back(attribute.Name.Text);
                }
            }
            if (HasTwice()) {
                keep();
                return Fail("an attribute stands twice");
            }
        }
        for (size_t i = 0; i < attributes.size(); ++i) {
            const RawAttribute& attribute = attributes[i];
            if (attribute.IsDeclaration) {
                continue;
            }
            for (size_t j = 0; !isMany && j < i; ++j) {
                if (IsSame(attributes[j].Name.Text, attribute.Name.Text)) {
                    keep();
                    return Fail("an attribute stands twice");
                }
            }
            if (used == element.Attributes.size()) {
                element.Attributes.emplace_back();
            }
            auto& [key, value] = element.Attributes[used];
            used += IsDropping ? 0 : 1;
            SetName(key, attribute.Name.Text);
            if (!Decode(value, attribute.Value)) {
                keep();
                return false;
            }
        }
        keep();
        return true;
    }

    /// The attributes of a tag where some name has a prefix that is resolved: such an attribute's key is its local
    /// name.
    bool BuildResolvedAttributes(Element& element)
    {
        const bool isMany = Tag.Attributes().size() - Tag.Declarations > kFewAttributes;
        for (const RawAttribute& attribute : Tag.Attributes()) {
            if (attribute.IsDeclaration) {
                continue;
            }
            std::string_view key;
            std::string_view attributeNs;
            if (!Resolve(attribute.Name, false, key, attributeNs)) {
                return false;
            }
            std::string fullKey;
            if (attributeNs == kXmlNamespace) {
                fullKey.append("xml:").append(key);
                key = fullKey;
            }
            if (!isMany && element.HasAttribute(key)) {
                return Fail("an attribute stands twice");
            }
            if (!AddAttribute(element, key, attribute.Value)) {
                return false;
            }
        }
        if (isMany) {
            Keys.clear();
            for (const auto& [key, value] : element.Attributes) {
                Keys.push_back(key);
            }
            if (HasTwice()) {
                return Fail("an attribute stands twice");
            }
        }
        return true;
    }

    /// Whether a name stands twice in `Keys`, which it sorts.
    bool HasTwice()
    {
        std::ranges::sort(Keys);
        return std::ranges::adjacent_find(Keys) != Keys.end();
    }

    bool AddAttribute(Element& element, std::string_view key, std::string_view value)
    {
        if (!TagNeedsDecoding) {
            element.Attributes.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                                            std::forward_as_tuple(value));
            return true;
        }
        return Decode(element.Attributes.emplace_back(std::string(key), std::string()).second, value);
    }

    /// An attribute's value, decoded; most are copied as they stand.
    [[gnu::always_inline]] bool Decode(std::string& out, std::string_view raw)
    {
        if (!TagNeedsDecoding) {
            SetText(out, raw);
            return true;
        }
        out.clear();
        return AppendValue(out, raw) || Fail(kBadReference);
    }

    /// The namespace of a name and its local part; false, after a failure, for an undeclared prefix. A name without
    /// a prefix is in the default namespace if it is an element's, and in none if it is an attribute's.
    bool Resolve(const RawName& written, bool isElement, std::string_view& local, std::string_view& ns)
    {
        const std::string_view name = written.Text;
        const size_t colon = written.Colon;
        if (colon == npos && isElement && !name.empty()) {
            // An element's name without a prefix, as nearly all are: in the innermost default namespace.
            local = name;
            const std::string* declared = Names.FindDefault();
            ns = declared ? std::string_view(*declared) : std::string_view();
            return true;
        }
        const std::string_view prefix = colon == npos ? std::string_view() : name.substr(0, colon);
        local = colon == npos ? name : name.substr(colon + 1);
        if (local.empty() || written.HasTwoColons || (colon != npos && prefix.empty()) ||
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
        // The text of the elements still open counts too, so that an element that goes over the bound with it is not
        // kept until its end.
        if (isInElement && !IsDropping) {
            size_t open = Cost;
            for (const Unclosed& unclosed : Open) {
                open += unclosed.Node->Text.size();
            }
            if (open > MaxCost) {
                Drop(open);
            }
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

size_t StanzaParser::CostOf(const Element& element)
{
    size_t cost = kElementCost + element.Name.size() + element.Namespace.size() + element.Text.size();
    if (!element.Children.empty()) {
        cost += kChildrenCost;
    }
    for (const auto& [key, value] : element.Attributes) {
        cost += kAttributeCost + key.size() + value.size();
    }
    for (const Element& child : element.Children) {
        cost += CostOf(child);
    }
    return cost;
}

StanzaParser::StanzaParser(size_t maxCost) : m_State(std::make_unique<State>(maxCost)) {}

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

void StanzaParser::Recycle(Element&& element)
{
    // Only a small element is kept: the room of a large one would stay taken for as long as the stream lasts.
    size_t room = State::kMaxSpareBytes;
    if (m_State->Spares.size() < State::kMaxSpares && FitsRoom(element, room)) {
        m_State->Spares.push_back(std::move(element));
    }
}

void StanzaParser::Reset()
{
    m_State = std::make_unique<State>(m_State->MaxCost);
    m_Error.clear();
}

} // namespace ZUB::Xmpp
