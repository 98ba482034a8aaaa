/*
 * Gives each connection attempt a thread and makes sure that the handler hears from one attempt at
 * a time. Connect checks its input, closes the attempt before, creates a new one and passes it to
 * Start, whose thread first joins its predecessor. Close abandons the current attempt and joins
 * its thread, except on that very thread, where a join would wait for itself. The mutex guards the
 * codec, the latest attempt and its thread, and is not held during a connect or a join.
 */
#include "net/transport/TCPClient.h"

#include "base/log/Log.h"
#include "base/text/Format.h"
#include "net/codec/CPack.h"
#include "net/crypto/Rsa.h"
#include "net/socket/NetHelper.h"
#include "net/transport/ConnectAttempt.h"

namespace QEL {
namespace {

/// The client whose attempt this thread runs.
thread_local const TCPClient* t_Served = nullptr;

void RequirePublicKey(const std::string& key)
{
    if (key.empty() || !Rsa::CheckIsPub(key)) {
        const bool isSecret = !key.empty() && Rsa::HasPrivatePart(key);
        // A private key passed by mistake is kept out of the exception's text; any other unusable
        // key is quoted.
        throw std::invalid_argument(Format("RsaPub error {0}", isSecret ? "(a private key)" : key));
    }
}

} // namespace

TCPClient::TCPClient(IHandlerMessage& handler) : m_Handler(handler), m_Pack(std::make_shared<CPack>()) {}

TCPClient::~TCPClient()
{
    Close();
}

void TCPClient::SetPack(std::shared_ptr<const IPack> pack)
{
    if (Running()) {
        LogError("Please set before connect.");
        return;
    }
    const std::scoped_lock lock(m_Mutex);
    m_Pack = std::move(pack);
}

void TCPClient::Connect(const std::string& addr, int port, std::string pub, int timeout, bool async)
{
    // Parsed ahead of Close, so an unknown address leaves the present connection alone. A bad key
    // is found only after it has been closed.
    const std::optional<IpAddress> address = NetHelper::ParseIpAddressV6(addr, port);
    if (!address) {
        throw std::invalid_argument("Unknown addr = " + addr);
    }
    Close();
    if (pub.empty()) {
        pub = DefaultRsaPub;
    }
    RequirePublicKey(pub);

    const IpEndPoint remote{*address, port};
    std::unique_lock lock(m_Mutex);
    auto attempt = std::make_shared<ConnectAttempt>(remote, std::move(pub), m_Pack, timeout);
    lock.unlock();

    LogInfo(Format("NetClient Connect {0}:{1}", *address, port));
    if (!async) {
        // If this throws, Start is not reached, and the attempt count and remote end point remain
        // those of the attempt before.
        attempt->ConnectSocket();
        LogInfo(Format("NetClient Connect {0}", "OK"));
    }
    Start(std::move(attempt), remote);
}

void TCPClient::Start(std::shared_ptr<ConnectAttempt> attempt, IpEndPoint remote)
{
    const std::scoped_lock lock(m_Mutex);
    // Close returns at once inside a call of the handler, and another thread may have connected
    // since, so an attempt can still be alive here.
    if (m_Attempt) {
        m_Attempt->Abandon();
    }
    m_Attempt = attempt;
    ++m_AttemptCount;
    m_RemoteEndPoint = std::move(remote);
    // The thread before is still there when the handler itself connects anew. It gets to finish its story first.
    m_Thread = std::jthread([this, attempt = std::move(attempt), before = std::move(m_Thread)]() mutable {
        if (before.joinable()) {
            before.join();
        }
        // Marks this thread for Close, which compares the client too: a handler may close a
        // different client and wait for it.
        t_Served = this;
        attempt->Run(m_Handler);
    });
}

void TCPClient::Close()
{
    // While it is being waited for, the handler may start yet another attempt.
    for (std::unique_lock lock(m_Mutex); m_Attempt; lock.lock()) {
        m_Attempt->Abandon();
        // The attempt is never cleared, so the loop ends here: after a join the thread is no
        // longer joinable, unless the handler has started another.
        if (t_Served == this || !m_Thread.joinable()) {
            return;
        }
        std::jthread thread = std::move(m_Thread);
        // The handler may call Status or Connect on the thread being joined, and both need this
        // lock.
        lock.unlock();
        thread.join();
    }
}

ConnectionStatus TCPClient::Status() const
{
    const std::scoped_lock lock(m_Mutex);
    // The attempt's lock is taken while the client's is held. Keep that order, or two threads
    // could block each other.
    ConnectionStatus status = m_Attempt ? m_Attempt->Status() : ConnectionStatus();
    status.Attempt = m_AttemptCount;
    return status;
}

std::optional<IpEndPoint> TCPClient::RemoteEndPoint() const
{
    const std::scoped_lock lock(m_Mutex);
    return m_RemoteEndPoint;
}

} // namespace QEL
