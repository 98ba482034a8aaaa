#pragma once

#include "base/bytes/Bytes.h"
#include "base/object/CallbackList.h"
#include "net/connection/SocketError.h"
#include "net/transport/IConnection.h"
#include "net/transport/IHandlerMessage.h"
#include "net/transport/TCPClient.h"

#include <mutex>
#include <string>

namespace QEL {

/// Owns a TCP client and brings what its thread reports over to the main thread: payloads through `NetMsgMgr`, the
/// rest as two events in the next update. Its own methods belong to the main thread.
class NetConnector final : public Object, private IHandlerMessage
{
public:
    explicit NetConnector(std::string name);
    ~NetConnector() override;

    const std::string Name;
    CallbackList<SocketError> OnConnectResult;
    CallbackList<SocketError> OnDisconnected;
    /// Raised right after `OnDisconnected` when the connection ended without being asked to: the server or the network
    /// ended it.
    CallbackList<> OnLost;

    /// Whether the attempt has started. If not, `OnConnectResult` has been raised inside the call.
    bool ConnectToServer(const std::string& address, int port);
    /// Ends a standing connection, but not an attempt.
    void DisconnectFromServer();
    /// Ends both.
    void Shutdown();

    /// Whether the payload is on its way. When not, what the connection that ended still held has been kept for
    /// `TakeUnsent` before this returns, so that it stays ahead of this payload.
    bool SendToServer(ByteSpan payload, uint64_t tag = 0);
    /// What the connections that ended had not got out, in its order, the tags given to `SendToServer` with it.
    std::vector<UnsentFrame> TakeUnsent();

    bool IsConnected() const { return Connection() != nullptr; }
    bool IsConnecting() const { return m_IsConnecting; }
    ConnectionStatus Status() const { return m_Client.Status(); }
    /// The IP address to which the last attempt went.
    const std::string& LastConnectAddress() const { return m_LastConnectAddress; }

private:
    void HandleInitialize(std::shared_ptr<IConnection> conn) override;
    void HandleConnected(bool connected) override;
    void Handle(PooledMemoryStream msg) override;
    void HandleDisconnected() override;
    void HandleClose() override;

    std::shared_ptr<IConnection> Connection() const;
    void ForgetConnection();
    /// Closes the client, so that the end which it reports counts as asked for.
    void CloseClient();

    const Ref<const Object> m_Self{this}; // taken once, since the transport still reports during destruction
    std::string m_LastConnectAddress;
    std::atomic<bool> m_IsConnecting = false;
    /// While the owner closes the client, which waits for the transport's thread to report the end.
    std::atomic<bool> m_IsClosing = false;
    mutable std::mutex m_Mutex;
    std::shared_ptr<IConnection> m_Connection;
    std::vector<UnsentFrame> m_Unsent;
    TCPClient m_Client;
};

} // namespace QEL
