#include "sdk/chat/ChatImplement.h"

#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "base/text/Format.h"
#include "base/text/LoggedText.h"
#include "base/text/Regex.h"
#include "base/text/Strings.h"
#include "core/settings/ClientSettings.h"
#include "sdk/chat/ChatMsgMgr.h"
#include "sdk/chat/InternalChatHandler.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"

#include <utility>

// The engine's state, its log-in and connect, and the traffic log.

namespace ZUB::Chat {
namespace {

constexpr const char* kLoginFailed = "连接至聊天服失败!!!";
constexpr const char* kReLoginFailed = "重新连接至聊天服失败!!!";

/// Replaces the content of the elements that carry credentials.
std::string MaskSecrets(std::string_view text)
{
    static const Regex secrets(R"((<(auth|password|response)\b[^>]*>)[^<]*(</\2>))");
    return secrets.Replace(text, "$1******$3");
}

} // namespace

void LogChat(std::string_view text)
{
    if (const LogUtil* log = LogUtil::I()) {
        log->Log(text);
    }
}

ChatImplement& ChatImplement::I()
{
    return Immortal<ChatImplement>();
}

void ChatImplement::Init(Ref<IChatClientHandler> handler, std::string path, int heartbeat, bool longterm,
                         bool autoReconnect)
{
    SetChatClientHandler(std::move(handler));
    clearEnv();
    ConnectionMgr::Instance().Init(autoReconnect, heartbeat, longterm);
    savePath = std::move(path);
    V3SDKManager::Instance().RegisterEvent(
        V3EventType::OnApplicationQuit, [](const EventArgs&) { I().Disconnect(); }, this);
    if (!std::exchange(m_IsWatchingShutdown, true)) {
        V3SDKManager::Instance().ShuttingDown.Add([] { I().Shutdown(); });
    }
}

void ChatImplement::Shutdown()
{
    m_Client.reset();
    WriteChangedSessions();
    m_Journal.Stop();
    ConnectionMgr::Instance().StopAll();
    ChatMsgMgr::OnApplicationPause(false);
    ChatMsgMgr::Clear();
    clearEnv();
    sessionList = {};
    sessionFilePath.clear();
    m_UserId.clear();
    ForgetUser();
    InternalChatHandler::I().isLogin = false;
    InternalChatHandler::I().SetExternal(nullptr);
}

void ChatImplement::SetChatClientHandler(Ref<IChatClientHandler> handler)
{
    InternalChatHandler::I().SetExternal(std::move(handler));
}

void ChatImplement::Login(const std::string& userID, const std::string& password, const std::string& serverUrl,
                          int serverPort, int logintimeout)
{
    LogChat("login start");
    if (CommonUtil::IsApiInvokedTooQuick("CHAT_Login", 200)) {
        return;
    }
    // Dropping the client ends its connection without a word to the server, and the requests that waited on it fail.
    m_Client.reset();
    EndRequests();
    clearEnv();
    if (!InitXmppClient(InitLogger(), userID, password, serverUrl, serverPort, logintimeout)) {
        return;
    }
    RegisterObservers();
    LogChat("login start, do Connect");
    // A new log-in begins afresh: a retry that waited for the log-in before is dropped, and its misses forgotten.
    ConnectionMgr::Instance().StopReconnect();
    ConnectionMgr::Instance().Backoff.Reset();
    ConnectionMgr::Instance().ReconnectCount = 0;
    // Under way until it ends: the game's own reconnect meanwhile is this connect.
    ConnectionMgr::Instance().isReconnecting = true;
    Connect(ReconnectType::Login, false);
}

void ChatImplement::clearEnv()
{
    allHistoryMessage.clear();
    allReferenceMessage.clear();
    allStickyAnnouncementMessage.clear();
    stanzaCallbacks.clear();
    m_HasDue = false;
    m_NextDeadline = TimeSpan::FromTicks(INT64_MAX);
    m_OpenQueries.clear();
    m_EnteredRooms.clear();
    m_Carried.clear();
    // Nor is a refusal of a message sent on it told any more.
    m_Unsettled.clear();
    m_UnsettledBytes = 0;
}

Xmpp::XmppClient::TrafficTap ChatImplement::InitLogger()
{
    return [this](std::string_view event, std::string_view text) { LogTraffic(event, text); };
}

bool ChatImplement::InitXmppClient(Xmpp::XmppClient::TrafficTap logger, const std::string& userID,
                                   const std::string& password, const std::string& serverUrl, int serverPort,
                                   int conntimeout)
{
    const std::vector<std::string> parts = Split(userID, '@');
    if (parts.size() != 2) {
        LogError("userID格式错误! userID必须为'username@domain'格式");
        return false;
    }
    // Dropping the client ends its connection without a word to the server.
    m_Client.reset();
    if (userID != m_UserId) {
        ForgetUser();
        m_UserId = userID;
    }
    m_StanzaLimit = static_cast<size_t>(std::max(QEL::ClientSettings::Current().ChatStanzaLimit, 0));
    Xmpp::ConnectSettings settings{.UserName = parts[0],
                                   .Domain = parts[1],
                                   .Password = password,
                                   .Host = serverUrl,
                                   .Port = serverPort,
                                   .ConnectTimeoutSeconds = conntimeout,
                                   .AuthorityFile = QEL::ClientSettings::Current().ChatAuthorityFile,
                                   .StanzaLimit = m_StanzaLimit};
    m_Client = std::make_unique<Xmpp::XmppClient>(std::move(settings), [](std::function<void()> action) {
        ThreadManager::RunInMainThread([action = std::move(action)] { action(); });
    });
    m_Client->SetTrafficTap(std::move(logger));
    m_Client->SetUncountedHandler([this, client = m_Client.get()](std::vector<Xmpp::Element> stanzas, bool isExact) {
        if (client == m_Client.get()) {
            OnUncounted(std::move(stanzas), isExact);
        }
    });
    m_Client->SetLostHandler(
        [this, client = m_Client.get()](const std::string& reason, const std::string& streamError) {
            if (client == m_Client.get()) {
                OnStreamLost(reason, streamError);
            }
        });
    InitSessionList(parts[0]);
    return true;
}

void ChatImplement::RegisterObservers()
{
    // Only presences, messages and IQs are queued for the dispatch; the stream's other elements are the client's.
    // Where the queue is full the connection stops reading until the game has taken enough: nothing is dropped,
    // and the connection goes on.
    const QEL::ClientSettings& settings = QEL::ClientSettings::Current();
    const size_t limit = static_cast<size_t>(std::max(settings.ChatQueueLimit, 1));
    const size_t bytes = static_cast<size_t>(std::max(settings.ChatQueueBytes, 1));
    ChatMsgMgr::SetLimit(limit, bytes);
    ChatMsgMgr::SetRoomHandler([this] {
        if (m_Client) {
            m_Client->Resume();
        }
    });
    m_Client->SetStanzaSink([](Xmpp::Element&& stanza, bool mustTake) {
        if (stanza.Name == "presence" || stanza.Name == "message" || stanza.Name == "iq") {
            return ChatMsgMgr::AddMsg(stanza, mustTake);
        }
        return true;
    });
}

void ChatImplement::OnStreamLost(const std::string& reason, const std::string& streamError)
{
    // A log-in of the same account elsewhere replaced this session. Connecting again would replace that one in turn,
    // and the two would take the account from each other for ever: the chat stops, as after `QuitChat`.
    if (streamError == "conflict") {
        LogWarning("the chat server's stream ended: " + base::LoggedText(reason) +
                   "; another log-in of the account replaced this one, and the chat does not connect again by itself");
        const bool wasOnline = ConnectionMgr::Instance().IsOnline;
        OrphanRequests();
        ConnectionMgr::Instance().StopAll();
        if (wasOnline) {
            InternalChatHandler::I().OnDisconnect();
        }
        return;
    }
    // The end of the stream is the end of the connection: it is told now, and the reconnect starts from here, as
    // after a heartbeat that found the line dead. A connection that was not up any more has nothing to tell.
    LogWarning("the chat server's stream ended: " + base::LoggedText(reason));
    OrphanRequests();
    const ConnectionMgr& manager = ConnectionMgr::Instance();
    if (manager.IsOnline && !manager.isReconnecting) {
        ConnectionMgr::Instance().OnDisconnect();
    }
}

void ChatImplement::ForgetUser()
{
    // What belongs to the character that was logged in must not reach the next one.
    ChatMsgMgr::Clear();
    _isActiveBlackList = false;
    mSessionListUploaded = false;
    _currentCharacterList.clear();
}

void ChatImplement::Connect(ReconnectType type, bool autoReconnect)
{
    LogChat(std::string("Connect start! sessionListUpload=") + (mSessionListUploaded ? "True" : "False"));
    if (!m_Client) {
        LogError(std::string("fail to connect to chat server! error msg : ") + "there is no log-in yet");
        ThreadManager::RunInMainThread([this, type, autoReconnect] { OnLoginFail(autoReconnect, type); });
        return;
    }
    // A connection that is still up ends here, and no answer comes on it any more, once what it read is queued.
    m_Client->Connect(
        [this, client = m_Client.get(), type, autoReconnect](Xmpp::ConnectFault fault, const std::string& error) {
            if (client != m_Client.get()) {
                return;
            }
            if (fault != Xmpp::ConnectFault::None) {
                LogError("fail to connect to chat server! error msg : " + error);
                OnLoginFail(autoReconnect, type);
                return;
            }
            Xmpp::Element roster("iq", "jabber:client");
            roster.SetAttribute("type", "get").SetAttribute("id", Xmpp::XmppClient::NewId());
            roster.Add("query", "jabber:iq:roster");
            m_Client->SendIq(roster, [this, client, type, autoReconnect](std::optional<Xmpp::Element> answer,
                                                                         const std::string& rosterError) {
                if (client != m_Client.get()) {
                    return;
                }
                if (!answer) {
                    LogError("fail to connect to chat server! error msg : " + rosterError);
                    OnLoginFail(autoReconnect, type);
                    return;
                }
                AfterConnect(type, autoReconnect);
            });
        },
        OrphansRequestsWhenEnded());
}

void ChatImplement::AfterConnect(ReconnectType type, bool autoReconnect)
{
    // A new connection counts as available only once it says so, also after a reconnect: the server delivers
    // private messages, and those that waited while the user was away, only to available resources.
    Xmpp::Element presence("presence", "jabber:client");
    presence.AddText("show", "chat");
    presence.AddText("status", "free for chat");
    m_Client->Send(presence);
    m_AvailableAnswered.reset();
    GetBlackListAsync();
    if (!m_Client->IsResumed()) {
        RestoreSession();
    }
    OnLoginSuccess(autoReconnect, type);
    if (!mSessionListUploaded) {
        UploadLocalPrivateSessions();
    }
}

void ChatImplement::OnLoginSuccess(bool autoReconnect, ReconnectType type)
{
    ConnectionMgr::Instance().OnLoginSuccess(type);
    ThreadManager::RunInMainThread([autoReconnect] {
        if (autoReconnect) {
            LogChat("OnReLogin callback!");
            InternalChatHandler::I().OnReLogin(true, "");
        } else {
            LogChat("OnLogin callback!");
            InternalChatHandler::I().OnLogin(true, "");
        }
    });
}

void ChatImplement::OnLoginFail(bool autoReconnect, ReconnectType type)
{
    ConnectionMgr::Instance().OnLoginFail(type);
    ThreadManager::RunInMainThread([autoReconnect] {
        if (autoReconnect) {
            InternalChatHandler::I().OnReLogin(false, kReLoginFailed);
        } else {
            InternalChatHandler::I().OnLogin(false, kLoginFailed);
        }
    });
}

void ChatImplement::Disconnect()
{
    if (!m_Client) {
        return;
    }
    // The requests that wait end with the stream, once what came before its end is queued: the close reads on up
    // to the server's own end, and an answer among that still counts.
    try {
        m_Client->Close(true, 2000, OrphansRequestsWhenEnded());
    } catch (const std::exception& error) {
        OrphanRequests();
        LogError(Format("Disconnect failed! {0}", error.what()));
    }
}

void ChatImplement::DropConnection()
{
    if (m_Client) {
        m_Client->Drop();
    }
}

void ChatImplement::SetConnectTimeout(int seconds)
{
    if (m_Client) {
        m_Client->SetConnectTimeout(seconds);
    }
}

void ChatImplement::QuitChat()
{
    // The network watch stops too: a change of network would otherwise connect a player who quit the chat again.
    Disconnect();
    ConnectionMgr::Instance().StopAll();
}

void ChatImplement::Update()
{
    ChatMsgMgr::Pump();
    // After the pump, so that an answer that came is read before its request's time is up.
    ExpireRequests();
}

void ChatImplement::OnApplicationPause(bool focus)
{
    ChatMsgMgr::OnApplicationPause(focus);
}

const std::string& ChatImplement::GetChatAccount() const
{
    static const std::string none;
    return m_Client ? m_Client->BareJid() : none;
}

std::string ChatImplement::GetSelfNickNameInMucRoom() const
{
    return m_Client ? m_Client->Settings().UserName : "";
}

bool ChatImplement::SendPing(std::string& id)
{
    if (!m_Client) {
        return false;
    }
    id = Xmpp::XmppClient::NewId();
    Xmpp::Element ping("iq", "jabber:client");
    ping.SetAttribute("type", "get").SetAttribute("id", id).SetAttribute("to", m_Client->Settings().Domain);
    ping.Add("ping", "urn:xmpp:ping");
    m_Client->Send(ping);
    return true;
}

void ChatImplement::DiscverInfomation(const std::optional<std::string>& entityID, const std::string& node, int timeout)
{
    Xmpp::Element iq("iq", "jabber:client");
    iq.SetAttribute("type", "get").SetAttribute("id", Xmpp::XmppClient::NewId());
    if (entityID) {
        iq.SetAttribute("to", *entityID);
    }
    iq.Add("query", "http://jabber.org/protocol/disco#info").SetAttribute("node", node);
    if (m_Client) {
        m_Client->SendIq(
            iq, [](std::optional<Xmpp::Element>, const std::string&) {},
            timeout < 0 ? Xmpp::XmppClient::kDefaultIqTimeoutMs : timeout);
    }
}

void ChatImplement::DiscoverItem(const std::optional<std::string>& entityID, const std::string& node, int timeout)
{
    if (!m_Client) {
        return;
    }
    Xmpp::Element iq("iq", "jabber:client");
    iq.SetAttribute("type", "get").SetAttribute("id", Xmpp::XmppClient::NewId());
    iq.SetAttribute("to", entityID.value_or(m_Client->Settings().Domain));
    iq.Add("query", "http://jabber.org/protocol/disco#items").SetAttribute("node", node);
    m_Client->SendIq(
        iq, [](std::optional<Xmpp::Element>, const std::string&) {},
        timeout < 0 ? Xmpp::XmppClient::kDefaultIqTimeoutMs : timeout);
}

void ChatImplement::LogTraffic(std::string_view event, std::string_view text) const
{
    // The tap runs on the connection's thread; the SDK's log may be written from any thread.
    if (const LogUtil* log = LogUtil::I()) {
        log->LogSocket(std::string(event) + ": " + MaskSecrets(text));
    }
}

void ChatImplement::Send(Xmpp::Element stanza)
{
    if (m_Client) {
        m_Client->Send(std::move(stanza));
    }
}

void ChatImplement::SendIq(Xmpp::Element iq, Xmpp::XmppClient::IqDone done)
{
    if (m_Client) {
        m_Client->SendIq(std::move(iq), std::move(done));
    } else {
        // Told after the call, as every end of a wait is.
        ThreadManager::RunInMainThread([done = std::move(done)] { done(std::nullopt, "NOT login chat sdk?"); });
    }
}

} // namespace ZUB::Chat
