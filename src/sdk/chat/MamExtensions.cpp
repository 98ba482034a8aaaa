/*
 * Builds the IQ stanzas for the archive, reply, sticky announcement and stranger switch queries,
 * sends them and turns each answer into a task. The public requests assemble their elements from
 * the small helpers on top, `AskArchive` adds what both archive searches share, and `Ask` is the
 * one place that sends. No state is kept between calls. Elements are moved into their parents, so
 * a child has to be complete before it is added.
 */
#include "sdk/chat/MamExtensions.h"

#include "base/text/Strings.h"
#include "engine/tasks/CompletionSource.h"

#include <utility>

namespace ZUB::Chat {
namespace {

constexpr std::string_view kClient = "jabber:client";
constexpr std::string_view kData = "jabber:x:data";
constexpr std::string_view kRsm = "http://jabber.org/protocol/rsm";

// The id ties an answer to its request, so it should be unique among the requests still waiting.
Xmpp::Element Iq(const char* type, const std::string& id)
{
    Xmpp::Element iq("iq", std::string(kClient));
    iq.SetAttribute("type", type).SetAttribute("id", id);
    return iq;
}

/// A submitted data form whose hidden first field names the query's namespace.
Xmpp::Element Form(std::string_view formType)
{
    Xmpp::Element form("x", std::string(kData));
    form.SetAttribute("type", "submit");
    Xmpp::Element& type = form.Add("field");
    type.SetAttribute("var", "FORM_TYPE").SetAttribute("type", "hidden");
    type.AddText("value", std::string(formType));
    return form;
}

// The chain works on the new field, not on the form: name "with" and value "bob" give a field
// whose `var` is "with" and whose child `value` holds "bob".
void AddField(Xmpp::Element& form, const std::string& name, const std::string& value)
{
    form.Add("field").SetAttribute("var", name).AddText("value", value);
}

Xmpp::Element ResultSet(int count)
{
    Xmpp::Element set("set", std::string(kRsm));
    set.AddText("max", std::to_string(count));
    return set;
}

Task<std::optional<Xmpp::Element>> Ask(Xmpp::XmppClient& client, Xmpp::Element iq,
                                       MamExtensions::Unanswered unanswered = {})
{
    // The lambda below keeps a copy, because the answer can come after this function has returned;
    // the copies have to share one result for the returned task to complete.
    const CompletionSource<std::optional<Xmpp::Element>> answer;
    client.SendIq(std::move(iq), [answer, unanswered = std::move(unanswered)](std::optional<Xmpp::Element> stanza,
                                                                              const std::string& error) {
        // Read before the move, so that the test does not rest on a moved-from object. Only a
        // missing stanza counts as unanswered; the content of one that came is not looked at.
        const bool isAnswered = stanza.has_value();
        // The task gets its result before `unanswered` runs, so the callback finds it already
        // completed.
        answer.TrySetResult(std::move(stanza));
        if (!isAnswered && unanswered) {
            unanswered(error);
        }
    });
    return answer.GetTask();
}

/// The archive's IQ: addressed to a reserved address, else searching for `with`; then the time field, if any, and
/// the result set.
Task<std::optional<Xmpp::Element>> AskArchive(Xmpp::XmppClient& client, const std::string& id,
                                              const std::string& queryId, const std::string& with,
                                              const std::optional<std::pair<std::string, std::string>>& bound,
                                              Xmpp::Element set, MamExtensions::Unanswered unanswered)
{
    Xmpp::Element iq = Iq("set", id);
    Xmpp::Element form = Form(MamQuery::kNamespace);
    // Just one of the two is written: "reserved|news" becomes the IQ's `to` and leaves the form
    // without `with`, whereas "bob" becomes the field and leaves the IQ without `to`, which
    // addresses the user's own account.
    if (MamExtensions::IsReserved(with)) {
        iq.SetAttribute("to", with);
    } else {
        AddField(form, "with", with);
    }
    if (bound) {
        AddField(form, bound->first, bound->second);
    }
    MamQuery query;
    query.SetAttribute("queryid", queryId);
    query.Add(std::move(form));
    query.Add(std::move(set));
    iq.Add(std::move(query));
    return Ask(client, std::move(iq), std::move(unanswered));
}

} // namespace

// The bar is part of the prefix: "Reserved|x" matches, "reservedroom" does not.
bool MamExtensions::IsReserved(const std::string& with)
{
    return base::StartsWithIgnoreCase(with, "reserved|");
}

StrangerSetSwitch::StrangerSetSwitch(const std::string& name, bool isOn)
{
    AddText("name", name);
    AddText("value", isOn ? "true" : "false");
}

bool StickyAnnouncementResult::Exists(const Xmpp::Element& result)
{
    return result.ChildText("exist") == "true";
}

bool StrangerSwitchResult::IsOn(const Xmpp::Element& answer)
{
    // A null from either lookup ends in false, so a failed read looks the same as a switch that is
    // off; a caller that must tell them apart has to look at the answer itself.
    const Xmpp::Element* result = In(answer);
    const Xmpp::Element* toggle = result ? StrangerSwitch::In(*result) : nullptr;
    return toggle && toggle->ChildText("value") == "true";
}

// The closing Z marks the stamp as UTC whatever the argument holds, so callers have to pass UTC.
// Milliseconds take three digits: 7:08:09 and 45 ms ends in "T07:08:09.045Z".
std::string MamExtensions::FormatStamp(const DateTime& time)
{
    return time.ToString("yyyy-MM-ddTHH:mm:ss.fffZ");
}

Task<std::optional<Xmpp::Element>> MamExtensions::QueryArchive(Xmpp::XmppClient& client, const std::string& id,
                                                               const std::string& queryId, const std::string& with,
                                                               const std::string& messageID, bool afterThisMessage,
                                                               int count, Unanswered unanswered)
{
    // With count 20 and message "m7", the set holds `max` 20 and either `after` "m7" or `before`
    // "m7". No time field is sent.
    Xmpp::Element set = ResultSet(count);
    set.AddText(afterThisMessage ? "after" : "before", messageID);
    return AskArchive(client, id, queryId, with, std::nullopt, std::move(set), std::move(unanswered));
}

Task<std::optional<Xmpp::Element>> MamExtensions::QueryArchive(Xmpp::XmppClient& client, const std::string& id,
                                                               const std::string& queryId, const std::string& with,
                                                               const DateTime& time, bool afterTime, int count,
                                                               Unanswered unanswered)
{
    Xmpp::Element set = ResultSet(count);
    // Paging runs from the oldest match, so `start` alone gives the messages next to the time.
    // With `end` alone, the page would hold the oldest messages of the conversation instead.
    if (!afterTime) {
        // An empty `before` asks for the last page before the time.
        set.Add("before");
    }
    return AskArchive(client, id, queryId, with,
                      std::pair<std::string, std::string>(afterTime ? "start" : "end", FormatStamp(time)),
                      std::move(set), std::move(unanswered));
}

Task<std::optional<Xmpp::Element>> MamExtensions::QueryArchiveReply(Xmpp::XmppClient& client, const std::string& id,
                                                                    const std::string& queryId,
                                                                    const std::string& ownId, const std::string& with,
                                                                    const std::string& dbid, int offset, int count,
                                                                    Unanswered unanswered)
{
    // This way out completes the task at once and does not call `unanswered`, so the caller learns
    // of it only from the empty result.
    if (queryId.empty()) {
        const CompletionSource<std::optional<Xmpp::Element>> nothing;
        nothing.TrySetResult(std::nullopt);
        return nothing.GetTask();
    }
    Xmpp::Element iq = Iq("get", id);
    iq.SetAttribute("from", ownId).SetAttribute("to", IsReserved(with) ? with : ownId);
    ReplyQuery query;
    query.SetAttribute("queryid", queryId);
    Xmpp::Element form = Form(ReplyQuery::kNamespace);
    // Here `with` carries the id of the stored message, not the conversation, which at most shows
    // in the IQ's `to`.
    AddField(form, "with", dbid);
    query.Add(std::move(form));
    Xmpp::Element set = ResultSet(count);
    // Skips by number, not by message id: offset 40 with count 20 asks for the 41st to the 60th
    // reply.
    set.AddText("offset", std::to_string(offset));
    query.Add(std::move(set));
    iq.Add(std::move(query));
    return Ask(client, std::move(iq), std::move(unanswered));
}

Task<std::optional<Xmpp::Element>> MamExtensions::QueryStickyAnnouncement(Xmpp::XmppClient& client,
                                                                          const std::string& id,
                                                                          const std::string& from,
                                                                          const std::string& to, Unanswered unanswered)
{
    Xmpp::Element iq = Iq("get", id);
    iq.SetAttribute("from", from).SetAttribute("to", to);
    iq.Add(StickyAnnouncementQuery());
    return Ask(client, std::move(iq), std::move(unanswered));
}

Task<std::optional<Xmpp::Element>> MamExtensions::QueryStrangerSwitch(Xmpp::XmppClient& client, const std::string& id,
                                                                      const std::string& account, Unanswered unanswered)
{
    Xmpp::Element iq = Iq("get", id);
    // Sender and addressee are the same, since the switch belongs to the user's own account.
    iq.SetAttribute("from", account).SetAttribute("to", account);
    iq.Add(StrangerSwitchQuery());
    return Ask(client, std::move(iq), std::move(unanswered));
}

Task<std::optional<Xmpp::Element>> MamExtensions::SetStrangerSwitch(Xmpp::XmppClient& client, const std::string& id,
                                                                    const std::string& account, bool isOn,
                                                                    Unanswered unanswered)
{
    Xmpp::Element iq = Iq("set", id);
    iq.SetAttribute("from", account).SetAttribute("to", account);
    // The `set` element holds a `switch`, which holds `name` and `value`. The name selects the
    // setting, so it has to keep the server's spelling.
    iq.Add(StrangerSwitchSet(StrangerSetSwitch("receive_stranger_chat_message", isOn)));
    return Ask(client, std::move(iq), std::move(unanswered));
}

Task<std::optional<Xmpp::Element>> MamExtensions::RequestSupportedQueryField(Xmpp::XmppClient& client)
{
    // The id is made here because the caller gives none. The query goes out without a form, and no
    // callback is passed, so a missing answer shows only as an empty result.
    Xmpp::Element iq = Iq("get", Xmpp::XmppClient::NewId());
    iq.Add(MamQuery());
    return Ask(client, std::move(iq));
}

} // namespace ZUB::Chat
