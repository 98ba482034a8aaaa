#pragma once

#include "net/codec/FrameReader.h"
#include "net/transport/IConnection.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace QEL {

class Socket;

/// A socket after its key exchange. The thread that makes it receives its frames and writes what a sender could not
/// get rid of at once.
class TCPConnection final : public IConnection
{
public:
    TCPConnection(std::shared_ptr<Socket> socket, std::shared_ptr<const IPack> pack, ByteSpan sessionKey);

    using IConnection::Send;
    bool Send(ByteSpan payload, uint64_t tag) override;
    std::vector<UnsentFrame> TakeUnsent() override;
    void Close() override;

    /// Hands frames to the handler until the connection ends, for whatever reason, and then tells it so.
    void Run(IHandlerMessage& handler);

    uint64_t FramesSent() const { return m_FramesSent; }
    uint64_t FramesReceived() const { return m_FramesReceived; }

private:
    /// A frame on its way to the socket. The payload is copied only once the frame has to wait, so that a break can
    /// give it back to be sent again on another connection, under another key.
    struct Outgoing
    {
        PooledMemoryStream Frame;
        Bytes Payload;
        uint64_t Tag = 0;
    };

    /// False at the end of the stream.
    bool Receive(Socket& socket, IHandlerMessage& handler);
    /// Under the send lock. Whether anything is left. Throws std::system_error where the socket's write fails.
    bool FlushBacklog();
    void Exchange(IHandlerMessage& handler);
    /// A read or write of the socket that failed, which ends the connection.
    static void LogBrokenOff(const std::system_error& error);

    const std::thread::id m_Thread = std::this_thread::get_id();
    const std::shared_ptr<const IPack> m_Pack;
    FrameReader m_Reader;

    // Frames must reach the socket in the order in which they took their part of the key stream.
    std::mutex m_SendLock;
    std::shared_ptr<Socket> m_Socket; // null once closed
    AesEncryptor m_AesEncryptor;
    int m_SendIdx = 0;
    std::deque<Outgoing> m_Backlog;
    size_t m_SentOfFirst = 0;
    std::vector<UnsentFrame> m_Unsent; // what the backlog held at the end

    std::atomic<uint64_t> m_FramesSent = 0;
    std::atomic<uint64_t> m_FramesReceived = 0;
    std::atomic<bool> m_IsOver = false;
};

} // namespace QEL
