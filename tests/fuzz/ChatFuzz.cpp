// The chat server's stream and the session list file come from outside. Whatever their bytes, the parser gives
// elements or an error, the same elements as a tree parser over the same rules gives, at the same cost, drops the same
// ones for their cost, and fails wherever that one fails; every element that it gives is written and read back the
// same, a body that decodes is written again as the general JSON writer would, the chat engine handles each as a
// received stanza without throwing, an element of stream management reads as its kind with the count that it
// carries, and a session file that reads is written and read back the same.

#include "FuzzChecks.h"
#include "TreeStanzaReader.h"
#include "base/bytes/Bytes.h"
#include "base/log/Log.h"
#include "base/object/Object.h"
#include "sdk/chat/ChatImplement.h"
#include "sdk/chat/SessionInfo.h"
#include "sdk/chat/xmpp/StanzaParser.h"
#include "sdk/chat/xmpp/StreamManagement.h"

#include <cstdint>
#include <optional>
#include <string>

namespace {

using namespace ZUB;
using fuzz::Require;

constexpr std::string_view kStream =
    "<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'>";

/// The same event, and for an element kept the same cost: the one-pass reader counts it as it reads, the tree parser
/// from the whole tree.
bool IsSame(const Xmpp::StanzaParser::Event& one, const Xmpp::StanzaParser::Event& other)
{
    return one.Type == other.Type && one.Top.ToXml() == other.Top.ToXml() && one.Top.Namespace == other.Top.Namespace &&
           one.Top.Attributes == other.Top.Attributes &&
           (one.Type != Xmpp::StanzaParser::Event::Kind::Element || one.Cost == other.Cost);
}

/// Reads the stream in pieces, and as the tree parser reads it whole. A fault that the tree parser sees only once an
/// element is whole may end the stream before that, inside the element; nowhere else may the two differ. Elements that
/// cost more than `maxCost` are dropped by both.
std::vector<Xmpp::StanzaParser::Event> ReadBoth(std::string_view text, size_t piece, size_t maxCost)
{
    Xmpp::StanzaParser parser(maxCost);
    std::vector<Xmpp::StanzaParser::Event> events;
    std::vector<Xmpp::StanzaParser::Event> fed;
    bool isWhole = true;
    for (size_t at = 0; at < text.size() && isWhole; at += piece) {
        isWhole = parser.Feed(text.substr(at, piece), fed);
        // Each element goes back to the parser once it is kept, so that later ones are read over its parts.
        for (Xmpp::StanzaParser::Event& event : fed) {
            events.push_back(event);
            if (event.Type == Xmpp::StanzaParser::Event::Kind::Element) {
                parser.Recycle(std::move(event.Top));
            }
        }
        fed.clear();
    }
    fuzz::tree::TreeStanzaReader tree(maxCost);
    std::vector<Xmpp::StanzaParser::Event> expected;
    const bool isTreeWhole = tree.Feed(text, expected);
    Require(events.size() == expected.size());
    for (size_t i = 0; i < events.size(); ++i) {
        Require(IsSame(events[i], expected[i]));
    }
    Require(isWhole == isTreeWhole || (!isWhole && tree.IsInElement()));
    Require(isWhole || !parser.Error().empty());
    return events;
}

/// A count reads only from decimal digits within 32 bits, and the count that the client writes reads back as itself;
/// an element of stream management carries the count of its `h` exactly when that reads.
void CheckManagement(const Xmpp::Element& element)
{
    const std::string& h = element.Attribute("h");
    const std::optional<uint32_t> count = Xmpp::ReadCount(h);
    const bool isDigits = !h.empty() && h.find_first_not_of("0123456789") == std::string::npos;
    Require(count.has_value() == (isDigits && h.size() <= 10 && std::stoull(h) <= UINT32_MAX));
    const Xmpp::ManagementElement read = Xmpp::ReadManagement(element);
    using Kind = Xmpp::ManagementElement::Kind;
    Require(read.Type == Kind::None || element.Namespace == Xmpp::kStreamManagement);
    if (read.Type == Kind::Ack || read.Type == Kind::Resumed || read.Type == Kind::Failed) {
        Require(read.Handled == count);
    }
    if (count) {
        Xmpp::StanzaParser parser;
        std::vector<Xmpp::StanzaParser::Event> events;
        Require(parser.Feed(std::string(kStream) + Xmpp::AckXml(*count), events) && events.size() == 2);
        const Xmpp::ManagementElement ack = Xmpp::ReadManagement(events[1].Top);
        Require(ack.Type == Kind::Ack && ack.Handled == count);
    }
}

void ReadStream(std::string_view text, size_t piece, size_t maxCost)
{
    const std::vector<Xmpp::StanzaParser::Event> events = ReadBoth(text, piece, maxCost);
    Chat::ChatImplement& engine = Chat::ChatImplement::I();
    engine.InitSessionList("");
    for (const Xmpp::StanzaParser::Event& event : events) {
        if (event.Type != Xmpp::StanzaParser::Event::Kind::Element) {
            continue;
        }
        Require(event.Cost >= Xmpp::StanzaParser::CostOf(event.Top) && event.Cost <= maxCost);
        const std::string written = event.Top.ToXml();
        Xmpp::StanzaParser again;
        std::vector<Xmpp::StanzaParser::Event> read;
        Require(again.Feed(std::string(kStream) + written, read));
        Require(read.size() == 2 && read[1].Top.ToXml() == written);
        if (const base::Ptr<Chat::Payload> payload = Chat::Payload::FromJson(event.Top.ChildText("body"))) {
            // The body written by hand is the document that the general JSON writer makes.
            Require(payload->ToJson() == payload->ToJsonValue().Dump());
        }
        CheckManagement(event.Top);
        engine.OnReceiveStanza(event.Top);
    }
}

void ReadSessionFile(std::string_view text)
{
    const Chat::SessionTable table = Chat::SessionFile::Read(text);
    const std::string written = Chat::SessionFile::Write(table);
    Require(Chat::SessionFile::Write(Chat::SessionFile::Read(written)) == written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool isQuiet = [] {
        base::SetConsoleLogLevel(base::LogLevel::Exception);
        return true;
    }();
    (void)isQuiet;
    if (size == 0) {
        return 0;
    }
    const std::string text = base::ToText(base::ByteSpan(data + 1, size - 1));
    if (data[0] & 1) {
        ReadSessionFile(text);
    } else {
        // One input in four reads with a bound of some hundred bytes to a few thousand, so that elements of every
        // size are dropped somewhere.
        const size_t maxCost = size % 4 == 3 ? 300 + 97 * (data[0] % 32) : Xmpp::StanzaParser::kMaxCost;
        ReadStream(std::string(kStream) + text, 1 + data[0] / 2, maxCost);
    }
    base::FreeReleasedObjects();
    return 0;
}
