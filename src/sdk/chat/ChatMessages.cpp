#include "base/json/Json.h"
#include "base/log/Log.h"
#include "base/text/Format.h"
#include "base/text/LoggedText.h"
#include "base/text/Strings.h"
#include "base/time/Clock.h"
#include "base/time/DateTime.h"
#include "core/settings/ClientSettings.h"
#include "sdk/chat/ChatImplement.h"
#include "sdk/chat/ChatMsgMgr.h"
#include "sdk/chat/InternalChatHandler.h"
#include "sdk/chat/MamExtensions.h"
#include "sdk/chat/PayloadHelper.h"
#include "sdk/chat/xmpp/Address.h"
#include "sdk/device/Foundation.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/util/CommonUtil.h"

#include <cctype>

// Sending messages, and the dispatch of every received stanza.

namespace ZUB::Chat {
namespace {

constexpr std::string_view kClient = "jabber:client";
constexpr std::string_view kStanzaErrors = "urn:ietf:params:xml:ns:xmpp-stanzas";
constexpr std::string_view kMucUser = "http://jabber.org/protocol/muc#user";
/// A send that never went out whole, so that the server cannot have it.
constexpr const char* kNotSent = "NetWorkOffLine";
/// A send that went out whole as the line broke: the server may or may not have it.
constexpr const char* kMaybeSent = "NetWorkUnknown";
/// A message longer than the server takes: sent, it would end the connection.
constexpr const char* kTooLarge = "MessageTooLarge";
/// Why a request failed without an answer: there was no connection to send it on, none came in time, or the
/// connection ended before it came. The first two are the connection's own words for the same ends of a wait.
constexpr const char* kNotConnected = "not connected";
constexpr const char* kNoAnswer = "no answer in time";
constexpr const char* kConnectionEnded = "the connection ended before the answer came";
/// How long after it answered an unavailable presence of the user's own account the client answers no other.
constexpr TimeSpan kAvailableAnswerGap = TimeSpan::FromSeconds(10);

int64_t NowTicks()
{
    return Clock::UtcNow().Ticks();
}

std::optional<std::string> BareAttribute(const Xmpp::Element& stanza, std::string_view name)
{
    if (!stanza.HasAttribute(name)) {
        return std::nullopt;
    }
    return ChatImplement::GetBareID(stanza.Attribute(name));
}

const char* MailEventName(const std::string& type, V3EventType& event)
{
    static const std::pair<const char*, V3EventType> events[] = {
        {MailAnnounceMessageType::MESSAGE_TYPE_MAIL_NEW_MAIL_TO_USER, V3EventType::RefreshMail},
        {MailAnnounceMessageType::MESSAGE_TYPE_MAIL_NEW_MAIL_TO_GROUP, V3EventType::NewMailToGroup},
        {MailAnnounceMessageType::MESSAGE_TYPE_MAIL_STATUS_CHANGE, V3EventType::MailStatusChange},
        {MailAnnounceMessageType::MESSAGE_TYPE_MAIL_GROUP_MEMBER_LEAVE, V3EventType::GroupMemberLeave},
        {MailAnnounceMessageType::MESSAGE_TYPE_MAIL_GROUP_MEMBER_ADD, V3EventType::GroupMemberAdd},
    };
    for (const auto& [name, value] : events) {
        if (type == name) {
            event = value;
            return name;
        }
    }
    return nullptr;
}

/// Whether the address is a room's or one of its occupants', by the room domain that only rooms live on.
bool IsRoomAddress(std::string_view address)
{
    const std::string_view bare = Xmpp::BareOf(address);
    const size_t at = bare.find('@');
    return at != std::string_view::npos && at != 0 &&
           Xmpp::SamePart(bare.substr(at + 1), QEL::ClientSettings::Current().ChatRoomDomain);
}

} // namespace

const Xmpp::Element* Condition(const Xmpp::Element* error)
{
    static const std::vector<std::string_view> known = {"bad-request",
                                                        "conflict",
                                                        "feature-not-implemented",
                                                        "forbidden",
                                                        "gone",
                                                        "internal-server-error",
                                                        "item-not-found",
                                                        "jid-malformed",
                                                        "not-acceptable",
                                                        "not-allowed",
                                                        "not-authorized",
                                                        "policy-violation",
                                                        "recipient-unavailable",
                                                        "redirect",
                                                        "registration-required",
                                                        "remote-server-not-found",
                                                        "remote-server-timeout",
                                                        "resource-constraint",
                                                        "service-unavailable",
                                                        "subscription-required",
                                                        "undefined-condition",
                                                        "unexpected-request"};
    if (!error) {
        return nullptr;
    }
    for (const Xmpp::Element& child : error->Children) {
        if (child.Namespace == kStanzaErrors && std::ranges::find(known, child.Name) != known.end()) {
            return &child;
        }
    }
    return nullptr;
}

std::string ConditionName(const Xmpp::Element* error)
{
    const Xmpp::Element* condition = Condition(error);
    if (!condition) {
        return "UndefinedCondition";
    }
    std::string name;
    bool isStart = true;
    for (const char c : condition->Name) {
        if (c == '-') {
            isStart = true;
        } else {
            name += isStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            isStart = false;
        }
    }
    return name;
}

std::string RefusalText(const Xmpp::Element* error)
{
    const std::string text = error ? error->ChildText("text", kStanzaErrors) : "";
    return IsBlank(text) ? ConditionName(error) : text;
}

std::string ChatImplement::GetBareID(const std::string& address)
{
    if (IsBlank(address)) {
        return address;
    }
    return std::string(Xmpp::BareOf(address));
}

std::string ChatImplement::GetPartnerID(const std::string& address, MsgType messageType)
{
    return messageType != MsgType::PeerToGroup && IsRoomOccupant(address) ? address : GetBareID(address);
}

bool ChatImplement::IsRoomOccupant(std::string_view address)
{
    const size_t slash = address.find('/');
    return slash != std::string_view::npos && slash + 1 < address.size() && IsRoomAddress(address);
}

MsgType ChatImplement::ConvertMessageType(const std::string& stanzaType)
{
    if (stanzaType == "error") {
        return MsgType::Error;
    }
    if (stanzaType == "chat") {
        return MsgType::PeerToPeer;
    }
    if (stanzaType == "groupchat") {
        return MsgType::PeerToGroup;
    }
    // A warning: any player can send a message of such a type at will, and every error line goes to the remote log.
    LogWarning("未定义此消息类型的转换类型!" + std::string(stanzaType == "headline" ? "Headline" : "Normal"));
    return MsgType::Invalid;
}

std::string ChatImplement::ToInternalMessageType(MsgType messageType)
{
    return messageType == MsgType::PeerToPeer ? "chat" : "groupchat";
}

MsgBodyType ChatImplement::ToInternalMsgBodyType(int value)
{
    return value >= 0 && value <= 3 ? static_cast<MsgBodyType>(value) : MsgBodyType::Invalid;
}

int64_t ChatImplement::GetMessagePublishTime(const Xmpp::Element& message)
{
    const std::string& text = message.Attribute("message_publish_time");
    // Beyond the largest date a time is no time: the message then counts as arriving now.
    constexpr int64_t kMostMilliseconds = (DateTime::MaxTicks - DateTime::UnixEpochTicks) / 10'000;
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) {
        return NowTicks();
    }
    const uint64_t milliseconds = std::stoull(text);
    if (milliseconds > static_cast<uint64_t>(kMostMilliseconds)) {
        return NowTicks();
    }
    return DateTime::UnixEpochTicks + static_cast<int64_t>(milliseconds) * 10'000;
}

std::string ChatImplement::GetCharacterId(const std::optional<ChatMessage>& referMsg)
{
    if (!referMsg || !referMsg->payload || IsBlank(referMsg->payload->meta)) {
        return "";
    }
    const std::optional<Json> meta = Json::TryParse(referMsg->payload->meta);
    if (!meta || !meta->IsObject()) {
        return "";
    }
    return meta->Get("playerID").Text();
}

ChatMessage ChatImplement::CreateChatMessage(const std::string& messageID, const std::string& from,
                                             const std::string& to, Ptr<Payload> payload, MsgType messageType,
                                             int64_t timeStamp, const std::string& historyId,
                                             std::optional<std::string> tid, Ptr<Payload> referPayload,
                                             const std::string& messageSubType) const
{
    ChatMessage message;
    message.id = messageID.empty() ? Xmpp::XmppClient::NewId() : messageID;
    message.from = from;
    message.to = to;
    message.payload = std::move(payload);
    message.messageType = messageType;
    message.timeStamp = timeStamp;
    message.historyId = historyId;
    message.tid = std::move(tid);
    message.referPayload = std::move(referPayload);
    message.messageSubType = messageSubType;
    return message;
}

std::string ChatImplement::SendMessage(const std::string& to, MsgType messageType,
                                       const Ptr<PayloadValueBase>& payloadValue, const std::string& meta,
                                       const std::optional<ChatMessage>& referMsg, const std::string& msgSubType)
{
    LogChat("SendMessage");
    const std::string id = Xmpp::XmppClient::NewId();
    if (!payloadValue) {
        return id;
    }
    const Ptr<Payload> payload = PayloadHelper::CreatePayload(payloadValue, meta);
    const std::string& account = GetChatAccount();

    // Every message is written straight into its stanza's text, the payload's JSON too, as its element would be, in
    // room kept from the message before. The parts that stay the same from message to message are written once, and
    // again only when what they are made of changes: the tag's name, type and bundle, and the sender with the empty
    // storage id.
    StanzaParts& parts = m_StanzaParts;
    const std::string& bundle = Foundation::BundleIdentifier();
    if (parts.Head.empty() || parts.Type != messageType || parts.Bundle != bundle) {
        parts.Type = messageType;
        parts.Bundle = bundle;
        parts.Head.assign("<message");
        Xmpp::AppendAttribute(parts.Head, "type", ToInternalMessageType(messageType));
        Xmpp::AppendAttribute(parts.Head, "bundle_id", bundle);
    }
    if (parts.From.empty() || parts.Account != account) {
        parts.Account = account;
        parts.From.clear();
        Xmpp::AppendAttribute(parts.From, "from", account);
        Xmpp::AppendAttribute(parts.From, "dbid", "");
    }
    std::string& xml = m_MessageText;
    xml.assign(parts.Head);
    // To the bare address, under which the server refuses what it does not pass on, and which no player's stanza
    // ever carries: a refusal from there is the server's. A room's occupant is reached privately only through the
    // room, at its address with the occupant's nickname: the bare one would be the room's group.
    Xmpp::AppendAttribute(xml, "to", GetPartnerID(to, messageType));
    if (!msgSubType.empty()) {
        Xmpp::AppendAttribute(xml, "message_sub_type", msgSubType);
    }
    xml += parts.From;
    std::optional<std::string> tid;
    if (referMsg) {
        const std::string referTid = referMsg->tid.value_or("");
        Xmpp::AppendAttribute(xml, "tid", IsBlank(referTid) || referTid == "0" ? referMsg->dbid : referTid);
        tid = IsBlank(referTid) ? referMsg->dbid : referTid;
    }
    // The id is the client's own, of hexadecimal digits and decimal ones, which need no entity.
    xml += " id=\"";
    xml += id;
    xml += "\"><body>";
    if (payload) {
        payload->AppendJson(xml, true);
    } else {
        xml += "null";
    }
    if (!referMsg) {
        xml += "</body><refer_message/><refer_character_id/></message>";
    } else {
        xml += "</body>";
        Xmpp::AppendTextChild(xml, "refer_message", referMsg->payload ? referMsg->payload->ToJson() : std::string());
        Xmpp::AppendTextChild(xml, "refer_character_id", GetCharacterId(referMsg));
        xml += "</message>";
    }

    // The record is written over one whose send was reported before, whose strings keep their room.
    std::unique_ptr<ChatMessage> record;
    if (m_SpareRecords.empty()) {
        record = std::make_unique<ChatMessage>();
    } else {
        record = std::move(m_SpareRecords.back());
        m_SpareRecords.pop_back();
    }
    record->id = id;
    record->from = account;
    record->to = to;
    record->dbid.clear();
    record->tid = std::move(tid);
    record->payload = payload;
    record->referPayload = referMsg ? referMsg->payload : nullptr;
    record->messageType = messageType;
    record->timeStamp = NowTicks();
    record->historyId.clear();
    record->messageSubType.clear();
    LogChat("UpdateSessionList...SendMessage invoked");
    UpdateSessionList(*record);
    SendMessageAsync(xml, std::move(record));
    return id;
}

void ChatImplement::SendMessageAsync(std::string_view xml, std::unique_ptr<ChatMessage> record)
{
    const bool isTooLarge = m_StanzaLimit > 0 && xml.size() > m_StanzaLimit;
    if (!m_Client || isTooLarge) {
        if (isTooLarge) {
            LogWarning(Format("a chat message of {0} bytes is more than the server takes ({1}); it is not sent",
                              xml.size(), m_StanzaLimit));
        }
        ThreadManager::RunInMainThread(
            [record = std::shared_ptr<ChatMessage>(std::move(record)), error = isTooLarge ? kTooLarge : kNotSent] {
                InternalChatHandler::I().OnSendMessageFailed(*record, error);
            });
        return;
    }
    // The record waits here for its report, which names it by its number: the report itself holds no copy.
    const uint64_t number = ++m_SendCount;
    m_Sending.push_back({.Number = number, .Bytes = xml.size(), .Record = std::move(record)});
    m_Client->SendXml(xml, [this, number](Xmpp::SendFate fate, const std::string&) { OnSendReported(number, fate); });
}

void ChatImplement::OnSendReported(uint64_t number, Xmpp::SendFate fate)
{
    // Reports come in the order of the sends, but for a send refused at once while the ones before it still wait.
    // A send that a refusal settled before its report is not found: the game heard of it already.
    auto found = m_Sending.begin();
    if (found == m_Sending.end() || found->Number != number) {
        found = std::ranges::find(m_Sending, number, &SentRecord::Number);
        if (found == m_Sending.end()) {
            return;
        }
    }
    // Taken out first: the game's handler may send again.
    SentRecord sent = std::move(*found);
    if (found == m_Sending.begin()) {
        m_Sending.pop_front();
    } else {
        m_Sending.erase(found);
    }
    // What went out whole is sent, whatever the connection does afterwards: a failure would have the game send it
    // twice. Only what never went out whole failed for sure.
    if (fate != Xmpp::SendFate::Written) {
        InternalChatHandler::I().OnSendMessageFailed(*sent.Record,
                                                     fate == Xmpp::SendFate::Unknown ? kMaybeSent : kNotSent);
        Recycle(std::move(sent.Record));
        return;
    }
    InternalChatHandler::I().OnSendMessageComplete(*sent.Record);
    // The server or the addressee may still refuse it: it waits for that among the last ones sent, which the oldest
    // leave to make room.
    m_UnsettledBytes += sent.Bytes;
    m_Unsettled.push_back(std::move(sent));
    while (m_Unsettled.size() > kUnsettledCount || (m_Unsettled.size() > 1 && m_UnsettledBytes > kUnsettledBytes)) {
        m_UnsettledBytes -= m_Unsettled.front().Bytes;
        Recycle(std::move(m_Unsettled.front().Record));
        m_Unsettled.pop_front();
    }
}

void ChatImplement::Recycle(std::unique_ptr<ChatMessage> record)
{
    // As many as a burst of some thousand sends, as the connection keeps the room of its text.
    constexpr size_t kSpareRecords = 1024;
    if (m_SpareRecords.size() < kSpareRecords) {
        record->payload = nullptr;
        record->referPayload = nullptr;
        m_SpareRecords.push_back(std::move(record));
    }
}

bool ChatImplement::IsServer(const std::string& address) const
{
    // Exactly the server's own address, a room itself, or the service's nickname in a room, which the server keeps
    // from the players: anything else may be a player, whatever its name looks like.
    const QEL::ClientSettings& settings = QEL::ClientSettings::Current();
    if (Xmpp::SameAddress(address, settings.ChatDomain) || Xmpp::SameAddress(address, settings.ChatSystemSender)) {
        return true;
    }
    if (!IsRoomAddress(address)) {
        return false;
    }
    return address.find('/') == std::string::npos || Xmpp::ResourceOf(address) == settings.ChatServiceNick;
}

void ChatImplement::OnReceiveStanza(const Xmpp::Element& stanza)
{
    if (stanza.Name == "presence") {
        OnReceivePresence(stanza);
    } else if (stanza.Name == "message") {
        if (!OnReceiveMessage(stanza)) {
            return;
        }
    } else if (stanza.Name == "iq") {
        OnReceiveIq(stanza);
    }
    InvokeStanzaCallbacks(stanza);
}

void ChatImplement::OnReceivePresence(const Xmpp::Element& presence)
{
    HeartBeat::Instance().mReceiveStanzaUtcTime = CommonUtil::CurrentTimeMillis();
    const std::string& id = presence.Attribute("id");
    if (!IsBlank(id) && stanzaCallbacks.contains(id)) {
        return;
    }
    CheckIfNeedResendPresence(presence);
}

// An unavailable presence of the user itself is answered by saying again that it is available, and one of a room in
// the session list by entering the room again.
void ChatImplement::CheckIfNeedResendPresence(const Xmpp::Element& presence)
{
    const std::string& from = presence.Attribute("from");
    if (presence.Attribute("type") != "unavailable" || IsBlank(from)) {
        return;
    }
    const std::string bare = GetBareID(from);
    if (Xmpp::SameBare(bare, GetChatAccount())) {
        // One answer says all there is to say: a burst of them, from the server or from the account's other
        // sessions, is answered once, or the client would send as many presences as anyone sends it.
        const TimeSpan now = Clock::Steady();
        if (m_AvailableAnswered && now - *m_AvailableAnswered < kAvailableAnswerGap) {
            return;
        }
        m_AvailableAnswered = now;
        Xmpp::Element available("presence", std::string(kClient));
        available.AddText("show", "chat");
        available.AddText("status", "free for chat");
        Send(available);
        return;
    }
    // Only a room can be entered again, a private partner who went away is no room; and only the user's own exit
    // from it counts: the room tells of every other occupant who leaves as well.
    if (IsRoomAddress(bare) && sessionList.contains(bare) && IsOwnOccupant(presence)) {
        const auto password = roomPasswords.find(bare);
        EnterMucRoom(bare, password != roomPasswords.end() ? password->second.value_or("") : "", true);
    }
}

bool ChatImplement::IsOwnOccupant(const Xmpp::Element& presence) const
{
    // The room marks the presence that is about the user itself; the nickname in the address says it as well.
    const std::string& from = presence.Attribute("from");
    if (from.find('/') != std::string::npos && Xmpp::ResourceOf(from) == GetSelfNickNameInMucRoom()) {
        return true;
    }
    const Xmpp::Element* x = presence.Child("x", kMucUser);
    return x && std::ranges::any_of(x->Children, [](const Xmpp::Element& status) {
               return status.Name == "status" && status.Attribute("code") == "110";
           });
}

void ChatImplement::OnReceiveIq(const Xmpp::Element& iq)
{
    HeartBeat::Instance().mReceiveStanzaUtcTime = CommonUtil::CurrentTimeMillis();
    const std::string& id = iq.Attribute("id");
    if (!IsBlank(id) && HeartBeat::Instance().IsFired(id)) {
        HeartBeat::Instance().RemoveHeartBeatFiredId(id);
    }
    const std::string& type = iq.Attribute("type");
    if (type == "get" || type == "set") {
        AnswerRequest(iq);
    }
}

// Whoever asks gets an answer, as the protocol wants of every request: a ping and the server's change of the
// contact list are done as soon as they are read, and what the chat cannot do is refused, not left to its time-out.
void ChatImplement::AnswerRequest(const Xmpp::Element& iq)
{
    const std::string& from = iq.Attribute("from");
    const Xmpp::Element* query = iq.Children.empty() ? nullptr : &iq.Children.front();
    const bool isFromServer = from.empty() || Xmpp::SameAddress(from, GetChatAccount());
    const bool isPing = query && query->Is("ping", "urn:xmpp:ping");
    const bool isRosterPush =
        query && isFromServer && iq.Attribute("type") == "set" && query->Is("query", "jabber:iq:roster");
    Xmpp::Element answer("iq", std::string(kClient));
    answer.SetAttribute("id", iq.Attribute("id"));
    if (!from.empty()) {
        answer.SetAttribute("to", from);
    }
    if (isPing || isRosterPush) {
        answer.SetAttribute("type", "result");
        Send(answer);
        return;
    }
    const std::string name = query ? std::string(query->Namespace) + ":" + std::string(query->Name) : "(empty)";
    if (m_RefusedRequests.insert(name).second) {
        LogWarning("the chat has no handler for a request of " + base::LoggedText(name) + " from " +
                   base::LoggedText(from) + "; it answers that it cannot serve it, and says so once");
    }
    answer.SetAttribute("type", "error");
    if (query) {
        answer.Add(*query);
    }
    Xmpp::Element& error = answer.Add("error", std::string(kClient));
    error.SetAttribute("type", "cancel");
    error.Add("service-unavailable", std::string(kStanzaErrors));
    Send(answer);
}

bool ChatImplement::OnReceiveMessage(const Xmpp::Element& message)
{
    HeartBeat::Instance().mReceiveStanzaUtcTime = CommonUtil::CurrentTimeMillis();
    // A message of type error is a refusal of one sent, with a body or without one, as the server's own are: none is
    // a command, a title or a message for the game.
    if (message.Attribute("type") == "error") {
        OnRefusal(message);
        return true;
    }
    // Only a room speaks to its group, and the server for it. A player can write a group's message to the client
    // directly, which would make the player a room of the session list, with the player's words as the room's.
    const std::string& from = message.Attribute("from");
    if (message.Attribute("type") == "groupchat" && !from.empty() && !IsRoomAddress(from) && !IsServer(from)) {
        LogWarning("a room's message came from " + base::LoggedText(from) + ", which is no room; it is dropped");
        return false;
    }
    if (CheckAndHandleCommandMessage(message)) {
        return true;
    }
    if (const Xmpp::Element* notice = StickyAnnouncementResult::In(message)) {
        return ReadStickyAnnouncement(message, *notice);
    }
    ChatMessage record;
    bool isValid = false;
    if (const Xmpp::Element* archived = Result::In(message)) {
        isValid = OnReceiveArchived(message, *archived, record, false);
    } else if (const Xmpp::Element* reply = ReplyResult::In(message)) {
        isValid = OnReceiveArchived(message, *reply, record, true);
    } else {
        isValid = OnReceiveNewMessage(message, record);
    }
    LogChat(Format("UpdateSessionList...OnReceiveMessage messageIsValid:{0}", isValid));
    if (isValid) {
        UpdateSessionList(record);
    }
    return true;
}

bool ChatImplement::CheckAndHandleCommandMessage(const Xmpp::Element& message)
{
    LogChat("chat=>CheckAndHandleCommandMessage");
    const bool hasBody = message.Child("body", kClient) != nullptr;
    const bool hasResult = Result::In(message) || ReplyResult::In(message) || StickyAnnouncementResult::In(message);
    const std::string& from = message.Attribute("from");
    const std::string& subject = message.ChildText("subject", kClient);
    if (!IsBlank(subject)) {
        OnUpdateRoomTitle(GetBareID(from), subject);
    }
    if (!hasBody && message.Attribute("type") == "groupchat" && ToLower(from).find("mailgroup") == std::string::npos) {
        LogChat("chat=>CheckAndHandleCommandMessage...UpdateSessionList");
        UpdateSessionList(GetBareID(from));
    }
    LogChat("chat<=CheckAndHandleCommandMessage");
    return !hasBody && !hasResult;
}

bool ChatImplement::OnReceiveNewMessage(const Xmpp::Element& message, ChatMessage& record)
{
    LogChat("OnReceiveNewMessage");
    // A room passes on its occupants' private messages under the room's address with the sender's nickname: the
    // sender is that occupant, never the room, whose bare address speaks only for the server.
    const MsgType conversation = message.Attribute("type") == "groupchat" ? MsgType::PeerToGroup : MsgType::PeerToPeer;
    record.from = GetPartnerID(message.Attribute("from"), conversation);
    record.to = GetPartnerID(message.Attribute("to"), conversation);
    record.dbid = BareAttribute(message, "dbid").value_or("");
    record.tid = BareAttribute(message, "tid");
    record.id = message.Attribute("id");
    record.messageSubType = message.Attribute("message_sub_type");
    const auto invalid = [&record] {
        record.payload = nullptr;
        record.messageType = MsgType::Invalid;
        record.timeStamp = -1;
        record.historyId.clear();
        return false;
    };
    record.payload = Payload::FromJson(message.ChildText("body", kClient));
    if (const Xmpp::Element* refer = message.Child("refer_message", kClient)) {
        record.referPayload = Payload::FromJson(refer->Text);
    }
    if (!record.payload) {
        record.referPayload = nullptr;
        return invalid();
    }
    const PayloadType kind = record.payload->payloadTypeInEnum;
    if (kind == PayloadType::MailType || kind == PayloadType::ChatType) {
        // Only the server announces mail and chat events; a player who writes one is ignored.
        if (!IsServer(message.Attribute("from"))) {
            LogWarning("a message that only the server may send came from " +
                       base::LoggedText(message.Attribute("from")) + "; it is dropped");
            return invalid();
        }
        if (kind == PayloadType::ChatType) {
            V3SDKManager::Instance().FireEvent("ZUB.ChatUI.Notification", {message.ChildText("body", kClient)});
            return invalid();
        }
        const Ptr<MailAnnouncePayloadValue>& mail = record.payload->mailAnnouncePayloadValue;
        V3EventType event{};
        if (mail && MailEventName(mail->message_type, event)) {
            if (event == V3EventType::NewMailToGroup) {
                V3SDKManager::Instance().FireEvent(
                    event, {std::vector<int64_t>{mail->need_copy_mail_group_id, mail->need_copy_mail_group_type}});
            } else {
                V3SDKManager::Instance().FireEvent(event, {record.payload});
            }
        }
        return invalid();
    }
    record.messageType = ConvertMessageType(message.Attribute("type"));
    record.timeStamp = GetMessagePublishTime(message);
    record.historyId.clear();
    InternalChatHandler::I().OnReceiveMessage(record);
    return true;
}

ChatImplement::Refuser ChatImplement::WhoRefuses(const std::string& from, const ChatMessage& sent) const
{
    // The server refuses under its own address, or under the bare address that the message went to: a player's, or
    // a room's, also for a private message through the room to one of its occupants. No player's stanza carries a
    // bare address, since the server stamps the sender's full one.
    const std::string to = GetPartnerID(sent.to, sent.messageType);
    if (from.empty() || (m_Client && Xmpp::SameAddress(from, m_Client->Settings().Domain)) ||
        Xmpp::SameAddress(from, Xmpp::BareOf(to))) {
        return Refuser::Server;
    }
    // The addressee may refuse in a voice of its own, and only what went to it: a player under any of its sessions,
    // a room's occupant only under the one address that the message went to. Every occupant speaks under the room's
    // address, so that the room's bare address would make each of them the addressee of every private message there.
    if (sent.messageType == MsgType::PeerToGroup) {
        return Refuser::Nobody;
    }
    if (IsRoomAddress(to)) {
        return IsRoomOccupant(to) && Xmpp::SameAddress(from, to) ? Refuser::Addressee : Refuser::Nobody;
    }
    return Xmpp::SameBare(from, to) ? Refuser::Addressee : Refuser::Nobody;
}

void ChatImplement::OnUncounted(std::vector<Xmpp::Element> stanzas, bool isExact)
{
    // A request's stanza is not sent again: the request fails with the connection, and the game may ask again. A
    // presence is said afresh by the next session, as it enters its rooms again. A message of the game's is sent
    // again where the server surely had none of these; where it may have had it, a second one would be a double,
    // and the game hears that it may or may not have gone.
    size_t carried = 0;
    size_t doubtful = 0;
    for (Xmpp::Element& stanza : stanzas) {
        const std::string& id = stanza.Attribute("id");
        if (stanza.Name != "message" || stanza.Attribute("type") == "error" || stanzaCallbacks.contains(id)) {
            continue;
        }
        if (isExact) {
            m_Carried.push_back(stanza.ToXml());
            ++carried;
            continue;
        }
        const auto found = std::ranges::find_if(
            m_Unsettled, [&](const SentRecord& sent) { return !id.empty() && sent.Record->id == id; });
        if (found == m_Unsettled.end()) {
            continue;
        }
        SentRecord sent = std::move(*found);
        m_UnsettledBytes -= sent.Bytes;
        m_Unsettled.erase(found);
        ++doubtful;
        InternalChatHandler::I().OnSendMessageFailed(*sent.Record, kMaybeSent);
        Recycle(std::move(sent.Record));
    }
    LogWarning(Format("the chat server gave up the session with {0} stanzas of ours that it had not counted: {1} "
                      "messages go again on the next session, {2} may or may not have reached it",
                      stanzas.size(), carried, doubtful));
}

void ChatImplement::RestoreSession()
{
    for (const std::string& room : m_EnteredRooms) {
        const auto password = roomPasswords.find(room);
        EnterMucRoom(room, password != roomPasswords.end() ? password->second : std::nullopt, true);
    }
    // Behind the entries, so that a room takes its messages from an occupant again.
    std::vector<std::string> carried;
    carried.swap(m_Carried);
    for (std::string& xml : carried) {
        m_Client->SendXml(xml, [this, client = m_Client.get(), xml](Xmpp::SendFate fate, const std::string&) {
            // One that did not go out waits for the next session; one that may have gone is not sent twice.
            if (fate == Xmpp::SendFate::NotSent && client == m_Client.get()) {
                m_Carried.push_back(xml);
            }
        });
    }
}

void ChatImplement::OnRefusal(const Xmpp::Element& message)
{
    // Anyone can write an error with the id of a message that someone else was sent: it counts only from where the
    // message went, and only once.
    const std::string& id = message.Attribute("id");
    const std::string& from = message.Attribute("from");
    const auto isRefused = [&](const SentRecord& sent) { return !id.empty() && sent.Record->id == id; };
    std::unique_ptr<ChatMessage> record;
    Refuser refuser = Refuser::Nobody;
    if (const auto found = std::ranges::find_if(m_Unsettled, isRefused); found != m_Unsettled.end()) {
        refuser = WhoRefuses(from, *found->Record);
        if (refuser != Refuser::Nobody) {
            record = std::move(found->Record);
            m_UnsettledBytes -= found->Bytes;
            m_Unsettled.erase(found);
        }
    } else if (const auto sending = std::ranges::find_if(m_Sending, isRefused); sending != m_Sending.end()) {
        // Refused before its report came: the report then finds nothing to tell.
        refuser = WhoRefuses(from, *sending->Record);
        if (refuser != Refuser::Nobody) {
            record = std::move(sending->Record);
            m_Sending.erase(sending);
        }
    }
    if (!record) {
        LogWarning("an error about the message " + base::LoggedText(id) + " came from " + base::LoggedText(from) +
                   ", which is no message of ours that went there and waits; it is ignored");
        return;
    }
    const Xmpp::Element* error = message.Child("error", kClient);
    if (refuser == Refuser::Addressee) {
        // The player to whom the message went may refuse it, as a client that cannot take it does, but its words are
        // no verdict of the server's: no mute, and no text of the player's own reaches the game, only the
        // condition, among those that the standard names.
        LogWarning("the player " + base::LoggedText(from) + " refused the message " + base::LoggedText(id));
        Xmpp::Element condition("error", std::string(kClient));
        if (const Xmpp::Element* named = Condition(error)) {
            condition.Add(named->Name, std::string(kStanzaErrors));
        }
        InternalChatHandler::I().OnSendMessageFailedWithError(*record, &condition);
        InternalChatHandler::I().OnSendMessageFailed(*record, ConditionName(error));
        Recycle(std::move(record));
        return;
    }
    if (error && error->Attribute("code") == "405") {
        InternalChatHandler::I().OnSendMessageFailedWithMute(*record, error->ChildText("text", kClient), error);
    }
    InternalChatHandler::I().OnSendMessageFailedWithError(*record, error);
    // An error without a text of its own gives its condition's name: an empty reason tells the game nothing.
    InternalChatHandler::I().OnSendMessageFailed(*record, RefusalText(error));
    Recycle(std::move(record));
}

void ChatImplement::Register(const std::string& id, CallbackName kind, std::string addressee,
                             std::function<void(const Xmpp::Element&)> action,
                             std::function<void(const std::string&)> fail)
{
    // Without a connection the request is never sent, so no answer can come for it: it fails at once, as every
    // report does, on the main thread after the call.
    if (!m_Client) {
        ThreadManager::RunInMainThread([fail = std::move(fail)] { fail(kNotConnected); });
        return;
    }
    const TimeSpan deadline = Clock::Steady() + TimeSpan::FromMilliseconds(Xmpp::XmppClient::kDefaultIqTimeoutMs);
    m_NextDeadline = std::min(m_NextDeadline, deadline);
    stanzaCallbacks[id] = {.Kind = kind,
                           .Addressee = std::move(addressee),
                           .Action = std::move(action),
                           .Fail = std::move(fail),
                           .Number = ++m_RequestCount,
                           .Deadline = deadline,
                           .HeldBefore = ChatMsgMgr::HeldTime()};
}

void ChatImplement::SendRequest(const std::string& id, Xmpp::Element stanza)
{
    if (!m_Client) {
        return;
    }
    if (stanza.Name == "iq") {
        m_Client->SendIq(std::move(stanza),
                         [end = EndsRequest(id)](std::optional<Xmpp::Element> answer, const std::string& error) {
                             if (!answer) {
                                 end(error);
                             }
                         });
        return;
    }
    // A stanza that never went out cannot be answered; one that did waits for its answer, or its time.
    m_Client->Send(std::move(stanza), [this, id](Xmpp::SendFate fate, const std::string& error) {
        if (fate == Xmpp::SendFate::NotSent) {
            EndRequest(id, error.empty() ? kNotConnected : error);
        }
    });
}

std::function<void(const std::string&)> ChatImplement::EndsRequest(const std::string& id)
{
    // The connection's wait may end after a new log-in made another connection, whose requests take other ids.
    return [this, id](const std::string& reason) { EndRequest(id, reason); };
}

void ChatImplement::EndRequest(const std::string& id, const std::string& reason)
{
    const auto found = stanzaCallbacks.find(id);
    if (found == stanzaCallbacks.end()) {
        return;
    }
    // Not at once: what arrived before the wait ended may still answer the request (the sticky notice's answer is a
    // message, which the connection's wait for the query's IQ does not see). It fails once that has been read.
    PendingRequest& request = found->second;
    if (!request.Reason) {
        request.Reason = reason;
    }
    request.DueAfter = request.DueAfter.value_or(ChatMsgMgr::ArrivedCount());
    m_HasDue = true;
}

void ChatImplement::EndRequests()
{
    std::vector<PendingRequest> ended;
    ended.reserve(stanzaCallbacks.size());
    for (auto& [id, request] : stanzaCallbacks) {
        ended.push_back(std::move(request));
    }
    stanzaCallbacks.clear();
    m_OpenQueries.clear();
    m_HasDue = false;
    m_NextDeadline = TimeSpan::FromTicks(INT64_MAX);
    std::ranges::sort(ended, {}, &PendingRequest::Number);
    for (const PendingRequest& request : ended) {
        request.Fail(kConnectionEnded);
    }
}

void ChatImplement::OrphanRequests()
{
    const uint64_t arrived = ChatMsgMgr::ArrivedCount();
    for (auto& [id, request] : stanzaCallbacks) {
        request.DueAfter = request.DueAfter.value_or(arrived);
        m_HasDue = true;
    }
}

std::function<void()> ChatImplement::OrphansRequestsWhenEnded()
{
    // Counted when the connection has ended, not when it was asked to: what it still read until then, and what it
    // held for want of room, goes into the queue before that.
    std::vector<std::string> ids;
    for (const auto& [id, request] : stanzaCallbacks) {
        if (!request.DueAfter) {
            ids.push_back(id);
        }
    }
    return [this, ids = std::move(ids)] {
        const uint64_t arrived = ChatMsgMgr::ArrivedCount();
        for (const std::string& id : ids) {
            if (const auto found = stanzaCallbacks.find(id); found != stanzaCallbacks.end()) {
                found->second.DueAfter = found->second.DueAfter.value_or(arrived);
                m_HasDue = true;
            }
        }
    };
}

void ChatImplement::ExpireRequests()
{
    const TimeSpan now = Clock::Steady();
    if (now < m_NextDeadline && !m_HasDue) {
        return;
    }
    // An answer that arrived before the request's time was up, or before its connection ended, still counts, even
    // behind more stanzas than a frame reads: a request fails only once every stanza that had arrived by then is read.
    const uint64_t arrived = ChatMsgMgr::ArrivedCount();
    const uint64_t read = ChatMsgMgr::ReadCount();
    // While the queue was full the connection read nothing: the answer may have waited in the socket.
    const TimeSpan held = ChatMsgMgr::HeldTime();
    std::vector<std::pair<PendingRequest, std::string>> ended;
    m_NextDeadline = TimeSpan::FromTicks(INT64_MAX);
    m_HasDue = false;
    for (auto it = stanzaCallbacks.begin(); it != stanzaCallbacks.end();) {
        PendingRequest& request = it->second;
        const TimeSpan deadline = request.Deadline + (held - request.HeldBefore);
        if (!request.DueAfter && deadline <= now) {
            request.DueAfter = arrived;
        }
        if (request.DueAfter && read >= *request.DueAfter) {
            std::string reason = request.Reason.value_or(deadline <= now ? kNoAnswer : kConnectionEnded);
            ended.emplace_back(std::move(request), std::move(reason));
            it = stanzaCallbacks.erase(it);
            continue;
        }
        if (request.DueAfter) {
            m_HasDue = true;
        } else {
            m_NextDeadline = std::min(m_NextDeadline, deadline);
        }
        ++it;
    }
    std::ranges::sort(ended, {}, [](const auto& entry) { return entry.first.Number; });
    for (const auto& [request, reason] : ended) {
        request.Fail(reason);
    }
}

bool ChatImplement::MayAnswer(const Xmpp::Element& stanza, const std::string& addressee) const
{
    // The server answers under its own address or the account's, or under the address that the request went to; a
    // room answers as itself or as the user's own place in it; a room's occupant only under its own full address.
    // A player's stanzas carry the player's full address, which the server stamps: none of these, so no player
    // answers for the server. Each in the server's spelling, which may not be the request's.
    const std::string& from = stanza.Attribute("from");
    if (from.empty() || Xmpp::SameBare(from, GetChatAccount()) ||
        (m_Client && Xmpp::SameAddress(from, m_Client->Settings().Domain)) || Xmpp::SameAddress(from, addressee)) {
        return true;
    }
    const std::string_view room = Xmpp::BareOf(addressee);
    if (!IsRoomAddress(room)) {
        return false;
    }
    const bool isOwnPlace = from.find('/') != std::string::npos && Xmpp::ResourceOf(from) == GetSelfNickNameInMucRoom();
    return Xmpp::SameAddress(from, room) || (isOwnPlace && Xmpp::SameBare(from, room));
}

void ChatImplement::InvokeStanzaCallbacks(const Xmpp::Element& stanza)
{
    const std::string& id = stanza.Attribute("id");
    const auto found = id.empty() ? stanzaCallbacks.end() : stanzaCallbacks.find(id);
    if (found == stanzaCallbacks.end()) {
        // Only the server pins a notice: a push of this id from a player would show the player's words as the notice.
        if (id == "topping_notice_changed" && stanza.Name == "message" && IsServer(stanza.Attribute("from"))) {
            ReportStickyAnnouncement(stanza.Attribute("from"));
        }
        return;
    }
    static const std::map<CallbackName, std::string_view> expected = {
        {CallbackName::OnEnterMucRoom, "presence"},
        {CallbackName::OnGetHistoryMessage, "iq"},
        {CallbackName::OnLeaveMucRoom, "presence"},
        {CallbackName::OnGetMucRoomMember, "iq"},
        {CallbackName::OnChangeMucRoomTitle, "message"},
        {CallbackName::OnGetReferenceMessage, "iq"},
        {CallbackName::OnGetStickyAnnouncementMessage, "message"},
        {CallbackName::OnGetStrangerSwitch, "iq"},
        {CallbackName::OnSetStrangerSwitch, "iq"},
    };
    // A refusal may come as another kind of stanza than the answer would: the client's own refusal of an IQ too
    // large to send, for one, is an IQ whatever the answer would have been. It ends the request as its failure.
    const bool isExpected = expected.at(found->second.Kind) == stanza.Name;
    if (!isExpected && stanza.Attribute("type") != "error") {
        return;
    }
    // An answer counts only from whom the request went to; anyone can write a stanza with a guessed id.
    if (!MayAnswer(stanza, found->second.Addressee)) {
        LogWarning("an answer came from " + base::LoggedText(stanza.Attribute("from")) +
                   ", not from the request's addressee");
        return;
    }
    const PendingRequest request = std::move(found->second);
    stanzaCallbacks.erase(found);
    if (isExpected) {
        request.Action(stanza);
    } else {
        request.Fail(RefusalText(stanza.Child("error")));
    }
}

} // namespace ZUB::Chat
