#pragma once

#include "sdk/chat/xmpp/XmlElement.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ZUB::Xmpp {

/// Reads an XMPP stream as it arrives: the stream's opening tag, then each top-level element whole. A document type,
/// an element nested too deeply or one too large ends the stream with an error. One thread at a time.
///
/// Each element of the stream is counted as it is read at what it costs in memory, beyond the bytes of its text: a
/// few bytes on the wire, as "<a/>", make a whole element. One that would cost more than the bound is not kept: its
/// content is read on, checked as any other, and dropped, and the stream goes on.
class StanzaParser
{
public:
    static constexpr size_t kMaxElementBytes = size_t{1} << 20;
    static constexpr int kMaxDepth = 64;
    /// What an element costs beyond the bytes of its name, its namespace and its text: its place among its parent's
    /// children, with their room to grow.
    static constexpr size_t kElementCost = 256;
    /// What an element that holds children costs beyond that, for the room that it keeps for its first few.
    static constexpr size_t kChildrenCost = 448;
    /// What an attribute, or a namespace that a tag declares, costs beyond the bytes of its name and its value.
    static constexpr size_t kAttributeCost = 96;
    /// The most that a top-level element may cost: twice what its bytes may be on the wire.
    static constexpr size_t kMaxCost = 2 * kMaxElementBytes;

    /// What one `Feed` found, in stream order.
    struct Event
    {
        enum class Kind
        {
            StreamStart, ///< `Top` holds the stream's tag, without children.
            Element,     ///< `Top` holds one whole element of the stream.
            StreamEnd,
            /// An element that would cost more than the bound. `Top` holds its name and namespace, and its attributes
            /// when its own tag stayed within the bound, but no text or children.
            Dropped,
        };
        Kind Type = Kind::Element;
        Element Top;
        /// What the element cost as it was read: `CostOf` its content and its declarations of namespaces. For one
        /// dropped, what it had cost when it went over the bound.
        size_t Cost = 0;
    };

    /// What the element holds costs, as the reader counts it: each element `kElementCost` and the bytes of its name,
    /// namespace and text, and `kChildrenCost` more when it holds children, each attribute `kAttributeCost` and the
    /// bytes of its name and value, its children's too.
    static size_t CostOf(const Element& element);

    /// `maxCost` is the bound of what a top-level element may cost.
    explicit StanzaParser(size_t maxCost = kMaxCost);
    StanzaParser(const StanzaParser&) = delete;
    StanzaParser& operator=(const StanzaParser&) = delete;
    ~StanzaParser();

    /// Parses the next bytes. False once the stream is broken; `Error()` tells why, and nothing more is read.
    bool Feed(std::string_view bytes, std::vector<Event>& events);
    const std::string& Error() const { return m_Error; }
    /// Gives back an element that `Feed` handed out, once its holder is done with it: the next elements are read into
    /// its strings and vectors, which keep their room. Whatever it still holds is overwritten; a few are kept.
    void Recycle(Element&& element);
    /// Forgets everything, for a new stream on the same connection (after TLS or authentication).
    void Reset();

private:
    struct State;
    std::unique_ptr<State> m_State;
    std::string m_Error;
};

} // namespace ZUB::Xmpp
