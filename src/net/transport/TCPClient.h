#pragma once

#include "net/Fwd.h"
#include "net/socket/IpAddress.h"
#include "net/transport/ConnectionStatus.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace QEL {

class ConnectAttempt;

/// Opens encrypted connections to a server, one at a time, each on a thread of its own.
/// Any thread may call it, the handler too; only its destruction must not happen inside a call of the handler.
class TCPClient
{
public:
    /// The server key for a `Connect` that names none.
    static inline std::string DefaultRsaPub;

    /// The handler must outlive the client. The codec is `CPack` until another is set.
    explicit TCPClient(IHandlerMessage& handler);
    TCPClient(const TCPClient&) = delete;
    TCPClient& operator=(const TCPClient&) = delete;
    ~TCPClient();

    void SetPack(std::shared_ptr<const IPack> pack);

    /// Closes what was there and starts an attempt. `timeout` bounds the TCP connect, in seconds; 0 means no bound.
    /// Throws for an unknown address or a key that is not a public one. Unless `async`, it also waits for the TCP
    /// connect, and throws if that fails.
    void Connect(const std::string& addr, int port, std::string pub, int timeout, bool async = true);

    /// Returns once the attempt's thread has ended; inside a call of the handler, at once.
    void Close();

    bool Running() const { return Status().Phase != ConnectionStatus::Stage::Closed; }
    ConnectionStatus Status() const;
    /// Of the latest attempt.
    std::optional<IpEndPoint> RemoteEndPoint() const;

private:
    void Start(std::shared_ptr<ConnectAttempt> attempt, IpEndPoint remote);

    IHandlerMessage& m_Handler;

    mutable std::mutex m_Mutex;
    std::shared_ptr<const IPack> m_Pack;
    std::optional<IpEndPoint> m_RemoteEndPoint;
    std::shared_ptr<ConnectAttempt> m_Attempt;
    int m_AttemptCount = 0;
    std::jthread m_Thread;
};

} // namespace QEL
