/*
 * Runs one TCP client and turns what it reports into events on the main thread. The Handle methods
 * change the connection and the flags at once but only post the events, so IsConnected can be
 * false before OnDisconnected is raised. The mutex guards the connection and the unsent frames,
 * which the main thread and the client's thread both reach; the flags are atomic.
 */
#include "net/connection/NetConnector.h"

#include "core/log/D.h"
#include "engine/tasks/MainThread.h"
#include "net/codec/QELPack.h"
#include "net/connection/NetMsgMgr.h"
#include "net/transport/IConnection.h"

namespace QEL {
namespace {

constexpr int kConnectTimeoutSeconds = 10;

} // namespace

NetConnector::NetConnector(std::string name) : Name(std::move(name)), m_Client(*this)
{
    m_Client.SetPack(std::make_shared<QELPack>());
}

NetConnector::~NetConnector()
{
    CloseClient();
}

bool NetConnector::ConnectToServer(const std::string& address, int port)
{
    // In this order, neither the end of the old attempt nor a quick result of the new one leaves the flag wrong.
    CloseClient();
    m_IsConnecting = true;
    try {
        m_Client.Connect(address, port, TCPClient::DefaultRsaPub, kConnectTimeoutSeconds);
        m_LastConnectAddress = m_Client.RemoteEndPoint().value().Address.ToString();
        return true;
    } catch (const std::exception& error) {
        m_IsConnecting = false;
        OnConnectResult(SocketError::NotConnected);
        D::I().Warning("[NetConnector] 发起服务器连接失败, Exception: {0}", error.what());
        return false;
    }
}

void NetConnector::DisconnectFromServer()
{
    if (IsConnected()) {
        CloseClient();
    }
    m_IsConnecting = false;
    D::I().Log("[NetConnector] DisconnectFromServer");
}

void NetConnector::Shutdown()
{
    DisconnectFromServer();
    // Without a standing connection the call above closes nothing, so this one ends an attempt
    // that is still under way.
    CloseClient();
}

bool NetConnector::SendToServer(ByteSpan payload, uint64_t tag)
{
    // This copy keeps the connection alive through Send and Close, even if its end resets the
    // member meanwhile, and the lock is free again by then.
    const std::shared_ptr<IConnection> connection = Connection();
    if (!connection) {
        D::I().Warning("[NetConnector] Socket.Send 失败，没有连接服务器.");
        return false;
    }
    if (!connection->Send(payload, tag)) {
        // The connection is ending: once it has said so, what it held is here, ahead of this payload.
        connection->Close();
        D::I().Warning("TCP链接已经断开,数据发送失败");
        return false;
    }
    return true;
}

std::vector<UnsentFrame> NetConnector::TakeUnsent()
{
    const std::scoped_lock lock(m_Mutex);
    // Each frame is handed out once, since the list is left empty.
    return std::exchange(m_Unsent, {});
}

void NetConnector::HandleInitialize(std::shared_ptr<IConnection> conn)
{
    const std::scoped_lock lock(m_Mutex);
    m_Connection = std::move(conn);
}

void NetConnector::HandleConnected(bool connected)
{
    m_IsConnecting = false;
    // Failure has one code here, whatever the cause.
    const SocketError result = connected ? SocketError::Success : SocketError::NotConnected;
    MainThread::Post({m_Self, [this, result] { OnConnectResult(result); }});
}

void NetConnector::Handle(PooledMemoryStream msg)
{
    NetMsgMgr::AddMsg(std::move(msg));
}

void NetConnector::HandleDisconnected()
{
    // The lock lasts to the end of this if and no longer: ForgetConnection takes the same mutex,
    // which one thread must not lock twice.
    if (const std::scoped_lock lock(m_Mutex); m_Connection) {
        std::vector<UnsentFrame> unsent = m_Connection->TakeUnsent();
        m_Unsent.insert(m_Unsent.end(), std::make_move_iterator(unsent.begin()), std::make_move_iterator(unsent.end()));
    }
    ForgetConnection();
    // Read now and not in the posted task: by then CloseClient may have cleared the flag, and an
    // end that was asked for would raise OnLost.
    const bool isLost = !m_IsClosing;
    const auto announce = [this, isLost] {
        D::I().Log("[NetConnector] HandleDisconnected");
        OnDisconnected(SocketError::Disconnecting);
        if (isLost) {
            OnLost();
        }
    };
    MainThread::Post({m_Self, announce});
}

void NetConnector::HandleClose()
{
    ForgetConnection();
    MainThread::Post([] { D::I().Log("[NetConnector] HandleClose"); });
}

std::shared_ptr<IConnection> NetConnector::Connection() const
{
    const std::scoped_lock lock(m_Mutex);
    return m_Connection;
}

void NetConnector::CloseClient()
{
    // The client's thread has reported every end before `Close` returns.
    m_IsClosing = true;
    m_Client.Close();
    m_IsClosing = false;
}

void NetConnector::ForgetConnection()
{
    m_IsConnecting = false;
    const std::scoped_lock lock(m_Mutex);
    m_Connection.reset();
}

} // namespace QEL
