/*
 * Sends queries to the server and brings each answer back to InternalChatHandler. A query first
 * registers its id with two callbacks, one for an answer and one for a failure with its reason,
 * and is sent after that, so that even a quick answer finds someone waiting. Archive queries carry
 * a second id, the query id: OnReceiveArchived gathers the records under it while they come in,
 * and FinishQuery hands them over once the closing answer or a failure arrives. A sticky notice
 * likewise takes two steps, as ReadStickyAnnouncement stores it and ReportStickyAnnouncement
 * reports what is stored. The stranger switch is read straight from its answer.
 */
#include "base/log/Log.h"
#include "base/text/LoggedText.h"
#include "base/text/Strings.h"
#include "base/time/DateTime.h"
#include "sdk/chat/ChatImplement.h"
#include "sdk/chat/InternalChatHandler.h"
#include "sdk/chat/MamExtensions.h"

// The archive, the reply list, the sticky notice and the stranger switch.

namespace ZUB::Chat {
namespace {

constexpr std::string_view kClient = "jabber:client";
constexpr std::string_view kForward = "urn:xmpp:forward:0";
constexpr std::string_view kDelay = "urn:xmpp:delay";
constexpr std::string_view kStanzaErrors = "urn:ietf:params:xml:ns:xmpp-stanzas";

/// The text that a failed answer gives: its own words, else its condition.
std::string ErrorOf(const Xmpp::Element& answer)
{
    const Xmpp::Element* error = answer.Child("error");
    if (!error) {
        return "the server answered with an error";
    }
    const std::string& text = error->ChildText("text", kStanzaErrors);
    if (!text.empty()) {
        return text;
    }
    // An error with no text and a first child "item-not-found" gives "item-not-found".
    return error->Children.empty() ? "the server answered with an error" : error->Children.front().Name;
}

} // namespace

std::string ChatImplement::NextQueryID()
{
    // The counter goes up before it is read: at 4, the next id ends in "5". As it is part of the
    // id, two calls in a row cannot share an entry in m_OpenQueries or in the record tables.
    return queryIDPrefix + std::to_string(++queryIDCounter);
}

void ChatImplement::GetHistoryMessage(const std::string& with, const DateTime& timeStamp, bool afterTimeStamp,
                                      int count)
{
    // Opened even without a client. Nothing is sent then, and a report can come only through the
    // callbacks just registered.
    const auto [id, queryId] = OpenHistoryQuery(with);
    if (m_Client) {
        MamExtensions::QueryArchive(*m_Client, id, queryId, with, timeStamp, afterTimeStamp, count, EndsRequest(id));
    }
    LogChat("GetHistoryMessage end");
}

void ChatImplement::GetHistoryMessage(const std::string& with, const std::string& messageID, bool afterThisMessage,
                                      int count)
{
    // Differs from the overload above in its anchor alone: the page starts from a message id
    // instead of a point in time.
    const auto [id, queryId] = OpenHistoryQuery(with);
    if (m_Client) {
        MamExtensions::QueryArchive(*m_Client, id, queryId, with, messageID, afterThisMessage, count, EndsRequest(id));
    }
    LogChat("GetHistoryMessage end");
}

// Takes the ids of an archive query of the conversation with `with` (a player, or a reserved room) and waits for its
// answer, which may come only from where the query went.
std::pair<std::string, std::string> ChatImplement::OpenHistoryQuery(const std::string& with)
{
    LogChat("GetHistoryMessage start");
    const std::string id = Xmpp::XmppClient::NewId();
    const std::string queryId = NextQueryID();
    // A reserved room keeps its own archive and is asked itself; any other conversation is looked
    // up in the archive of the player's account.
    const std::string addressee = MamExtensions::IsReserved(with) ? with : GetChatAccount();
    // This entry is what lets records in: OnReceiveArchived turns away those whose query id is not
    // listed, or whose sender may not answer for the addressee. It has to be there before the
    // query is sent, and FinishQuery removes it.
    m_OpenQueries[queryId] = addressee;
    // Both endings lead to FinishQuery, with the answer or with null and a reason. The two lambdas
    // copy with and queryId, since they run after this call is over.
    Register(
        id, CallbackName::OnGetHistoryMessage, addressee,
        [this, with, queryId](const Xmpp::Element& answer) { FinishQuery(&answer, with, queryId, false, ""); },
        [this, with, queryId](const std::string& reason) { FinishQuery(nullptr, with, queryId, false, reason); });
    return {id, queryId};
}

void ChatImplement::GetReferenceMessage(const std::string& ownId, const std::string& with, const std::string& dbid,
                                        int offset, int count)
{
    LogChat("GetReferenceMessage start");
    const std::string id = Xmpp::XmppClient::NewId();
    const std::string queryId = NextQueryID();
    // As in OpenHistoryQuery, except that the account is the one the caller gives, not the one
    // from GetChatAccount.
    const std::string addressee = MamExtensions::IsReserved(with) ? with : ownId;
    m_OpenQueries[queryId] = addressee;
    // The true passed to FinishQuery makes it take the records from allReferenceMessage and report
    // through OnReferenceMessage. It has to agree with the isReply that OnReceiveArchived gets for
    // the same query, or the records are looked for in the wrong table.
    Register(
        id, CallbackName::OnGetReferenceMessage, addressee,
        [this, with, queryId](const Xmpp::Element& answer) { FinishQuery(&answer, with, queryId, true, ""); },
        [this, with, queryId](const std::string& reason) { FinishQuery(nullptr, with, queryId, true, reason); });
    if (m_Client) {
        MamExtensions::QueryArchiveReply(*m_Client, id, queryId, ownId, with, dbid, offset, count, EndsRequest(id));
    }
    LogChat("GetReferenceMessage end");
}

// Reads one archived message into record and, if it is usable, files a copy under its query id.
// True means filed. On false the record is marked by the type Invalid and the time -1.
bool ChatImplement::OnReceiveArchived(const Xmpp::Element& message, const Xmpp::Element& result, ChatMessage& record,
                                      bool isReply)
{
    const std::string queryId = result.Attribute("queryid");
    const auto open = m_OpenQueries.find(queryId);
    // Records count only for a query that waits for them, and only from where it went.
    if (open == m_OpenQueries.end() || !MayAnswer(message, open->second)) {
        LogWarning("archived records came for no query of ours: " + base::LoggedText(queryId));
        record.messageType = MsgType::Invalid;
        record.timeStamp = -1;
        return false;
    }
    // An archived message is wrapped twice: the result holds "forwarded", which holds the message
    // as it was stored and the time of its delivery. Each of these pointers is null if its wrapper
    // or itself is absent.
    const Xmpp::Element* forwarded = result.Child("forwarded", kForward);
    const Xmpp::Element* stored = forwarded ? forwarded->Child("message", kClient) : nullptr;
    const Xmpp::Element* delay = forwarded ? forwarded->Child("delay", kDelay) : nullptr;
    record.id = message.Attribute("id");
    record.messageSubType = message.Attribute("message_sub_type");
    if (stored) {
        // The kind is settled first because GetPartnerID needs it to read both addresses below.
        const MsgType kind = stored->Attribute("type") == "groupchat" ? MsgType::PeerToGroup : MsgType::PeerToPeer;
        record.from = GetPartnerID(stored->Attribute("from"), kind);
        record.to = GetPartnerID(stored->Attribute("to"), kind);
        record.dbid = GetBareID(stored->Attribute("dbid"));
        if (stored->HasAttribute("tid")) {
            record.tid = GetBareID(stored->Attribute("tid"));
        }
        record.payload = Payload::FromJson(stored->ChildText("body", kClient));
        if (const Xmpp::Element* refer = stored->Child("refer_message", kClient)) {
            record.referPayload = Payload::FromJson(refer->Text);
        }
    }
    // Takes in a missing message as well as a body that gives no payload. The record must come in
    // without a payload: one left from before would pass this test even with stored being null,
    // and stored is read right after it.
    if (!record.payload) {
        record.payload = nullptr;
        record.referPayload = nullptr;
        record.messageType = MsgType::Invalid;
        record.timeStamp = -1;
        record.historyId.clear();
        return false;
    }
    record.messageType = ConvertMessageType(stored->Attribute("type"));
    const std::optional<DateTime> time = delay ? DateTime::TryParse(delay->Attribute("stamp")) : std::nullopt;
    // The time of the archive's delay stamp comes first; the message's own publish time stands in
    // when the stamp is missing or cannot be parsed.
    record.timeStamp = time ? time->Ticks() : GetMessagePublishTime(*stored);
    // The id that the archive gave the entry, which is not the id of the message that carried it
    // here.
    record.historyId = result.Attribute("id");
    (isReply ? allReferenceMessage : allHistoryMessage)[queryId].push_back(record);
    return true;
}

// Ends an archive query, whichever way it went. A null answer means that none came, and failure
// then holds the reason; with an answer, failure is not looked at. The server sends the records
// ahead of its closing answer, so by now they have been gathered.
void ChatImplement::FinishQuery(const Xmpp::Element* answer, const std::string& with, const std::string& queryId,
                                bool isReply, const std::string& failure)
{
    // From here on OnReceiveArchived drops records with this query id, so none can be added once
    // the result has been told.
    m_OpenQueries.erase(queryId);
    auto& table = isReply ? allReferenceMessage : allHistoryMessage;
    const auto found = table.find(queryId);
    // A query without records has no table entry, and find avoids making one. The records are a
    // copy; clearing them below leaves the table alone.
    std::vector<ChatMessage> records = found == table.end() ? std::vector<ChatMessage>{} : found->second;
    // Without an answer the query failed for the reason given; an answer may be a refusal.
    const bool success = answer && answer->Attribute("type") != "error";
    const std::string error = success ? "" : (answer ? ErrorOf(*answer) : failure);
    if (!success) {
        // A failed query reports no records, even if some had arrived before it broke off.
        records.clear();
    }
    if (isReply) {
        LogChat("OnGetReferenceMessageOver");
        InternalChatHandler::I().OnReferenceMessage(with, records, success, error);
    } else {
        LogChat("OnGetHistoryMessageOver");
        InternalChatHandler::I().OnHistoryMessage(with, records, success, error);
    }
}

void ChatImplement::GetStickyAnnouncementMessage(const std::string& with)
{
    LogChat("GetStickyAnnouncementMessage start. with = " + with);
    const std::string id = Xmpp::XmppClient::NewId();
    Register(
        id, CallbackName::OnGetStickyAnnouncementMessage, with,
        [this, with](const Xmpp::Element& answer) {
            // A message of type error with the request's id is its refusal, no notice.
            if (answer.Attribute("type") == "error") {
                InternalChatHandler::I().OnStickyAnnouncementMessage(with, {}, false,
                                                                     RefusalText(answer.Child("error")));
                return;
            }
            // The answer itself is not read here. What gets reported is the content of
            // allStickyAnnouncementMessage, so ReadStickyAnnouncement must have dealt with the
            // message before this callback runs.
            ReportStickyAnnouncement(with);
        },
        [with](const std::string& reason) {
            InternalChatHandler::I().OnStickyAnnouncementMessage(with, {}, false, reason);
        });
    if (m_Client) {
        MamExtensions::QueryStickyAnnouncement(*m_Client, id, GetChatAccount(), with, EndsRequest(id));
    }
    LogChat("GetStickyAnnouncementMessage end");
}

// Replaces the stored notice with the one in this message. True means that the stored state is now
// valid, which includes the case of no notice at all; on false a waiting request is not to be
// told.
bool ChatImplement::ReadStickyAnnouncement(const Xmpp::Element& message, const Xmpp::Element& result)
{
    // Everyone in a room sees what anyone writes there: a notice counts only when the server pinned it.
    if (!IsServer(message.Attribute("from"))) {
        LogWarning("a sticky notice came from elsewhere than the server; it is dropped");
        return false;
    }
    // Cleared after the sender is checked, so a message from elsewhere leaves the known notice in
    // place.
    allStickyAnnouncementMessage.clear();
    Ptr<StickyAnnounceMsg> notice = New<StickyAnnounceMsg>();
    notice->From = GetBareID(message.Attribute("from"));
    notice->To = GetBareID(message.Attribute("to"));
    const std::string& body = result.ChildText("body");
    // If there is no notice or its body is blank, the list stays empty and the method still
    // returns true: the room has nothing pinned.
    if (StickyAnnouncementResult::Exists(result) && !IsBlank(body)) {
        notice->AnnounceInfo = Payload::FromJson(body);
        if (!notice->AnnounceInfo) {
            // Dropped whole: not even a request that waits for the notice hears of it.
            LogError("the sticky notice is no payload: " + base::LoggedText(body));
            return false;
        }
        allStickyAnnouncementMessage.push_back(notice);
    }
    return true;
}

void ChatImplement::ReportStickyAnnouncement(const std::string& with)
{
    LogChat("OnGetStickyAnnouncementOver");
    InternalChatHandler::I().OnStickyAnnouncementMessage(with, allStickyAnnouncementMessage, true, "");
}

void ChatImplement::GetStrangerSwitch()
{
    LogChat("GetStrangerSwitch start");
    const std::string id = Xmpp::XmppClient::NewId();
    const std::string account = GetChatAccount();
    Register(
        id, CallbackName::OnGetStrangerSwitch, account,
        [](const Xmpp::Element& answer) {
            const bool isOn = StrangerSwitchResult::IsOn(answer);
            // The server's own error comes first, with its own text and the switch as read from
            // the answer. Only then is the standard error tried, for which the switch is told as
            // off.
            if (const Xmpp::Element* error = StrangerSwitchError::In(answer)) {
                InternalChatHandler::I().OnGetStrangerSwitchCallBack(false, isOn, error->ChildText("error_info"));
            } else if (answer.Attribute("type") == "error") {
                InternalChatHandler::I().OnGetStrangerSwitchCallBack(false, false, ErrorOf(answer));
            } else {
                InternalChatHandler::I().OnGetStrangerSwitchCallBack(true, isOn, "success");
            }
        },
        [](const std::string& reason) { InternalChatHandler::I().OnGetStrangerSwitchCallBack(false, false, reason); });
    if (m_Client) {
        MamExtensions::QueryStrangerSwitch(*m_Client, id, account, EndsRequest(id));
    }
    LogChat("GetStrangerSwitch end");
}

void ChatImplement::SetStrangerSwitch(bool isOn)
{
    LogChat("SetStrangerSwitch start");
    const std::string id = Xmpp::XmppClient::NewId();
    const std::string account = GetChatAccount();
    Register(
        id, CallbackName::OnSetStrangerSwitch, account,
        [isOn](const Xmpp::Element& answer) {
            std::string message = "success";
            bool reported = false;
            if (const Xmpp::Element* set = StrangerSwitchSet::In(answer)) {
                message = set->ChildText("info");
                // The answer confirms the change without naming the value, so the value asked for
                // is reported. A confirmed SetStrangerSwitch(true) gives success, true and the
                // text of "info".
                reported = isOn;
            }
            bool success = true;
            // Read after the confirmation so that an error has the last word: it overrides both
            // success and the message set above.
            if (const Xmpp::Element* error = StrangerSwitchSetError::In(answer)) {
                success = false;
                message = error->ChildText("info");
            } else if (answer.Attribute("type") == "error") {
                success = false;
                reported = false;
                message = ErrorOf(answer);
            }
            InternalChatHandler::I().OnSetStrangerSwitchCallBack(success, reported, message);
        },
        [](const std::string& reason) { InternalChatHandler::I().OnSetStrangerSwitchCallBack(false, false, reason); });
    if (m_Client) {
        MamExtensions::SetStrangerSwitch(*m_Client, id, account, isOn, EndsRequest(id));
    }
    LogChat("SetStrangerSwitch end");
}

} // namespace ZUB::Chat
