#pragma once

#include "sdk/chat/xmpp/XmlElement.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ZUB::Xmpp {

/// Stream management: both ends count the stanzas that they handled of the other's, ask for and give those counts,
/// and so can resume a stream that broke on a new connection, each sending again what the other had not counted.
inline constexpr std::string_view kStreamManagement = "urn:xmpp:sm:3";

/// One element of stream management as the server sends it.
struct ManagementElement
{
    enum class Kind
    {
        None,       ///< Not stream management's, or none of the elements that a server sends.
        Enabled,    ///< The stream counts from now on.
        Resumed,    ///< The stream before goes on.
        Failed,     ///< Neither: management or the resume was refused.
        AckRequest, ///< The server asks for the count of its stanzas that the client handled.
        Ack,        ///< The server's count of the client's stanzas.
    };
    Kind Type = Kind::None;
    /// The count that it carries (`h`), of the client's stanzas that the server handled; none where it carries none
    /// or text that is no count.
    std::optional<uint32_t> Handled;
    /// For `Enabled`, the id under which the stream can be resumed, empty where the server will not resume it; for
    /// `Failed`, the condition.
    std::string Id;
    /// For `Enabled`, how long the server keeps a broken stream for a resume, in seconds; 0 where it does not say.
    uint32_t KeptSeconds = 0;
};

/// Reads an element that the server sent; `Kind::None` for any that is not of stream management.
ManagementElement ReadManagement(const Element& element);
/// A count as the protocol writes it, decimal digits alone up to 2^32 - 1; none for any other text.
std::optional<uint32_t> ReadCount(std::string_view text);

/// How many stanzas a count of the other end's, `handled`, newly counts, where it had counted `counted` before and
/// `waiting` stanzas have been sent since. The counts wrap at 2^32: the new count may lie past the wrap. None where
/// the count is no count of what was sent: more than was sent, or behind the one before; the same count again
/// counts nothing new.
std::optional<uint32_t> NewlyCounted(uint32_t counted, uint32_t handled, size_t waiting);
/// Why such a count is none, for the log and the stream's error.
std::string CountFault(uint32_t counted, uint32_t handled, size_t waiting);
/// The stream error that answers such a count, or none (`handled` empty): for a count of more than was sent it
/// says so, with the count and how many were sent.
std::string CountErrorXml(uint32_t counted, std::optional<uint32_t> handled, size_t waiting);

/// The texts that the client sends: the request to manage the stream and to keep it for a resume, the resume of
/// the stream of that id with the count of the server's stanzas handled, the request for an ack, and the ack.
std::string EnableXml();
std::string ResumeXml(uint32_t handled, std::string_view id);
std::string AckRequestXml();
std::string AckXml(uint32_t handled);

} // namespace ZUB::Xmpp
