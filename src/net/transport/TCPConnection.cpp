#include "net/transport/TCPConnection.h"

#include "base/log/Log.h"
#include "base/text/Format.h"
#include "net/socket/Socket.h"
#include "net/transport/IHandlerMessage.h"

namespace QEL {

TCPConnection::TCPConnection(std::shared_ptr<Socket> socket, std::shared_ptr<const IPack> pack, ByteSpan sessionKey)
    : m_Pack(std::move(pack)),
      m_Reader(*m_Pack, sessionKey),
      m_Socket(std::move(socket)),
      m_AesEncryptor(sessionKey, sessionKey)
{}

bool TCPConnection::Send(ByteSpan payload, uint64_t tag)
{
    try {
        const std::scoped_lock lock(m_SendLock);
        if (!m_Socket || m_Socket->IsAbandoned()) {
            return false;
        }
        Outgoing& frame = m_Backlog.emplace_back();
        frame.Tag = tag;
        m_Pack->Encode(payload, frame.Frame, m_AesEncryptor, m_SendIdx);
        m_SendIdx = (m_SendIdx + 1) % IPack::kIndexCount;
        ++m_FramesSent;
        if (FlushBacklog()) {
            // Only the newest frame can still lack its copy: the others had theirs when they stayed behind.
            if (Outgoing& newest = m_Backlog.back(); newest.Payload.empty() && !payload.empty()) {
                newest.Payload.assign(payload.begin(), payload.end());
            }
            m_Socket->Wake();
        }
        return true;
    } catch (const std::system_error& error) {
        // The socket's write failed: the server reset the connection or is gone, as a failed read finds.
        LogBrokenOff(error);
    } catch (...) {
        LogCurrentException();
    }
    Close();
    return false;
}

std::vector<UnsentFrame> TCPConnection::TakeUnsent()
{
    const std::scoped_lock lock(m_SendLock);
    return std::exchange(m_Unsent, {});
}

void TCPConnection::Close()
{
    if (const std::scoped_lock lock(m_SendLock); m_Socket) {
        m_Socket->Abandon();
    }
    if (std::this_thread::get_id() != m_Thread) {
        m_IsOver.wait(false);
    }
}

void TCPConnection::Run(IHandlerMessage& handler)
{
    Guarded([&] { Exchange(handler); });
    {
        const std::scoped_lock lock(m_SendLock);
        m_Socket.reset();
        // What the socket had not taken never reached the server: its sender may send it again elsewhere. A frame cut
        // in the middle goes back whole.
        for (Outgoing& frame : m_Backlog) {
            m_Unsent.push_back({.Payload = std::move(frame.Payload), .Tag = frame.Tag});
        }
        m_Backlog.clear();
        m_SentOfFirst = 0;
    }
    Guarded([&] { handler.HandleDisconnected(); });
    Guarded([&] { handler.HandleClose(); });
    m_IsOver = true;
    m_IsOver.notify_all();
}

void TCPConnection::Exchange(IHandlerMessage& handler)
{
    // Only this thread ever changes the pointer.
    Socket& socket = *m_Socket;
    while (!socket.IsAbandoned() && Receive(socket, handler)) {
        std::unique_lock lock(m_SendLock);
        bool hasBacklog = false;
        try {
            hasBacklog = !socket.IsAbandoned() && FlushBacklog();
        } catch (const std::system_error& error) {
            // A reset that the write meets before the read does ends the connection as the read's would.
            LogBrokenOff(error);
            return;
        }
        lock.unlock();
        socket.Wait(hasBacklog);
    }
}

void TCPConnection::LogBrokenOff(const std::system_error& error)
{
    // The peer's doing, or the network's, which the reconnect mends: no fault of the client's.
    LogWarning(Concat("The connection broke off: ", error.what()));
}

bool TCPConnection::Receive(Socket& socket, IHandlerMessage& handler)
{
    std::optional<size_t> count;
    try {
        count = socket.Receive(m_Reader.Window());
    } catch (const std::system_error& error) {
        // A read error closes the connection: left running, it would take sends that no reply ever answers.
        LogBrokenOff(error);
    }
    if (!count) {
        // So does a stream that the server ended: polled on, it would never come back, and no reconnect would start.
        return false;
    }

    m_Reader.Commit(*count);
    while (std::optional<PooledMemoryStream> payload = m_Reader.Next()) {
        if (socket.IsAbandoned()) {
            break;
        }
        handler.Handle(std::move(*payload));
        ++m_FramesReceived;
    }
    return true;
}

bool TCPConnection::FlushBacklog()
{
    for (; !m_Backlog.empty(); m_Backlog.pop_front()) {
        const ByteSpan frame = m_Backlog.front().Frame.Data();
        m_SentOfFirst += m_Socket->Send(frame.subspan(m_SentOfFirst));
        if (m_SentOfFirst < frame.size()) {
            return true;
        }
        m_SentOfFirst = 0;
    }
    return false;
}

} // namespace QEL
