#include "sdk/chat/xmpp/StanzaParser.h"

#include "sdk/chat/xmpp/StanzaReaderState.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

// The stream is one document that never ends, read in one pass: each tag, text, reference and section is handled as
// soon as it is whole, so that a stanza's elements are built while its bytes come in. A start tag's names are
// resolved to their namespaces as it ends, text is decoded straight into its element, and what the stream may not
// hold (document types, references that only a document type defines or that name no character, bytes that are no
// UTF-8 or no XML character, malformed tags) ends it. Between two feeds only the token in the making is kept.

namespace ZUB::Xmpp {

using namespace Reader;

bool StanzaParser::State::Fail(std::string_view reason)
{
    if (Failure.empty()) {
        Failure = reason;
    }
    return false;
}

bool StanzaParser::State::FailFormed(std::string_view reason)
{
    return Fail(std::string("the XML is not well formed: ").append(reason));
}

bool StanzaParser::State::Feed(std::string_view bytes, std::vector<Event>& events)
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
bool StanzaParser::State::Step(std::vector<Event>& events)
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
bool StanzaParser::State::StepOutside(std::vector<Event>& events)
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
bool StanzaParser::State::StepCharacterData(std::vector<Event>& events)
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
bool StanzaParser::State::StepMarkup(std::vector<Event>& events)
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
bool StanzaParser::State::StepTag(std::vector<Event>& events)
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
bool StanzaParser::State::EndTag(std::string_view tag, std::vector<Event>& events)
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

bool StanzaParser::State::OpenStream(std::string_view tag, std::vector<Event>& events)
{
    Names.Resize(0);
    Element stream;
    // The stream's declarations hold for all its elements. Its tag is no stanza's, and keeps all its attributes.
    Tag.SetRoom(npos);
    const bool isRead = ReadStartTag(tag) && Build(stream);
    Tag.SetRoom(TagRoom());
    if (!isRead) {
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

bool StanzaParser::State::OpenElement(std::string_view tag, std::vector<Event>& events)
{
    return ReadStartTag(tag) && OpenReadElement(events);
}

bool StanzaParser::State::CloseElement(std::string_view tag, std::vector<Event>& events)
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

/// Whether the end tag whose "</" stands at `TokenStart` is the innermost open element's name and '>', whole in
/// the bytes; then the scan stands behind it.
bool StanzaParser::State::ClosesPlainly()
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

/// Skips a comment, a section or an instruction. Inside an element its bytes are checked once it is whole, and
/// a section's text joins the element's.
bool StanzaParser::State::SkipPast()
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
void StanzaParser::State::Keep()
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
        // The room that a large token took, up to the limit of an element, would stay for as long as the stream.
        if (Buffer.capacity() > kMaxSpareBytes && Buffer.size() < kMaxSpareBytes / 4) {
            Buffer.shrink_to_fit();
        }
    } else {
        Buffer.assign(Data.substr(keep));
    }
    Offset += keep;
    Scan -= keep;
    TokenStart = TokenStart >= keep ? TokenStart - keep : 0;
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

void StanzaParser::Reset()
{
    m_State = std::make_unique<State>(m_State->MaxCost);
    m_Error.clear();
}

} // namespace ZUB::Xmpp
