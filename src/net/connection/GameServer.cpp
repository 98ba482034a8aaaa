#include "net/connection/GameServer.h"

#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "core/time/GameServerTimeMgr.h"
#include "net/connection/NetConnector.h"
#include "net/connection/NetMgr.h"
#include "net/events/NetEventMgr.h"
#include "net/events/NetReports.h"
#include "net/messages/MessageMgr.h"

namespace QEL {
namespace {

/// A message may lie on its sender's stack, while the listeners of an event may keep what they are given.
Ptr<cspb::IMessage> CopyOf(const cspb::IMessage& message)
{
    const Ptr<cspb::IMessage> copy = message.Type().Create();
    copy->Decode(message.ToBytes());
    return copy;
}

} // namespace

void GameServer::SetServerKey(std::string key)
{
    TCPClient::DefaultRsaPub = std::move(key);
}

void GameServer::Init()
{
    m_Connector = NetMgr::I().CreateConnector("GSConnector");
    m_Connector->OnConnectResult.Add(this, &GameServer::OnConnect);
    m_Connector->OnDisconnected.Add(this, &GameServer::OnDisconnect);
    m_Connector->OnLost.Add(this, &GameServer::OnLost);
}

void GameServer::DeInit()
{
    Disconnect();
    // The disconnect is still announced, but a late result of a connect, or a loss after the log-out, concerns nobody.
    if (const Ptr<NetConnector> connector = std::exchange(m_Connector, nullptr)) {
        connector->OnConnectResult.RemoveAll(this);
        connector->OnLost.RemoveAll(this);
    }
    m_ConnectionCallback = nullptr;
    m_Unsent.clear();
}

void GameServer::Connect(std::string address, int port, Action<SocketError> callback)
{
    m_Address = std::move(address);
    m_Port = port;
    m_ConnectionCallback = std::move(callback);
    m_HasUnsentMessage = false;
    MessageMgr::DropCallbacksOfTheLastConnection();

    m_Connector->ConnectToServer(m_Address, m_Port);
    // After the connect has closed the connection before: a reconnect has taken what it sends again, and what is left
    // belongs to a session that is over.
    if (const size_t dropped = TakeUnsent().size(); dropped > 0) {
        D::I().Log("[GameServer] {0} requests that never reached the server are dropped with their connection",
                   dropped);
    }
    D::I().Log("[GameServer] Connecting Server: {0}:{1}", m_Address, m_Port);
}

void GameServer::Disconnect()
{
    if (m_Connector) {
        m_Connector->DisconnectFromServer();
    }
}

void GameServer::Send(ByteSpan payload, const cspb::IMessage& message, uint64_t tag)
{
    if (m_Connector && m_Connector->SendToServer(payload, tag)) {
        return;
    }
    // Behind what the connection that ended still held, for a reconnect to send again.
    GatherUnsent();
    m_Unsent.push_back({.Payload = Bytes(payload.begin(), payload.end()), .Tag = tag});
    NetEventMgr::I().Trigger(NetEventType::MessageSendFailed, {CopyOf(message)});
    // Set afterwards, because the event itself may have started the next connect. A reconnect that took the payload
    // sends it again, and keeps its wait.
    if (!m_Unsent.empty()) {
        m_HasUnsentMessage = true;
    }
}

std::vector<UnsentFrame> GameServer::TakeUnsent()
{
    GatherUnsent();
    return std::exchange(m_Unsent, {});
}

void GameServer::GatherUnsent()
{
    if (m_Connector) {
        std::vector<UnsentFrame> ended = m_Connector->TakeUnsent();
        m_Unsent.insert(m_Unsent.end(), std::make_move_iterator(ended.begin()), std::make_move_iterator(ended.end()));
    }
}

bool GameServer::IsConnected() const
{
    return m_Connector && m_Connector->IsConnected();
}

bool GameServer::IsConnecting() const
{
    return m_Connector && m_Connector->IsConnecting();
}

void GameServer::OnConnect(SocketError error)
{
    if (error == SocketError::Success) {
        D::I().Log("[GameServer] Server Connected: {0}:{1}", m_Address, m_Port);
        m_ConnectionStartTime = GameServerTimeMgr::Time();
    } else {
        D::I().Log("[GameServer] Failed to connect server: {0}:{1}", m_Address, m_Port);
    }
    // A wait for the reply to a request that never went out would take the reply to the next.
    if (std::exchange(m_HasUnsentMessage, false)) {
        MessageMgr::DropCallbacksOfTheLastConnection();
    }

    // Made first, since the callback may connect elsewhere.
    const TcpConnectReport report{.ConnectionId = ConnectionId(),
                                  .Host = m_Address,
                                  .Port = m_Port,
                                  .ErrorMessage = EnumName(error),
                                  .RemoteAddress = m_Connector->LastConnectAddress()};
    Guarded([&] { m_ConnectionCallback(error); });
    NetReports::I().TraceClientTcpConnect(report);
}

void GameServer::OnDisconnect(SocketError error)
{
    D::I().Log("[GameServer] Server disconnected: {0}", error);
    EventMgr::I().FireEvent("GameServer", TEventGatewayDisconnect{.ErrorInfo = EnumName(error)});
    NetReports::I().TraceClientTcpDisconnect({.ConnectionId = ConnectionId(),
                                              .ErrorMessage = EnumName(error),
                                              .Duration = GameServerTimeMgr::Time() - m_ConnectionStartTime});
}

void GameServer::OnLost()
{
    // Before the log-in, and during one, the log-in step itself hears of the end and fails.
    if (NetEventMgr::I().IsLoginSuccess()) {
        NetEventMgr::I().Trigger(NetEventType::NetUnreachable);
    }
}

} // namespace QEL
