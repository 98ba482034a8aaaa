#pragma once

// The bytes of the stream as the reader sees them: which class each byte is of, scans that find the next byte that
// matters sixteen at a time, UTF-8 and references, and the copies and comparisons of the short names and values that
// make up most of a stanza. For the reader's own files.

#include "base/text/ByteMarks.h"
#include "sdk/chat/xmpp/StanzaMarkup.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ranges>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ZUB::Xmpp::Reader {

inline constexpr std::string_view kBadCharacters = "the stream holds bytes that are no UTF-8 or no XML characters";
inline constexpr size_t npos = std::string_view::npos;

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

inline constexpr std::array<uint8_t, 256> kClasses = [] {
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

inline bool Has(char c, uint8_t bits)
{
    return (kClasses[static_cast<unsigned char>(c)] & bits) != 0;
}

inline bool IsBlank(char c)
{
    return Has(c, kBlank);
}

/// Where the first of the 16 bytes at `bytes` stands that is below 0x20, from 0x80 on, or one of `Stops`; 16 when
/// none is. Text and tags are scanned so, sixteen bytes at a time where the processor compares them at once.
template <char... Stops>
inline size_t FirstStop(const char* bytes)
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
inline uint64_t TextMarks(const char* bytes)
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
inline size_t SequenceLength(std::string_view text)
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
inline bool IsQuoteReference(const char* text, size_t size)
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
size_t XmlTextPrefix(std::string_view bytes);

/// Whether the bytes are UTF-8 of XML characters only.
bool IsXmlText(std::string_view bytes);

/// Writes the code point as UTF-8 at `out`, and gives where it ends.
inline char* PutCharacter(char* out, uint32_t code)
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

inline void AppendCharacter(std::string& out, uint32_t code)
{
    char bytes[4];
    out.append(bytes, static_cast<size_t>(PutCharacter(bytes, code) - bytes));
}

/// Character data of a section, whose line ends become line feeds.
void AppendSection(std::string& out, std::string_view text);

/// An attribute's value as written, whose references it decodes and whose blanks become spaces, a line end counting
/// as one. The references were checked as the tag came in.
bool AppendValue(std::string& out, std::string_view raw);

/// Copies `size` bytes; the short ones of names and values without a call, by pieces that may overlap.
inline void CopyBytes(char* to, const char* from, size_t size)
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
inline Word LoadBytes(const char* bytes)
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
[[gnu::noinline]] inline void ReplaceName(std::string& out, std::string_view text)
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

/// Whether a byte may stand in a name and is ASCII.
inline bool IsAsciiName(char c)
{
    return static_cast<unsigned char>(c) < 0x80 && Has(c, kName);
}

/// Where the first of the 16 bytes at `bytes` stands that is no ASCII byte of a name: a letter, a digit, '_', ':',
/// '-' or '.'; 16 when all are. `colons` gets a bit for each of the 16 that is a colon.
inline size_t FirstNonName(const char* bytes, unsigned& colons)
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

} // namespace ZUB::Xmpp::Reader
