#pragma once

#include "base/bytes/Bytes.h"
#include "base/files/Descriptor.h"
#include "base/files/WakeSignal.h"
#include "net/Fwd.h"
#include "net/socket/IpAddress.h"

#include <atomic>
#include <chrono>
#include <optional>

namespace QEL {

/// A client's TCP socket. One thread waits on it; any other may write to it, wake that thread or abandon it.
/// Failures throw std::system_error.
class Socket
{
public:
    enum class Outcome
    {
        Connected,
        TimedOut,
        Abandoned,
    };

    explicit Socket(IpEndPoint remote);

    /// Waits until the peer has accepted; for as long as the system allows if there is no time-out.
    Outcome Connect(std::optional<std::chrono::milliseconds> timeout);
    int LocalPort() const;

    /// These never block, and give the number of bytes moved. Nothing stands for the end of the stream.
    size_t Send(ByteSpan bytes);
    std::optional<size_t> Receive(std::span<uint8_t> room);

    /// These block until all bytes have been moved. False if the socket is abandoned, or the stream ends, before that.
    bool SendAll(ByteSpan bytes);
    bool ReceiveAll(std::span<uint8_t> room);

    /// Blocks until there is something to receive, or room to send if that is wanted, or until it is woken.
    void Wait(bool wantsToSend);
    void Wake() const { m_Wake.Raise(); }

    /// Ends the present wait and all later ones.
    void Abandon();
    bool IsAbandoned() const { return m_IsAbandoned; }

private:
    /// Whether one of the events has come.
    bool Poll(short events, int timeoutMs);

    IpEndPoint m_Remote;
    Descriptor m_Socket;
    WakeSignal m_Wake;
    std::atomic<bool> m_IsAbandoned = false;
};

} // namespace QEL
