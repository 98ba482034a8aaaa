#pragma once

#include "net/Fwd.h"
#include "net/socket/IpAddress.h"
#include "net/transport/ConnectionStatus.h"

#include <memory>
#include <mutex>
#include <string>

namespace QEL {

class Socket;
class TCPConnection;

/// One life of a client's socket: the connect, the key exchange, the connection. One thread runs it; any may abandon
/// it or ask for its status.
class ConnectAttempt
{
public:
    /// `timeout` bounds the connect alone, in seconds; 0 or less leaves that to the system.
    ConnectAttempt(IpEndPoint remote, std::string rsaPub, std::shared_ptr<const IPack> pack, int timeout);

    /// Connects on the caller's thread, ahead of `Run`, and throws on failure. False if the attempt was abandoned.
    bool ConnectSocket();
    /// Returns when all is over and the socket is closed.
    void Run(IHandlerMessage& handler);

    /// Makes `Run` end soon. The handler hears of it only if it has heard of a connection.
    void Abandon();
    ConnectionStatus Status() const;

private:
    std::shared_ptr<TCPConnection> Establish();
    void Serve(const std::shared_ptr<TCPConnection>& connection, IHandlerMessage& handler);
    static void ReportFailure(IHandlerMessage& handler);

    const std::string m_RsaPub;
    const std::shared_ptr<const IPack> m_Pack;
    const int m_Timeout;
    bool m_IsSocketConnected = false;

    // The running thread, which alone changes these, may read them without the lock.
    mutable std::mutex m_Mutex;
    std::shared_ptr<Socket> m_Socket;
    std::shared_ptr<TCPConnection> m_Connection;
    ConnectionStatus m_Status{.Phase = ConnectionStatus::Stage::Opening};
};

} // namespace QEL
