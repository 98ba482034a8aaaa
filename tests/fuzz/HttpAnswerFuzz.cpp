// Every service answers the client over HTTP, and whoever sits between them can change the answer. Whatever bytes
// come back, the HTTP client ends the request in one of its states without throwing, its headers are names without a
// colon and values without the spaces around them, and a body that is taken piece by piece reaches its taker whole and
// stays out of the response; a status that is no success keeps its body in the response.
//
// A server on loopback answers every request with the input, after the request's head, and closes. The first byte
// picks the method and whether the body is taken piece by piece. A redirect to another server on loopback reaches a
// closed port; one to any other address goes to a proxy on a closed loopback port, so that nothing leaves the machine.

#include "FuzzChecks.h"
#include "base/files/Descriptor.h"
#include "base/text/Format.h"
#include "engine/http/Http.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

using base::Descriptor;
using namespace engine;
using fuzz::Require;

/// A socket on loopback at a port of the system's choice; it listens only if asked, else any connection to it is
/// refused for as long as it stays bound.
Descriptor Bound(bool listens)
{
    Descriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    Require(::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    Require(!listens || ::listen(socket.Get(), 16) == 0);
    return socket;
}

int PortOf(const Descriptor& socket)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    Require(::getsockname(socket.Get(), reinterpret_cast<sockaddr*>(&address), &length) == 0);
    return ntohs(address.sin_port);
}

/// Answers each connection with the current answer once the request's head is in, or once nothing more comes.
class Server
{
public:
    Server() : m_Socket(Bound(true)), m_Port(PortOf(m_Socket)), m_Thread([this] { Serve(); }) {}

    int Port() const { return m_Port; }

    void SetAnswer(std::string answer)
    {
        const std::scoped_lock lock(m_Mutex);
        m_Answer = std::move(answer);
    }

private:
    [[noreturn]] void Serve()
    {
        for (;;) {
            const Descriptor connection(::accept4(m_Socket.Get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (!connection) {
                continue;
            }
            ReadHead(connection);
            std::string answer;
            {
                const std::scoped_lock lock(m_Mutex);
                answer = m_Answer;
            }
            for (std::string_view left = answer; !left.empty();) {
                const ssize_t sent = ::send(connection.Get(), left.data(), left.size(), MSG_NOSIGNAL);
                if (sent <= 0) {
                    break;
                }
                left.remove_prefix(static_cast<size_t>(sent));
            }
            ::shutdown(connection.Get(), SHUT_WR);
            // What the client still sends is read and dropped, so that the close resets nothing it has not read.
            ReadHead(connection);
        }
    }

    static void ReadHead(const Descriptor& connection)
    {
        std::string head;
        char buffer[4096];
        pollfd waiting{.fd = connection.Get(), .events = POLLIN, .revents = 0};
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536 && ::poll(&waiting, 1, 200) > 0) {
            const ssize_t count = ::recv(connection.Get(), buffer, sizeof buffer, 0);
            if (count <= 0) {
                return;
            }
            head.append(buffer, static_cast<size_t>(count));
        }
    }

    Descriptor m_Socket;
    int m_Port;
    std::mutex m_Mutex;
    std::string m_Answer;
    std::thread m_Thread;
};

/// Every address but loopback goes through a proxy that refuses, however a redirect names it.
const Descriptor& ClosedProxy()
{
    static const Descriptor kClosed = [] {
        Descriptor closed = Bound(false);
        const std::string proxy = base::Format("http://127.0.0.1:{0}", PortOf(closed));
        for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY"}) {
            ::setenv(name, proxy.c_str(), 1);
        }
        ::unsetenv("no_proxy");
        ::unsetenv("NO_PROXY");
        return closed;
    }();
    return kClosed;
}

bool IsTrimmed(std::string_view text)
{
    return text.empty() || (text.front() != ' ' && text.back() != ' ' && text.front() != '\t' && text.back() != '\t');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Descriptor& proxy = ClosedProxy();
    (void)proxy;
    // Never ended: its thread waits for connections until the process exits.
    static Server& server = *new Server;
    if (size < 1) {
        return 0;
    }
    server.SetAnswer(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    const bool isPieceByPiece = (data[0] & 1) != 0;
    std::string pieces;
    HttpRequest request{.Url = base::Format("http://127.0.0.1:{0}/answer", server.Port()),
                        .Method = (data[0] & 2) != 0 ? HttpMethod::Head : HttpMethod::Get,
                        .ConnectTimeout = TimeSpan::FromSeconds(5),
                        .Timeout = TimeSpan::FromSeconds(5)};
    if (isPieceByPiece) {
        request.OnData = [&](ByteSpan piece) {
            pieces.append(reinterpret_cast<const char*>(piece.data()), piece.size());
        };
    }
    const HttpResponse response = Http::SendBlocking(std::move(request));
    Require(response.State == HttpState::Finished || response.State == HttpState::Error ||
            response.State == HttpState::TimedOut || response.State == HttpState::ConnectionTimedOut);
    Require(response.State != HttpState::Finished || response.Error.empty());
    for (const auto& [name, value] : response.Headers) {
        Require(name.find(':') == std::string::npos && IsTrimmed(name) && IsTrimmed(value));
    }
    if (!isPieceByPiece || !response.HasSuccessStatus()) {
        Require(pieces.empty());
    } else {
        Require(response.Body.empty());
    }
    return 0;
}
