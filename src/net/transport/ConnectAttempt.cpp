/*
 * Carries one connection from the TCP connect through the key exchange to its end, and tells the
 * handler how it went. Run calls Establish, which connects unless ConnectSocket has already done
 * so, swaps keys and builds the TCPConnection; Serve then introduces it to the handler and stays
 * in its receive loop. Failures travel as exceptions up to Run, which reports them unless the
 * attempt was abandoned. The mutex guards what Abandon and Status touch from other threads.
 */
#include "net/transport/ConnectAttempt.h"

#include "base/log/Log.h"
#include "net/crypto/AesKeyIV.h"
#include "net/socket/Socket.h"
#include "net/transport/IHandlerMessage.h"
#include "net/transport/TCPConnection.h"

#include <system_error>

namespace QEL {

ConnectAttempt::ConnectAttempt(IpEndPoint remote, std::string rsaPub, std::shared_ptr<const IPack> pack, int timeout)
    : m_RsaPub(std::move(rsaPub)),
      m_Pack(std::move(pack)),
      m_Timeout(timeout),
      m_Socket(std::make_shared<Socket>(std::move(remote)))
{}

bool ConnectAttempt::ConnectSocket()
{
    const auto timeout = m_Timeout > 0 ? std::optional(std::chrono::seconds(m_Timeout)) : std::nullopt;
    const Socket::Outcome outcome = m_Socket->Connect(timeout);
    if (outcome == Socket::Outcome::TimedOut) {
        LogInfo("BeginConnect TimeOut");
        throw std::system_error(std::make_error_code(std::errc::timed_out), "connect");
    }
    // Remembered so that Establish does not connect a second time when the caller has connected
    // ahead of Run.
    m_IsSocketConnected = outcome == Socket::Outcome::Connected;
    return m_IsSocketConnected;
}

void ConnectAttempt::Run(IHandlerMessage& handler)
{
    std::shared_ptr<TCPConnection> connection;
    try {
        connection = Establish();
    } catch (...) {
        // Abandoning can itself make the steps of Establish fail, and such a failure is not
        // reported to the handler.
        if (!m_Socket->IsAbandoned()) {
            ReportFailure(handler);
        }
    }

    if (connection && !m_Socket->IsAbandoned()) {
        Serve(connection, handler);
    } else if (m_Socket->IsAbandoned()) {
        LogInfo("Close Last Connect");
    }
    // A connection abandoned before Serve still holds the socket; without this it would keep it
    // open beyond the change to Closed.
    connection.reset();

    const std::scoped_lock lock(m_Mutex);
    // Done under the lock because Abandon tests this pointer from other threads; from here on
    // Abandon does nothing.
    m_Socket.reset();
    m_Connection.reset();
    m_Status.Phase = ConnectionStatus::Stage::Closed;
}

void ConnectAttempt::Abandon()
{
    const std::scoped_lock lock(m_Mutex);
    if (m_Socket) {
        m_Socket->Abandon();
    }
}

ConnectionStatus ConnectAttempt::Status() const
{
    const std::scoped_lock lock(m_Mutex);
    ConnectionStatus status = m_Status;
    // The counts live in the connection alone, so they read 0 again once Run has dropped it, while
    // LocalPort keeps its last value.
    if (m_Connection) {
        status.FramesSent = m_Connection->FramesSent();
        status.FramesReceived = m_Connection->FramesReceived();
    }
    return status;
}

std::shared_ptr<TCPConnection> ConnectAttempt::Establish()
{
    if (!m_IsSocketConnected && !ConnectSocket()) {
        return nullptr;
    }
    const Bytes clientKey = AesKeyIV::GenKeyIV();
    AesKeyIV::SendAesKeyIVRsa(*m_Socket, m_RsaPub, clientKey);
    const std::optional<Bytes> sessionKey = AesKeyIV::ReceiveSessionKey(*m_Socket, clientKey);
    if (!sessionKey) {
        // A server that hangs up, resets or answers what is no key ends the attempt now, not at its owner's time-out.
        throw std::runtime_error("the server broke off the key exchange");
    }
    // Must be made on the thread that runs it: TCPConnection notes its maker's thread, and its
    // Close waits for the end unless called from there.
    return std::make_shared<TCPConnection>(m_Socket, m_Pack, *sessionKey);
}

void ConnectAttempt::Serve(const std::shared_ptr<TCPConnection>& connection, IHandlerMessage& handler)
{
    Guarded([&] { handler.HandleInitialize(connection); });
    Guarded([&] { handler.HandleConnected(true); });
    {
        const std::scoped_lock lock(m_Mutex);
        m_Connection = connection;
        m_Status = {.Phase = ConnectionStatus::Stage::Open, .LocalPort = m_Socket->LocalPort()};
    }
    connection->Run(handler);
}

void ConnectAttempt::ReportFailure(IHandlerMessage& handler)
{
    // Reads the exception in flight, so this method works only when called from within a catch
    // block.
    LogError("ConnectCallback exception2??:  " + DescribeException(std::current_exception()));
    LogCurrentException();
    Guarded([&] { handler.HandleConnected(false); });
    Guarded([&] { handler.HandleClose(); });
}

} // namespace QEL
