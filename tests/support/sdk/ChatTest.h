#pragma once

#include "sandbox/chat/ChatService.h"
#include "sdk/chat/ChatClient.h"
#include "support/sdk/SdkTest.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace test {

/// Keeps every report of the chat client.
class ChatEvents : public base::Object, public ZUB::Chat::IChatClientHandler
{
public:
    struct Room
    {
        std::string Id;
        bool Success = false;
        std::string Error;
    };

    std::vector<std::pair<bool, std::string>> Logins;
    std::vector<std::pair<bool, std::string>> ReLogins;
    int Disconnects = 0;
    std::vector<ZUB::Chat::ChatMessage> Received;
    std::vector<ZUB::Chat::ChatMessage> Sent;
    std::vector<std::pair<ZUB::Chat::ChatMessage, std::string>> SendFailures;
    std::vector<Room> Entered;
    std::vector<Room> ReEntered;
    std::vector<Room> Left;
    std::vector<std::vector<ZUB::Chat::MucRoomMemberInfo>> Members;
    /// Each member list's report: its room, whether it succeeded, and why not.
    std::vector<Room> MemberLists;
    /// The mutes reported: the message's id and the reason told.
    std::vector<std::pair<std::string, std::string>> Mutes;
    /// The refusals reported with their error: the message's id and the error as XML, empty without one.
    std::vector<std::pair<std::string, std::string>> RefusalErrors;
    struct History
    {
        std::string With;
        std::vector<ZUB::Chat::ChatMessage> Messages;
        bool Success = false;
        std::string Error;
    };
    std::vector<History> Histories;
    std::vector<History> References;
    struct Notice
    {
        std::string With;
        std::vector<base::Ptr<ZUB::Chat::StickyAnnounceMsg>> Notices;
        bool Success = false;
        std::string Error;
    };
    std::vector<Notice> Notices;
    int SessionUpdates = 0;
    int SessionListUpdates = 0;
    std::vector<std::pair<bool, std::string>> SessionListInits;
    std::vector<std::tuple<bool, bool, std::string>> ActiveBlackLists;
    std::vector<std::pair<bool, std::vector<std::string>>> BlackLists;
    std::vector<std::pair<bool, std::vector<std::string>>> BlackListSets;
    /// The texts of the reports of `BlackLists` and `BlackListSets`, in the same order.
    std::vector<std::string> BlackListTexts;
    std::vector<std::string> BlackListSetTexts;
    std::vector<std::tuple<bool, bool, std::string>> SwitchGets;
    std::vector<std::tuple<bool, bool, std::string>> SwitchSets;

    void OnLogin(bool success, const std::string& message) override { Logins.emplace_back(success, message); }
    void OnReLogin(bool success, const std::string& message) override { ReLogins.emplace_back(success, message); }
    void OnDisconnect() override { ++Disconnects; }
    void OnSendMessageFailed(const ZUB::Chat::ChatMessage& message, const std::string& errorMsg) override
    {
        SendFailures.emplace_back(message, errorMsg);
    }
    void OnSendMessageComplete(const ZUB::Chat::ChatMessage& message) override { Sent.push_back(message); }
    void OnReceiveMessage(const ZUB::Chat::ChatMessage& message) override { Received.push_back(message); }
    void OnEnterMucRoom(const std::string& roomID, bool success, const std::string& errorMsg) override
    {
        Entered.push_back({roomID, success, errorMsg});
    }
    void OnReEnterMucRoom(const std::string& roomID, bool success, const std::string& errorMsg) override
    {
        ReEntered.push_back({roomID, success, errorMsg});
    }
    void OnLeaveMucRoom(const std::string& roomID, bool success, const std::string& errorMsg) override
    {
        Left.push_back({roomID, success, errorMsg});
    }
    void OnGetMucRoomMember(const std::string& roomID, const std::vector<ZUB::Chat::MucRoomMemberInfo>& memberInfo,
                            bool success, const std::string& errorMsg) override
    {
        Members.push_back(memberInfo);
        MemberLists.push_back({roomID, success, errorMsg});
    }
    void OnHistoryMessage(const std::string& with, const std::vector<ZUB::Chat::ChatMessage>& messageList, bool success,
                          const std::string& errorMsg) override
    {
        Histories.push_back({with, messageList, success, errorMsg});
    }
    void OnReferenceMessage(const std::string& with, const std::vector<ZUB::Chat::ChatMessage>& messageList,
                            bool success, const std::string& errorMsg) override
    {
        References.push_back({with, messageList, success, errorMsg});
    }
    void OnStickyAnnouncementMessage(const std::string& with,
                                     const std::vector<base::Ptr<ZUB::Chat::StickyAnnounceMsg>>& messageList,
                                     bool success, const std::string& errorMsg) override
    {
        Notices.push_back({with, messageList, success, errorMsg});
    }
    void OnSessionUpdate(const std::vector<std::string>&) override { ++SessionUpdates; }
    void OnSessionListUpdate() override { ++SessionListUpdates; }
    void OnSessionListInit(bool success, const std::string& message) override
    {
        SessionListInits.emplace_back(success, message);
    }
    void OnSendMessageFailedWithError(const ZUB::Chat::ChatMessage& message, ZUB::Chat::StanzaError error) override
    {
        RefusalErrors.emplace_back(message.id, error ? error->ToXml() : "");
    }
    void OnSendMessageFailedWithMute(const ZUB::Chat::ChatMessage& message, const std::string& errorMessage,
                                     ZUB::Chat::StanzaError) override
    {
        Mutes.emplace_back(message.id, errorMessage);
    }
    void OnActiveBlackList(bool hasBlackList, bool activedBlackList, const std::string& message) override
    {
        ActiveBlackLists.emplace_back(hasBlackList, activedBlackList, message);
    }
    void OnGetBlackListCallBack(bool hasBlackList, const std::vector<std::string>& characterList,
                                const std::string& message) override
    {
        BlackLists.emplace_back(hasBlackList, characterList);
        BlackListTexts.push_back(message);
    }
    void OnSetBlackListCallBack(bool success, const std::vector<std::string>& characterList,
                                const std::string& message) override
    {
        BlackListSets.emplace_back(success, characterList);
        BlackListSetTexts.push_back(message);
    }
    void OnGetStrangerSwitchCallBack(bool success, bool isOn, const std::string& message) override
    {
        SwitchGets.emplace_back(success, isOn, message);
    }
    void OnSetStrangerSwitchCallBack(bool success, bool isOn, const std::string& message) override
    {
        SwitchSets.emplace_back(success, isOn, message);
    }
};

/// The limit of a chat client's connect, in seconds, that the tests give their clients unless a test is about that
/// limit: it runs on the machine's clock, which a busy machine makes short, so only a hang may reach it.
inline constexpr int kChatConnectLimit = static_cast<int>(kHangLimit.count());

/// Empty where the sandbox can run its chat server. Elsewhere it says what to install, and under CI (with `CI` set,
/// where the server must be) it fails the test too, so that no chat test is skipped there without a word.
std::string MissingChatServer();

/// Another player on the chat server, who speaks raw stanzas: the chat client is one per process.
class ChatPeer
{
public:
    /// Without `keepsStanzas` it only counts them.
    ChatPeer(sandbox::Sandbox& box, int32_t character, bool keepsStanzas = true);
    /// Logs in with that user name and password, whatever they are.
    ChatPeer(sandbox::Sandbox& box, const std::string& userName, const std::string& password, bool keepsStanzas = true);
    ~ChatPeer();

    std::string Jid() const { return m_Client->BareJid(); }
    ZUB::Xmpp::XmppClient& Client() { return *m_Client; }
    /// Connects and says that it is available; false when that failed.
    bool IsConnected() const { return m_IsConnected; }
    /// Whether the last connect has ended, and how.
    bool IsDone() const { return m_IsDone; }
    ZUB::Xmpp::ConnectFault Fault() const { return m_Fault; }
    /// What the last connect that failed said of its failure.
    const std::string& FaultText() const { return m_FaultText; }
    void Connect();
    void Send(ZUB::Xmpp::Element stanza) { m_Client->Send(std::move(stanza)); }
    /// A message whose body is the payload's text.
    void SendText(const std::string& to, const std::string& type, const std::string& text);
    std::vector<ZUB::Xmpp::Element> Received() const;
    size_t ReceivedCount() const;
    /// Waits, without pumping anything, until that many stanzas have come; false after `kHangLimit`.
    bool WaitForCount(size_t count) const;
    /// The bodies of the messages received.
    std::vector<std::string> Bodies() const;

private:
    std::unique_ptr<ZUB::Xmpp::XmppClient> m_Client;
    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_Changed;
    std::vector<ZUB::Xmpp::Element> m_Received;
    size_t m_Count = 0;
    /// What a wait waits for, so that the stanzas before it wake nobody.
    mutable size_t m_Target = 0;
    bool m_IsConnected = false;
    bool m_IsDone = false;
    ZUB::Xmpp::ConnectFault m_Fault = ZUB::Xmpp::ConnectFault::None;
    std::string m_FaultText;
};

/// The chat against the sandbox's real chat server, which the test starts.
class ChatTest : public SdkTest
{
public:
    static constexpr const char* kGame = "q7";

    static std::string JidOf(int32_t character);
    static std::string RoomJid(const std::string& name);
    /// Has the service make the game's room, with those characters as its members; gives its address.
    std::string MakeRoom(const std::string& name, const std::vector<int32_t>& members);

    sandbox::ChatService& Server() { return Box.Get<sandbox::ChatService>(); }
    /// Has the peer enter the room under its user name, and waits until the room has let it in.
    void JoinRoom(ChatPeer& peer, const std::string& room);
    /// Stops the server's process where it stands, without closing a connection, or lets it go on: a stalled server.
    void PauseServer(bool isPaused);
    /// A chat client for the character, logged in to the server at that host; throws when the log-in fails. Each
    /// connect may take `kChatConnectLimit`.
    ZUB::Chat::ChatClient& LogIn(int32_t character, bool autoReconnect = true, const std::string& host = "127.0.0.1");
    /// Steps frames and pumps the chat client until the condition holds.
    void PumpChat(const std::function<bool()>& condition);
    /// Lets game time pass in frames, pumping the chat client.
    void RunChat(double seconds);
    /// Runs frames as the clock runs, with the game in the background, until the condition holds: the game's time
    /// keeps pace with the connection's.
    void RunInTheBackground(const std::function<bool()>& condition);

    base::Ptr<ChatEvents> Events = base::New<ChatEvents>();
    std::unique_ptr<ZUB::Chat::ChatClient> Client;
    std::string SaveFolder;

protected:
    void SetUp() override;
    void TearDown() override;
};

/// A chat test in which the game's client talks with peers: the texts of its messages, and the peers, each connected
/// and kept until the test ends.
class ChatTalkTest : public ChatTest
{
public:
    /// The text of a message's payload, or empty.
    static std::string TextOf(const ZUB::Chat::ChatMessage& message);
    static bool HasText(const std::vector<ZUB::Chat::ChatMessage>& messages, const std::string& text);
    /// A chat message from that address, with that id, whose body is the payload of the text, as a server writes it.
    static std::string TextStanza(const std::string& from, const std::string& id, const std::string& text);

    /// Has the game's client send the text; gives the message's id.
    std::string SendText(const std::string& to, ZUB::Chat::MsgType type, const std::string& text);
    /// A peer for the character, connected.
    ChatPeer& Peer(int32_t character);
    /// Pumps until the game has received a message of that text.
    void PumpUntilReceived(const std::string& text);

    std::vector<std::unique_ptr<ChatPeer>> Peers;
};

} // namespace test
