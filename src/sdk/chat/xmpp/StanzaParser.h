#pragma once

#include "sdk/chat/xmpp/XmlElement.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ZUB::Xmpp {

/// Reads an XMPP stream as it arrives: the stream's opening tag, then each top-level element whole. A document type,
/// an element nested too deeply or one too large ends the stream with an error. One thread at a time.
class StanzaParser
{
public:
    static constexpr size_t kMaxElementBytes = size_t{1} << 20;
    static constexpr int kMaxDepth = 64;

    /// What one `Feed` found, in stream order.
    struct Event
    {
        enum class Kind
        {
            StreamStart, ///< `Top` holds the stream's tag, without children.
            Element,     ///< `Top` holds one whole element of the stream.
            StreamEnd,
        };
        Kind Type = Kind::Element;
        Element Top;
    };

    StanzaParser();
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
