/*
 * Runs one non-blocking TCP connection whose waits can be broken off. After a successful Connect,
 * a caller can move whole blocks with SendAll and ReceiveAll, or pair Wait with single Send and
 * Receive calls. Waiting goes through Poll, which watches the socket together with a wake signal
 * that Abandon raises. Errors in connecting, sending and receiving are thrown as
 * std::system_error.
 */
#include "net/socket/Socket.h"

#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <memory>
#include <system_error>

namespace QEL {
namespace {

constexpr int kNoTimeout = -1;
constexpr int kHighestPort = 65535;

[[noreturn]] void Fail(int error, const char* operation)
{
    throw std::system_error(error, std::generic_category(), operation);
}

// Reads errno, so it must directly follow the failed call. True means that nothing was moved and
// the call may be repeated.
bool WouldBlock()
{
    return errno == EAGAIN || errno == EINTR;
}

std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> ToSystemAddress(const IpEndPoint& endPoint)
{
    // Both flags demand numbers, so no name lookup can block here, outside Connect's timeout.
    const addrinfo wanted{.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV, .ai_socktype = SOCK_STREAM};
    addrinfo* address = nullptr;
    if (getaddrinfo(endPoint.Address.ToString().c_str(), std::to_string(endPoint.Port).c_str(), &wanted, &address) !=
        0) {
        Fail(EADDRNOTAVAIL, "connect");
    }
    return {address, freeaddrinfo};
}

} // namespace

Socket::Socket(IpEndPoint remote)
    : m_Remote(std::move(remote)),
      m_Socket(socket(m_Remote.Address.IsV6() ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))
{
    if (!m_Socket) {
        Fail(errno, "socket");
    }
    if (m_Remote.Port < 0 || m_Remote.Port > kHighestPort) {
        Fail(EINVAL, "port");
    }
    // Frames are written whole, so waiting for more of them would only delay a request.
    const int on = 1;
    setsockopt(m_Socket.Get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

Socket::Outcome Socket::Connect(std::optional<std::chrono::milliseconds> timeout)
{
    using namespace std::chrono;

    const auto address = ToSystemAddress(m_Remote);
    if (connect(m_Socket.Get(), address->ai_addr, address->ai_addrlen) != 0 && errno != EINPROGRESS) {
        Fail(errno, "connect");
    }

    const auto deadline = steady_clock::now() + timeout.value_or(0ms);
    // Rounds up, so that 0.4 ms left polls for 1 ms instead of spinning at 0; zero comes only once
    // the deadline has passed.
    const auto timeLeft = [&] { return std::max(ceil<milliseconds>(deadline - steady_clock::now()), 0ms); };
    while (!Poll(POLLOUT, timeout ? static_cast<int>(timeLeft().count()) : kNoTimeout)) {
        if (m_IsAbandoned) {
            return Outcome::Abandoned;
        }
        if (timeout && timeLeft() == 0ms) {
            return Outcome::TimedOut;
        }
    }

    int error = 0;
    socklen_t size = sizeof error;
    // A failed connect also makes the socket ready, so readiness alone proves nothing; the outcome
    // is read from SO_ERROR.
    getsockopt(m_Socket.Get(), SOL_SOCKET, SO_ERROR, &error, &size);
    if (error != 0) {
        Fail(error, "connect");
    }
    return Outcome::Connected;
}

int Socket::LocalPort() const
{
    // The port lies at the same place in the addresses of both families.
    sockaddr_in6 address{};
    socklen_t size = sizeof address;
    getsockname(m_Socket.Get(), reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin6_port);
}

size_t Socket::Send(ByteSpan bytes)
{
    // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE, which by default
    // ends the process; this way it is an ordinary error.
    const ssize_t count = send(m_Socket.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (count < 0 && !WouldBlock()) {
        Fail(errno, "send");
    }
    return count < 0 ? 0 : static_cast<size_t>(count);
}

// Keeps two cases apart: nullopt when the peer has ended its stream, 0 when nothing has arrived
// yet. An empty room would also read as the end.
std::optional<size_t> Socket::Receive(std::span<uint8_t> room)
{
    const ssize_t count = recv(m_Socket.Get(), room.data(), room.size(), 0);
    if (count < 0 && !WouldBlock()) {
        Fail(errno, "receive");
    }
    if (count == 0) {
        return std::nullopt;
    }
    return count < 0 ? 0 : static_cast<size_t>(count);
}

bool Socket::SendAll(ByteSpan bytes)
{
    while (!bytes.empty() && !m_IsAbandoned) {
        Poll(POLLOUT, kNoTimeout);
        // Send may take only a part: if 4 of 10 bytes go out, the next round offers the remaining
        // 6, and a result of 0 repeats the same span.
        bytes = bytes.subspan(Send(bytes));
    }
    return bytes.empty();
}

// False means that the stream ended or the socket was abandoned before the room was full; bytes
// received until then stay at its front.
bool Socket::ReceiveAll(std::span<uint8_t> room)
{
    while (!room.empty() && !m_IsAbandoned) {
        Poll(POLLIN, kNoTimeout);
        const std::optional<size_t> count = Receive(room);
        if (!count) {
            break;
        }
        room = room.subspan(*count);
    }
    return room.empty();
}

void Socket::Wait(bool wantsToSend)
{
    Poll(static_cast<short>(POLLIN | (wantsToSend ? POLLOUT : 0)), kNoTimeout);
}

void Socket::Abandon()
{
    // The flag must be set before the wake: a waiter woken first could clear the signal, find no
    // flag and sleep again.
    m_IsAbandoned = true;
    Wake();
}

bool Socket::Poll(short events, int timeoutMs)
{
    std::array<pollfd, 2> watched{{{.fd = m_Socket.Get(), .events = events}, {.fd = m_Wake.Get(), .events = POLLIN}}};
    // The signal is used up by the clearing below, so after Abandon it is the flag that keeps
    // later polls from blocking.
    poll(watched.data(), watched.size(), m_IsAbandoned ? 0 : timeoutMs);
    if (watched[1].revents != 0) {
        m_Wake.Clear();
    }
    return watched[0].revents != 0;
}

} // namespace QEL
