#pragma once

#include "base/time/DateTime.h"
#include "engine/tasks/Task.h"
#include "sdk/Fwd.h"
#include "sdk/chat/xmpp/XmlElement.h"
#include "sdk/chat/xmpp/XmppClient.h"

#include <optional>
#include <string>
#include <string_view>

// The chat server's queries beyond plain messaging: the message archive, the reply list of a stored message, the
// sticky announcement and the stranger switch, as elements and as the requests that carry them.

namespace ZUB::Chat {

/// An element of one of these extensions: built empty with its name and namespace, and found in a received stanza as
/// a direct child of that name and namespace.
template <class Self>
class Extension : public Xmpp::Element
{
public:
    Extension() : Element(std::string(Self::kName), std::string(Self::kNamespace)) {}

    /// The stanza's direct child of this kind; none when it has none.
    static const Xmpp::Element* In(const Xmpp::Element& stanza) { return stanza.Child(Self::kName, Self::kNamespace); }
};

/// The archive's search: attribute `queryid` and a data form.
class MamQuery : public Extension<MamQuery>
{
public:
    static constexpr std::string_view kName = "query";
    static constexpr std::string_view kNamespace = "urn:xmpp:mam:2";
};

/// The search for the replies to one stored message: attribute `queryid` and a data form.
class ReplyQuery : public Extension<ReplyQuery>
{
public:
    static constexpr std::string_view kName = "query";
    static constexpr std::string_view kNamespace = "urn:xmpp:mam:2:reply";
};

/// Asks for the announcement pinned to a room or a conversation.
class StickyAnnouncementQuery : public Extension<StickyAnnouncementQuery>
{
public:
    static constexpr std::string_view kName = "query";
    static constexpr std::string_view kNamespace = "urn:xmpp:toping_notice";
};

/// Asks whether the user takes private messages from strangers.
class StrangerSwitchQuery : public Extension<StrangerSwitchQuery>
{
public:
    static constexpr std::string_view kName = "query";
    static constexpr std::string_view kNamespace = "urn:xmpp:get:user:switch";
};

/// One switch of a change: children `name` and `value`.
class StrangerSetSwitch : public Extension<StrangerSetSwitch>
{
public:
    static constexpr std::string_view kName = "switch";
    static constexpr std::string_view kNamespace = "urn:xmpp:set:user:switch";

    StrangerSetSwitch(const std::string& name, bool isOn);
};

/// Changes a switch: child `switch`; in answers a child `info` as well.
class StrangerSwitchSet : public Extension<StrangerSwitchSet>
{
public:
    static constexpr std::string_view kName = "set";
    static constexpr std::string_view kNamespace = "urn:xmpp:set:user:switch";

    StrangerSwitchSet() = default;
    explicit StrangerSwitchSet(StrangerSetSwitch toggle) { Add(std::move(toggle)); }
};

/// One archived record: attributes `id` and `queryid`, child `forwarded` with the stored message.
class Result : public Extension<Result>
{
public:
    static constexpr std::string_view kName = "result";
    static constexpr std::string_view kNamespace = "urn:xmpp:mam:2";
};

/// One reply of a reply list, laid out as `Result`.
class ReplyResult : public Extension<ReplyResult>
{
public:
    static constexpr std::string_view kName = "result";
    static constexpr std::string_view kNamespace = "urn:xmpp:mam:2:reply";
};

/// The pinned announcement: children `body` (the payload) and `exist`.
class StickyAnnouncementResult : public Extension<StickyAnnouncementResult>
{
public:
    static constexpr std::string_view kName = "result";
    static constexpr std::string_view kNamespace = "urn:xmpp:toping_notice";

    /// True only when `exist` reads exactly "true".
    static bool Exists(const Xmpp::Element& result);
};

/// One switch as read: children `name` and `value`.
class StrangerSwitch : public Extension<StrangerSwitch>
{
public:
    static constexpr std::string_view kName = "switch";
    static constexpr std::string_view kNamespace = "urn:xmpp:get:user:switch";
};

/// The switch that a read found: child `switch`.
class StrangerSwitchResult : public Extension<StrangerSwitchResult>
{
public:
    static constexpr std::string_view kName = "result";
    static constexpr std::string_view kNamespace = "urn:xmpp:get:user:switch";

    /// Whether the answer's switch is on: its value reads exactly "true"; off without one.
    static bool IsOn(const Xmpp::Element& answer);
};

/// A read that failed: child `error_info`.
class StrangerSwitchError : public Extension<StrangerSwitchError>
{
public:
    static constexpr std::string_view kName = "error";
    static constexpr std::string_view kNamespace = "urn:xmpp:get:user:switch";
};

/// A change that failed: children `error_info` and `info`.
class StrangerSwitchSetError : public Extension<StrangerSwitchSetError>
{
public:
    static constexpr std::string_view kName = "error";
    static constexpr std::string_view kNamespace = "urn:xmpp:set:user:switch";
};

/// The server's mark of an archived message, attribute `id`. The client neither sends nor reads it.
class Archived : public Extension<Archived>
{
public:
    static constexpr std::string_view kName = "archived";
    static constexpr std::string_view kNamespace = "urn:xmpp:mam:tmp";
};

/// The requests of these extensions. Each builds one IQ, sends it through the client and gives the answering IQ, or
/// none when the wait ended without one (after the client's usual wait, at once without a connection, or at the end
/// of the connection), which `unanswered` hears with the reason. The answer reaches the client's stanza sink as well,
/// which is where the chat engine handles it; the engine does not wait for these tasks, but ends the request when
/// the wait ended without an answer.
class MamExtensions
{
public:
    using Unanswered = std::function<void(const std::string& reason)>;

    /// Whether the conversation is a reserved room's, whose address begins "reserved|" in any case: its queries go to
    /// that address, not to the user's own archive.
    static bool IsReserved(const std::string& with);
    /// The time as the archive's form writes it, from the date-time's own fields: no zone is converted.
    static std::string FormatStamp(const DateTime& time);

    /// A page of at most `count` archived messages of the conversation with `with`, after or before one message.
    /// An address that begins "reserved|" is the IQ's addressee instead of a field of the form.
    static Task<std::optional<Xmpp::Element>> QueryArchive(Xmpp::XmppClient& client, const std::string& id,
                                                           const std::string& queryId, const std::string& with,
                                                           const std::string& messageID, bool afterThisMessage,
                                                           int count, Unanswered unanswered = {});
    /// The same from a time: the page that starts there, or the last page that ends there.
    static Task<std::optional<Xmpp::Element>> QueryArchive(Xmpp::XmppClient& client, const std::string& id,
                                                           const std::string& queryId, const std::string& with,
                                                           const DateTime& time, bool afterTime, int count,
                                                           Unanswered unanswered = {});
    /// The replies to the stored message `dbid`, `count` of them after skipping `offset`. Sends nothing and gives
    /// none without a query id.
    static Task<std::optional<Xmpp::Element>> QueryArchiveReply(Xmpp::XmppClient& client, const std::string& id,
                                                                const std::string& queryId, const std::string& ownId,
                                                                const std::string& with, const std::string& dbid,
                                                                int offset, int count, Unanswered unanswered = {});
    static Task<std::optional<Xmpp::Element>> QueryStickyAnnouncement(Xmpp::XmppClient& client, const std::string& id,
                                                                      const std::string& from, const std::string& to,
                                                                      Unanswered unanswered = {});
    static Task<std::optional<Xmpp::Element>> QueryStrangerSwitch(Xmpp::XmppClient& client, const std::string& id,
                                                                  const std::string& account,
                                                                  Unanswered unanswered = {});
    static Task<std::optional<Xmpp::Element>> SetStrangerSwitch(Xmpp::XmppClient& client, const std::string& id,
                                                                const std::string& account, bool isOn,
                                                                Unanswered unanswered = {});
    /// Asks the archive which fields its search form takes.
    static Task<std::optional<Xmpp::Element>> RequestSupportedQueryField(Xmpp::XmppClient& client);
};

} // namespace ZUB::Chat
