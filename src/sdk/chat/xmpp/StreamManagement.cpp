/*
 * Does the arithmetic and the XML of stream management, and keeps no state: the connection holds
 * the running counts and passes them in. A received element goes through `ReadManagement`, which
 * takes its count from `ReadCount`; `NewlyCounted` then tells how many of the waiting stanzas that
 * count covers. Where it gives none, `CountFault` words the reason and `CountErrorXml` the stream
 * error, both from the counts as they stood, so they are called before the caller resets those.
 */
#include "sdk/chat/xmpp/StreamManagement.h"

#include <charconv>
#include <limits>

namespace ZUB::Xmpp {

namespace {

/// Whether the count lies behind the one before, within half the range.
bool IsBehind(uint32_t counted, uint32_t handled)
{
    // Unsigned, so it holds across the wrap: from 2 to 4294967295 is 3 back, while from 3 to 5
    // gives 4294967294, over half the range, and so is ahead.
    const uint32_t back = counted - handled;
    return back != 0 && back <= std::numeric_limits<uint32_t>::max() / 2;
}

} // namespace

std::optional<uint32_t> ReadCount(std::string_view text)
{
    // The protocol's count is an unsigned 32-bit integer in decimal: no sign, no blanks, no other digits.
    if (text.empty() || text.size() > 10) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<uint64_t>(digit - '0');
    }
    // Ten digits can still be too many: 4294967296 passes the length check and is refused here.
    // The length check in turn keeps the 64-bit sum from overflowing.
    if (value > std::numeric_limits<uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

std::optional<uint32_t> NewlyCounted(uint32_t counted, uint32_t handled, size_t waiting)
{
    // Unsigned, the difference is the count past the wrap; one behind the count before wraps to more than was sent.
    const uint32_t count = handled - counted;
    // From 4294967295 to 1 counts 2, which passes if at least 2 wait; from 5 to 4 gives 4294967295
    // and is refused.
    if (count > waiting) {
        return std::nullopt;
    }
    return count;
}

std::string CountFault(uint32_t counted, uint32_t handled, size_t waiting)
{
    // A count within half the range behind the last one went back; anything else is ahead of what was sent.
    if (IsBehind(counted, handled)) {
        return "the chat server's count of the client's stanzas went back from " + std::to_string(counted) + " to " +
               std::to_string(handled);
    }
    return "the chat server counted " + std::to_string(static_cast<uint32_t>(handled - counted)) +
           " more of the client's stanzas where " + std::to_string(waiting) + " waited for its count";
}

std::string CountErrorXml(uint32_t counted, std::optional<uint32_t> handled, size_t waiting)
{
    std::string xml = "<stream:error><undefined-condition xmlns='urn:ietf:params:xml:ns:xmpp-streams'/>";
    if (handled && !IsBehind(counted, *handled)) {
        // The sum is cut to 32 bits so that it wraps as the counts do: 4294967295 counted and 3
        // waiting gives 2.
        xml += "<handled-count-too-high xmlns='urn:xmpp:sm:3' h='" + std::to_string(*handled) + "' send-count='" +
               std::to_string(static_cast<uint32_t>(counted + waiting)) + "'/>";
    }
    return xml + "</stream:error></stream:stream>";
}

ManagementElement ReadManagement(const Element& element)
{
    ManagementElement read;
    if (element.Namespace != kStreamManagement) {
        return read;
    }
    const std::string_view name = element.Name;
    if (name == "enabled") {
        read.Type = ManagementElement::Kind::Enabled;
        const std::string& resume = element.Attribute("resume");
        // Both spellings of an XML boolean count as true; otherwise the id stays empty, which
        // keeps the caller from trying a resume.
        if (resume == "true" || resume == "1") {
            read.Id = element.Attribute("id");
        }
        read.KeptSeconds = ReadCount(element.Attribute("max")).value_or(0);
    } else if (name == "resumed") {
        read.Type = ManagementElement::Kind::Resumed;
        // A missing `h` reads as empty text and so gives none, which callers tell apart from a
        // count of 0.
        read.Handled = ReadCount(element.Attribute("h"));
    } else if (name == "failed") {
        read.Type = ManagementElement::Kind::Failed;
        read.Handled = ReadCount(element.Attribute("h"));
        read.Id = element.Children.empty() ? "undefined-condition" : element.Children.front().Name;
    } else if (name == "r") {
        read.Type = ManagementElement::Kind::AckRequest;
    } else if (name == "a") {
        read.Type = ManagementElement::Kind::Ack;
        read.Handled = ReadCount(element.Attribute("h"));
    }
    return read;
}

std::string EnableXml()
{
    return "<enable xmlns='urn:xmpp:sm:3' resume='true'/>";
}

std::string ResumeXml(uint32_t handled, std::string_view id)
{
    std::string xml = "<resume xmlns='urn:xmpp:sm:3' h='" + std::to_string(handled) + "'";
    // The id is the server's own text, so it is escaped here, unlike the digits before it.
    AppendAttribute(xml, "previd", id);
    xml += "/>";
    return xml;
}

std::string AckRequestXml()
{
    return "<r xmlns='urn:xmpp:sm:3'/>";
}

std::string AckXml(uint32_t handled)
{
    return "<a xmlns='urn:xmpp:sm:3' h='" + std::to_string(handled) + "'/>";
}

} // namespace ZUB::Xmpp
