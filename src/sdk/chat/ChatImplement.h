#pragma once

#include "base/time/DateTime.h"
#include "base/time/TimeSpan.h"
#include "engine/tasks/Task.h"
#include "sdk/chat/ConnectionMgr.h"
#include "sdk/chat/IChatClientHandler.h"
#include "sdk/chat/SessionInfo.h"
#include "sdk/chat/SessionJournal.h"
#include "sdk/chat/xmpp/XmppClient.h"
#include "sdk/request/Results.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>

namespace ZUB::Chat {

/// Writes a line to the SDK's own log, while that is on.
void LogChat(std::string_view text);
/// The standard condition of a stanza's error, one of those that the standard names; none without one.
const Xmpp::Element* Condition(const Xmpp::Element* error);
/// The standard condition of a stanza's error as "ItemNotFound" for "item-not-found"; "UndefinedCondition" without one.
std::string ConditionName(const Xmpp::Element* error);
/// Why a stanza's error refused it: its own words in the standard text, or else the name of its condition.
std::string RefusalText(const Xmpp::Element* error);

/// The kinds of requests that wait for an answer stanza with their id.
enum class CallbackName : int32_t
{
    OnEnterMucRoom = 1,
    OnGetHistoryMessage = 2,
    OnLeaveMucRoom = 3,
    OnGetMucRoomMember = 4,
    OnChangeMucRoomTitle = 5,
    OnGetReferenceMessage = 6,
    OnGetStickyAnnouncementMessage = 7,
    OnGetStrangerSwitch = 8,
    OnSetStrangerSwitch = 9,
};

enum class MucRole
{
    None,
    Moderator,
    Participant,
    Visitor,
};

/// The chat engine: the one connection to the chat server, the session table, and every request and report of the
/// chat. Everything happens on the main thread: the connection's results are posted there, and received stanzas
/// wait in `ChatMsgMgr` until the host pumps them with `Update`.
class ChatImplement
{
public:
    static ChatImplement& I();

    // Connection and log-in.
    void Init(Ref<IChatClientHandler> handler, std::string savePath, int heartbeat, bool longterm, bool autoReconnect);
    void SetChatClientHandler(Ref<IChatClientHandler> handler);
    void Login(const std::string& userID, const std::string& password, const std::string& serverUrl, int serverPort,
               int logintimeout);
    void Connect(ReconnectType type, bool autoReconnect);
    void Disconnect();
    /// Ends the connection at once, without a word to the server; the client stays for the next connect.
    void DropConnection();
    /// How long each later connect of the logged-in user may take, in seconds: the log-in's limit until then.
    void SetConnectTimeout(int seconds);
    void Update();
    void OnApplicationPause(bool focus);
    /// Ends the connection and every watch that would bring it back.
    void QuitChat();
    /// Drops the connection, its thread and everything of the user, as the end of the process would.
    void Shutdown();
    /// The account's bare address; empty text without a connection.
    const std::string& GetChatAccount() const;
    std::string GetSelfNickNameInMucRoom() const;
    void DiscverInfomation(const std::optional<std::string>& entityID, const std::string& node, int timeout);
    void DiscoverItem(const std::optional<std::string>& entityID, const std::string& node, int timeout);
    /// Sends a ping to the server; false when there is no connection to send it on.
    bool SendPing(std::string& id);

    // Messages.
    std::string SendMessage(const std::string& to, MsgType messageType, const Ptr<PayloadValueBase>& payloadValue,
                            const std::string& meta, const std::optional<ChatMessage>& referMsg,
                            const std::string& msgSubType);
    ChatMessage CreateChatMessage(const std::string& messageID, const std::string& from, const std::string& to,
                                  Ptr<Payload> payload, MsgType messageType, int64_t timeStamp,
                                  const std::string& historyId, std::optional<std::string> tid,
                                  Ptr<Payload> referPayload, const std::string& messageSubType) const;
    static std::string GetCharacterId(const std::optional<ChatMessage>& referMsg);
    static std::string GetBareID(const std::string& address);
    /// Whom a conversation of that kind is held with: an occupant of a room who speaks privately by the room's
    /// address with the occupant's nickname, since the room passes on for each of its occupants; anyone else, and
    /// a room's group, by the bare address.
    static std::string GetPartnerID(const std::string& address, MsgType messageType);
    /// Whether the address is one of a room's occupants: the room's with a nickname.
    static bool IsRoomOccupant(std::string_view address);
    static MsgType ConvertMessageType(const std::string& stanzaType);
    /// The stanza type that a kind of message is sent as: "chat" between two players, "groupchat" otherwise.
    static std::string ToInternalMessageType(MsgType messageType);
    static MsgBodyType ToInternalMsgBodyType(int value);
    static int64_t GetMessagePublishTime(const Xmpp::Element& message);
    void OnReceiveStanza(const Xmpp::Element& stanza);

    // Rooms.
    void EnterMucRoom(const std::string& roomID, const std::optional<std::string>& password, bool autoReEnter);
    void LeaveMucRoom(const std::string& roomID);
    void GetMucRoomMember(const std::string& roomID);
    void ChangeMucRoomTitle(const std::string& roomID, const std::string& title);
    void ChangeRoleOfMucRoomMember(const std::string& roomID, const std::string& memberNickName, MucRole role);
    void OnUpdateRoomTitle(const std::string& roomId, const std::string& title);
    void EnterRoom(const std::string& roomId, const std::optional<std::string>& password);
    void LeaveRoom(const std::string& roomId);

    // Queries.
    void GetHistoryMessage(const std::string& with, const DateTime& timeStamp, bool afterTimeStamp, int count);
    void GetHistoryMessage(const std::string& with, const std::string& messageID, bool afterThisMessage, int count);
    void GetReferenceMessage(const std::string& ownId, const std::string& with, const std::string& dbid, int offset,
                             int count);
    void GetStickyAnnouncementMessage(const std::string& with);
    void GetStrangerSwitch();
    void SetStrangerSwitch(bool isOn);
    std::string NextQueryID();

    // Sessions.
    void SetSessionCacheEnable(bool enable) { sessionCacheEnable = enable; }
    void InitSessionList(const std::string& userName);
    void InitSessionFilePath(const std::string& userName);
    const SessionTable& GetSessionList() const { return sessionList; }
    SessionTable GetSessionList(MsgType msgType) const;
    MsgType ConvertSessionType(const std::string& sessionId) const;
    void UpdateSessionList(const ChatMessage& message);
    void UpdateSessionList(const std::string& channelID);
    void ClearLatestMessageInSession(const std::vector<std::string>& sessionIDs);
    void UpdateMetaInSessionInfo(const OrderedMap<std::string, std::string>& sessionsToUpdate);
    void DeleteSession(const std::vector<std::string>& channelIDs);
    const std::string& SessionFilePath() const { return sessionFilePath; }
    /// Waits until the session file holds every change so far.
    void FlushSessionFile();
    static std::string ConvertStringToValidFileName(const std::string& text);

    // Privacy list and private chat.
    void GetBlackListAsync();
    void ActiveBlackListAsync();
    void GetBlackListItemAsync();
    /// Replaces the server's whole "mutelist" with the given characters of the game.
    void AddBlacklist(const std::string& clientID, const std::vector<std::string>& characterIDList);
    void SetBlackListAsync(Xmpp::Element list);
    Task<Reply<std::vector<std::string>>> GetBlackedUsersAsync();
    Task<Reply<std::vector<std::string>>> AddBlackUsersAsync(std::vector<std::string> users);
    Task<Reply<std::vector<std::string>>> DeleteBlackUsersAsync(std::vector<std::string> users);
    Task<Reply<std::string>> CleanBlackUsersAsync();
    Task<Reply<std::vector<std::string>>> GetFriendsAsync();
    Task<Reply<std::vector<std::string>>> AddFriendsAsync(std::vector<std::string> users);
    Task<Reply<std::vector<std::string>>> DeleteFriendsAsync(std::vector<std::string> users);
    Task<Reply<std::string>> CleanFriendsAsync();
    Task<Reply<std::vector<Ptr<ChatSession>>>> GetSessionsListAsync();
    Task<Reply<std::vector<std::string>>> DeleteSessionAsync(std::vector<std::string> jids);
    void UploadLocalPrivateSessions();
    void UploadSessionsAsync(const std::vector<std::string>& users);
    bool IsSessionListUploaded() const { return mSessionListUploaded; }
    bool IsBlackListActive() const { return _isActiveBlackList; }

private:
    struct PendingRequest
    {
        CallbackName Kind;
        /// Who may answer: the request's addressee; the account itself and the server always may.
        std::string Addressee;
        std::function<void(const Xmpp::Element&)> Action;
        /// Tells the game that the request failed without an answer, and why.
        std::function<void(const std::string&)> Fail;
        /// Its place among the requests, which fail in the order they were made.
        uint64_t Number = 0;
        /// When it stops waiting, on the frame loop's clock, and the queue's time of waits for room by then
        /// (`ChatMsgMgr::HeldTime`): the time that the connection read nothing since is added to it.
        TimeSpan Deadline;
        TimeSpan HeldBefore;
        /// Once its time is up or its connection ended, how many stanzas had arrived by then: it fails when all of
        /// them have been read, so that an answer that came in time always counts, however many came before it.
        std::optional<uint64_t> DueAfter;
        /// Why it fails then, when the connection's wait for it said so.
        std::optional<std::string> Reason;
    };

    void OnLoginSuccess(bool autoReconnect, ReconnectType type);
    void OnStreamLost(const std::string& reason, const std::string& streamError);
    /// The stanzas that a server which gave the session up had not counted: its messages go again on the fresh
    /// session where the server surely had none of them, else each is told as maybe sent; its requests fail with the
    /// connection.
    void OnUncounted(std::vector<Xmpp::Element> stanzas, bool isExact);
    /// Once a fresh session follows one that the server gave up: the rooms are entered again, and what that session
    /// had not got is sent.
    void RestoreSession();
    void OnLoginFail(bool autoReconnect, ReconnectType type);
    void AfterConnect(ReconnectType type, bool autoReconnect);
    void LogTraffic(std::string_view event, std::string_view text) const;
    void ForgetUser();
    void clearEnv();
    Xmpp::XmppClient::TrafficTap InitLogger();
    bool InitXmppClient(Xmpp::XmppClient::TrafficTap logger, const std::string& userID, const std::string& password,
                        const std::string& serverUrl, int serverPort, int conntimeout);
    void RegisterObservers();

    void OnReceivePresence(const Xmpp::Element& presence);
    void CheckIfNeedResendPresence(const Xmpp::Element& presence);
    /// Whether a room's presence is about the user's own place in it.
    bool IsOwnOccupant(const Xmpp::Element& presence) const;
    void OnReceiveIq(const Xmpp::Element& iq);
    void AnswerRequest(const Xmpp::Element& iq);
    /// False when the message is dropped whole, so that it answers no request either.
    bool OnReceiveMessage(const Xmpp::Element& message);
    bool CheckAndHandleCommandMessage(const Xmpp::Element& message);
    bool OnReceiveNewMessage(const Xmpp::Element& message, ChatMessage& record);
    bool OnReceiveArchived(const Xmpp::Element& message, const Xmpp::Element& result, ChatMessage& record,
                           bool isReply);
    bool ReadStickyAnnouncement(const Xmpp::Element& message, const Xmpp::Element& result);
    void ReportStickyAnnouncement(const std::string& with);
    /// Reports a message of type error as the failure of the message that it refuses: one that this client sent and
    /// that no refusal settled yet, and only when it comes from where that message went or from the server.
    void OnRefusal(const Xmpp::Element& message);
    /// Who refuses a message sent: the server (the room, for a room's), with all that it says; the player to whom
    /// it went, whose refusal is only the message's failure; or nobody who may.
    enum class Refuser
    {
        Nobody,
        Server,
        Addressee,
    };
    /// Who an error from that address is, for the message sent.
    Refuser WhoRefuses(const std::string& from, const ChatMessage& sent) const;
    void InvokeStanzaCallbacks(const Xmpp::Element& stanza);
    /// Sends a message's stanza, written as XML, and reports the record's send.
    void SendMessageAsync(std::string_view xml, std::unique_ptr<ChatMessage> record);
    /// Tells the game how the send with that number went, with its record.
    void OnSendReported(uint64_t number, Xmpp::SendFate fate);
    /// Keeps a record that is done with for the next send to write over.
    void Recycle(std::unique_ptr<ChatMessage> record);
    /// Waits for the answer to the request with that id: `action` gets the answer, `fail` the reason why none came.
    /// Every request ends once, in one of the two.
    void Register(const std::string& id, CallbackName kind, std::string addressee,
                  std::function<void(const Xmpp::Element&)> action, std::function<void(const std::string&)> fail);
    /// Sends a request's stanza; one that cannot go out ends the request at once.
    void SendRequest(const std::string& id, Xmpp::Element stanza);
    /// What ends a request when the connection's wait for its IQ ends without an answer.
    std::function<void(const std::string&)> EndsRequest(const std::string& id);
    /// Fails the request with that id for that reason, if it still waits, once what arrived until now is read.
    void EndRequest(const std::string& id, const std::string& reason);
    /// Fails every request that waits, as one whose connection ended, in the order they were made.
    void EndRequests();
    /// Marks every request that waits as one whose connection ended.
    void OrphanRequests();
    /// What marks the requests that wait now as those of a connection that ends, to be called once that connection
    /// has handed on all that it read: an answer among it still counts, and each fails once that has been read.
    std::function<void()> OrphansRequestsWhenEnded();
    /// Fails the requests whose time ran out or whose connection ended, once what arrived until then has been read.
    void ExpireRequests();
    /// Whether the address is the server's own, or a room's or the service's voice in a room: what only the server
    /// may say counts only from there.
    bool IsServer(const std::string& address) const;
    bool MayAnswer(const Xmpp::Element& stanza, const std::string& addressee) const;
    /// Reports a query of the archive or of a reply list: with its answer, or without one for that reason.
    void FinishQuery(const Xmpp::Element* answer, const std::string& with, const std::string& queryId, bool isReply,
                     const std::string& failure);
    std::pair<std::string, std::string> OpenHistoryQuery(const std::string& with);
    void Send(Xmpp::Element stanza);
    void SendIq(Xmpp::Element iq, Xmpp::XmppClient::IqDone done);
    Task<std::optional<Xmpp::Element>> AskIq(Xmpp::Element iq);
    Xmpp::Element PrivateRequest(const char* type, const char* id, const char* child, const char* ns) const;
    /// One request on the server's private lists (friends, blocked players): the iq's type and id, its child and
    /// namespace.
    struct PrivateListRequest
    {
        const char* Type;
        const char* Id;
        const char* Child;
        const char* Namespace;
        bool RefusesEmpty = false;
        bool ToOwnAccount = false;
    };
    Task<Reply<std::vector<std::string>>> ReadPrivateListAsync(PrivateListRequest request);
    Task<Reply<std::vector<std::string>>> ChangePrivateListAsync(PrivateListRequest request,
                                                                 std::vector<std::string> users);
    Task<Reply<std::string>> ClearPrivateListAsync(PrivateListRequest request);
    void AppendLine(const std::string& id, bool isDeletion);
    void WriteChangedSessions();
    void OnSessionFileRead(const std::string& path, std::optional<std::string> text, const std::string& error);
    /// Reports the answer to a request of the privacy list, or the failure of one that got none, with the reason.
    void OnPrivacyAnswer(const std::string& id, const std::optional<Xmpp::Element>& answer, const std::string& error);

    std::unique_ptr<Xmpp::XmppClient> m_Client;
    /// The most bytes that a stanza may have, past which the server drops the stream; 0 for no limit.
    size_t m_StanzaLimit = 0;
    /// The text of the message stanza being sent, whose room the next one reuses.
    std::string m_MessageText;
    /// The parts of a message's stanza that stay the same from message to message, and what they were made of.
    struct StanzaParts
    {
        MsgType Type = MsgType::Invalid;
        std::string Bundle;
        /// The start of the tag, with the type and the bundle.
        std::string Head;
        std::string Account;
        /// The sender and the empty storage id.
        std::string From;
    };
    StanzaParts m_StanzaParts;
    /// A message sent, with the bytes of its stanza.
    struct SentRecord
    {
        uint64_t Number = 0;
        size_t Bytes = 0;
        std::unique_ptr<ChatMessage> Record;
    };
    /// The records of the messages sent whose reports have not come yet, in the order sent, each with its number.
    std::deque<SentRecord> m_Sending;
    uint64_t m_SendCount = 0;
    /// The last messages written whole, which the server or their addressee may still refuse, the oldest first: at
    /// most `kUnsettledCount`, and of at most `kUnsettledBytes` of stanzas but for the last one.
    std::deque<SentRecord> m_Unsettled;
    size_t m_UnsettledBytes = 0;
    static constexpr size_t kUnsettledCount = 1000;
    static constexpr size_t kUnsettledBytes = size_t{4} << 20;
    /// Records whose reports came, for the next sends to write over.
    std::vector<std::unique_ptr<ChatMessage>> m_SpareRecords;
    std::string m_UserId;
    int queryIDCounter = -1;
    std::string queryIDPrefix = "queryID";
    std::map<std::string, std::vector<ChatMessage>> allHistoryMessage;
    std::map<std::string, std::vector<ChatMessage>> allReferenceMessage;
    /// The query ids that are still waiting for their records, and who may send them.
    std::map<std::string, std::string> m_OpenQueries;
    std::vector<Ptr<StickyAnnounceMsg>> allStickyAnnouncementMessage;
    std::map<std::string, PendingRequest> stanzaCallbacks;
    uint64_t m_RequestCount = 0;
    /// No request waits past this time, nor is any due while it is not set: what `Update` checks each frame.
    TimeSpan m_NextDeadline = TimeSpan::FromTicks(INT64_MAX);
    bool m_HasDue = false;
    /// When the last unavailable presence of the user's own account was answered; none since the connect.
    std::optional<TimeSpan> m_AvailableAnswered;
    /// The kinds of request that the chat refused, each logged the first time.
    std::set<std::string> m_RefusedRequests;
    SessionTable sessionList;
    std::string savePath;
    std::string sessionFileName = "sessionList";
    /// Replaced by "_" in the user name that the session file is named after.
    static constexpr std::array<char, 3> invalidFileNameChars = {'|', '@', '/'};
    std::string sessionFilePath;
    /// Ids deleted before the session file was read, so that the file does not bring them back.
    std::set<std::string, Xmpp::AddressLess> m_DeletedBeforeLoad;
    bool m_IsSessionFileRead = true;
    /// The sessions changed since the file last heard of them, and whether each was deleted meanwhile.
    OrderedMap<std::string, bool, Xmpp::AddressHash, Xmpp::AddressEqual> m_ChangedSessions;
    bool m_IsWriteQueued = false;
    /// The room of the list of sessions that the last message changed.
    std::vector<std::string> m_UpdatedSessions;
    std::map<std::string, std::string, Xmpp::AddressLess> roomTitles;
    std::map<std::string, std::optional<std::string>, Xmpp::AddressLess> roomPasswords;
    /// The rooms that the user entered since the log-in and has not left: a fresh session, which the server began
    /// where it kept the one before no more, is in none of them, and enters them again.
    std::set<std::string, Xmpp::AddressLess> m_EnteredRooms;
    /// The messages of the session before that its server had surely not had when it gave the session up, as they
    /// were sent: the fresh session sends them again once it has entered the rooms again.
    std::vector<std::string> m_Carried;
    bool sessionCacheEnable = true;
    bool mSessionListUploaded = false;
    bool _isActiveBlackList = false;
    std::vector<std::string> _currentCharacterList;
    SessionJournal m_Journal;
    bool m_IsWatchingShutdown = false;
};

} // namespace ZUB::Chat
