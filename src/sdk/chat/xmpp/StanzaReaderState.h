#pragma once

// What the stream's reader keeps between two reads, and its steps. Its scan of the stream stands in StanzaParser.cpp,
// the reading of a start tag and the resolving of its names in StanzaTag.cpp, and the building of the tree with the
// count of its cost against the bound in StanzaTree.cpp.

#include "sdk/chat/xmpp/NamespaceScope.h"
#include "sdk/chat/xmpp/StanzaMarkup.h"
#include "sdk/chat/xmpp/StanzaParser.h"
#include "sdk/chat/xmpp/StanzaTag.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZUB::Xmpp {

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

    explicit State(size_t maxCost) : MaxCost(maxCost) { Tag.SetRoom(TagRoom()); }

    /// The most attributes that a stanza's tag may have: with more, it alone would cost more than the bound.
    size_t TagRoom() const
    {
        return MaxCost >= StanzaParser::kElementCost
                   ? (MaxCost - StanzaParser::kElementCost) / StanzaParser::kAttributeCost
                   : 0;
    }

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
    /// The depth of the open element whose tag was over its room, 0 when there is none: its content is read as XML
    /// but not resolved.
    int UnresolvedDepth = 0;
    /// What an element that is dropped is read into, each of its parts over the one before.
    Element Scratch;
    /// 0 before the stream's tag, 1 between the stream's elements, more inside one.
    int Depth = 0;
    bool IsStreamDone = false;
    /// A line end that came as the last byte, whose line feed may be the first of the next feed.
    bool SkipsLineFeed = false;
    Reader::NamespaceScope Names;
    Element Stanza;
    /// Elements given back, whose room the next stanzas take.
    std::vector<Element> Spares;
    std::vector<Unclosed> Open;
    std::string OpenNames;
    Reader::RawTag Tag;
    /// The namespace of a declaration being read, kept for its room.
    std::string Uri;
    /// Beyond so many attributes a tag's are searched for one that stands twice by sorting their names: comparing each
    /// with all before it costs the square of their count, seconds for a tag of some thousands that any peer can send.
    static constexpr size_t kFewAttributes = 16;
    /// The names of a tag's attributes, sorted to find one that stands twice; kept for its room.
    std::vector<std::string_view> Keys;
    std::string Failure;

    // The scan of the stream.
    bool Fail(std::string_view reason);
    bool FailFormed(std::string_view reason);
    bool Feed(std::string_view bytes, std::vector<Event>& events);
    bool Step(std::vector<Event>& events);
    bool StepOutside(std::vector<Event>& events);
    bool StepCharacterData(std::vector<Event>& events);
    bool StepMarkup(std::vector<Event>& events);
    bool StepTag(std::vector<Event>& events);
    bool EndTag(std::string_view tag, std::vector<Event>& events);
    bool OpenStream(std::string_view tag, std::vector<Event>& events);
    bool OpenElement(std::string_view tag, std::vector<Event>& events);
    bool CloseElement(std::string_view tag, std::vector<Event>& events);
    bool ClosesPlainly();
    bool SkipPast();
    void Keep();

    // The start tag and its attributes.
    bool ReadPlainStartTag();
    bool ReadStartTag(std::string_view tag);
    bool Build(Element& element);
    bool BuildResolvedAttributes(Element& element);
    bool HasTwice();
    bool AddAttribute(Element& element, std::string_view key, std::string_view value);
    [[gnu::always_inline]] bool Decode(std::string& out, std::string_view raw);
    bool Resolve(const Reader::RawName& written, bool isElement, std::string_view& local, std::string_view& ns);
    void NameUnresolved(Element& element) const;

    // The tree and its cost.
    bool OpenReadElement(std::vector<Event>& events);
    [[gnu::noinline]] bool OpenTooCostly(std::vector<Event>& events, size_t cost);
    bool OpenDroppedElement();
    void Drop(size_t cost);
    bool CloseOpen(std::vector<Event>& events);
    void PushStanza(std::vector<Event>& events);
    [[gnu::noinline]] void GiveBackRoom();
};

} // namespace ZUB::Xmpp
