#include "sandbox/game/Listener.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <system_error>

namespace sandbox {
namespace {

void Require(bool succeeded)
{
    if (!succeeded) {
        throw std::system_error(errno, std::generic_category(), "the sandbox cannot listen on loopback");
    }
}

void SwitchOn(const Descriptor& socket, int level, int option)
{
    const int on = 1;
    setsockopt(socket.Get(), level, option, &on, sizeof on);
}

/// Port 0 has the system pick one. An empty descriptor if the port is taken.
Descriptor Bind(int port)
{
    Descriptor bound(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    // Lets a restarted server take its port again while the connections of its last run linger.
    SwitchOn(bound, SOL_SOCKET, SO_REUSEADDR);
    const sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port)), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    if (bind(bound.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        Require(errno == EADDRINUSE || errno == EACCES);
        return {};
    }
    return bound;
}

} // namespace

Listener::Listener(int port)
{
    if (port > 0) {
        m_Socket = Bind(port);
        m_Port = port;
    }
    // A socket keeps its port after it stops listening only if it has asked for that port by number.
    while (!m_Socket) {
        const Descriptor probe = Bind(0);
        Require(static_cast<bool>(probe));
        sockaddr_in address{};
        socklen_t size = sizeof address;
        Require(getsockname(probe.Get(), reinterpret_cast<sockaddr*>(&address), &size) == 0);
        m_Port = ntohs(address.sin_port);
        m_Socket = Bind(m_Port);
    }
    SetListening(true);
}

void Listener::SetListening(bool listening)
{
    // A shut-down socket that is shut down again keeps that mark when it listens anew, and hands it to every
    // connection it accepts, which then reads as closed at once.
    if (listening == m_IsListening) {
        return;
    }
    if (listening) {
        Require(listen(m_Socket.Get(), SOMAXCONN) == 0);
    } else {
        shutdown(m_Socket.Get(), SHUT_RD);
    }
    m_IsListening = listening;
}

std::optional<Listener::Client> Listener::Accept()
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    Descriptor accepted(
        accept4(m_Socket.Get(), reinterpret_cast<sockaddr*>(&address), &size, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!accepted) {
        return std::nullopt;
    }
    SwitchOn(accepted, IPPROTO_TCP, TCP_NODELAY);
    return Client{std::move(accepted), ntohs(address.sin_port)};
}

bool Listener::HasWaiting() const
{
    pollfd ready{.fd = m_Socket.Get(), .events = POLLIN};
    return ::poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0;
}

} // namespace sandbox
