#pragma once

#include "base/bytes/Bytes.h"
#include "base/object/Callback.h"
#include "core/module/SingletonModule.h"
#include "net/Fwd.h"
#include "net/connection/SocketError.h"
#include "net/transport/IConnection.h"

#include <string>

namespace QEL {

/// The one connection to the game server. Features reach it through `MessageMgr`. Main thread only.
///
/// Its end, whoever caused it, fires `TEventGatewayDisconnect` in the next update. An end that the client did not ask
/// for, after a log-in, raises `NetUnreachable` too, so that the reconnect starts at once and not at the next send or
/// heartbeat. Nothing here tries again: that is `ReconnectManager`'s business.
class GameServer final : public SingletonModule<GameServer>
{
public:
    /// The server's public key, as an "RSAKeyValue" document. It comes from the deployment's settings.
    static void SetServerKey(std::string key);

    void Init() override;
    void DeInit() override;

    /// Ends the connection before, and cancels the waits for its replies. The callback comes in a later update, or
    /// inside the call if the attempt cannot even start; a key exchange that the server breaks off fails it. None
    /// comes while a server leaves the key exchange unanswered, so the caller needs a time-out of its own.
    void Connect(std::string address, int port, Action<SocketError> callback);
    /// Ends a standing connection. An attempt that is under way goes on.
    void Disconnect();

    /// Raises `MessageSendFailed` if the payload, which encodes `message`, cannot go out. The tag comes back with it
    /// from `TakeUnsent` if it never reaches the server.
    void Send(ByteSpan payload, const cspb::IMessage& message, uint64_t tag = 0);
    /// What never reached the server since the last `Connect`, in the order of its sends: what a connection that
    /// ended had not got out, and the payloads that could not go out at all. The next `Connect` drops what nobody took.
    std::vector<UnsentFrame> TakeUnsent();

    bool IsConnected() const;
    bool IsConnecting() const;
    /// For the statistics. The server assigns none, so it is empty.
    std::string ConnectionId() const { return {}; }

private:
    void OnConnect(SocketError error);
    void OnDisconnect(SocketError error);
    void OnLost();
    /// Puts what the connector kept of the connections that ended behind what is here.
    void GatherUnsent();

    Ptr<NetConnector> m_Connector;
    std::string m_Address;
    int m_Port = 0;
    Action<SocketError> m_ConnectionCallback;
    int64_t m_ConnectionStartTime = 0;
    bool m_HasUnsentMessage = false; // since the last Connect, and given up
    std::vector<UnsentFrame> m_Unsent;
};

} // namespace QEL
