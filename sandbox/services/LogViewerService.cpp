/*
 * Runs a UDP server on loopback that answers login challenges and collects log lines. The
 * constructor binds the socket and keeps the port, but nothing is read until StartServing starts
 * the thread. That thread loops in Run, which takes one JSON datagram at a time and either answers
 * its challenge through Answer or stores its log text. The log list is shared with callers of Logs
 * under a lock.
 */
#include "sandbox/services/LogViewerService.h"

#include "base/crypto/Hash.h"
#include "base/crypto/SecureRandom.h"
#include "base/json/Json.h"
#include "base/log/Log.h"
#include "base/text/Parse.h"
#include "sandbox/Sandbox.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace sandbox {

namespace {

std::string MakeKey()
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string key;
    // 256 is a multiple of 64, so the remainder favours no character. Byte 65, for example, gives
    // index 1, "B".
    for (const std::uint8_t byte : base::SecureRandomBytes(64)) {
        key += kAlphabet[byte % 64];
    }
    return key;
}

/// A UDP socket on loopback at that port, or at one that the system picks where it is 0 or taken.
int BindOnLoopback(int port)
{
    const int bound = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (bound >= 0 && ::bind(bound, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(bound);
        // The retry asks for port 0, and a failure there gives -1, so the recursion goes one step
        // deep at most.
        return port == 0 ? -1 : BindOnLoopback(0);
    }
    return bound;
}

} // namespace

LogViewerService::LogViewerService(Sandbox& sandbox) : Key(sandbox.Kept("remote_console_key", MakeKey))
{
    // The port of the last run, where it is free, so that a restarted sandbox is the same server to the clients.
    m_Socket = BindOnLoopback(ParseOr<int>(sandbox.Kept("remote_console_port", [] { return std::string("0"); }), 0));
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    // The socket may have got another port than the one asked for, so the real one is read back
    // from the system.
    if (m_Socket < 0 || ::getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("the log viewer found no UDP port on loopback");
    }
    m_Port = ntohs(address.sin_port);
    // Kept after the bind, so that the next run tries the port that is really in use.
    sandbox.Keep("remote_console_port", std::to_string(m_Port));
    // Without a timeout recvfrom could block for good and the thread would not see a stop request.
    // With it, the loop looks again about every 100 milliseconds.
    timeval timeout{0, 100 * 1000};
    ::setsockopt(m_Socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
}

void LogViewerService::StartServing()
{
    // A challenge that came during the start waits in the socket until now.
    if (!m_Thread.joinable()) {
        m_Thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
    }
}

LogViewerService::~LogViewerService()
{
    // The thread must have ended before the socket is closed, since Run still reads from it. If
    // serving never started, there is no thread to join and the stop request does nothing.
    m_Thread.request_stop();
    if (m_Thread.joinable()) {
        m_Thread.join();
    }
    ::close(m_Socket);
}

std::vector<std::string> LogViewerService::Logs() const
{
    const std::scoped_lock lock(m_Lock);
    return m_Logs;
}

void LogViewerService::Run(const std::stop_token& stop)
{
    // Larger than any UDP payload over IPv4, so no datagram is cut off.
    char buffer[65536];
    while (!stop.stop_requested()) {
        sockaddr_in sender{};
        socklen_t length = sizeof(sender);
        const ssize_t received =
            ::recvfrom(m_Socket, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&sender), &length);
        // A timeout gives -1 and an empty datagram 0; both lead back to the stop check.
        if (received <= 0) {
            continue;
        }
        const std::optional<base::Json> message =
            base::Json::TryParse(std::string_view(buffer, static_cast<size_t>(received)));
        if (!message || !message->IsObject()) {
            continue;
        }
        // The challenge is looked at first, so a message with both members counts as a login and
        // its log text is not stored.
        if (const base::Json& challenge = message->Get("loginStr"); challenge.IsString()) {
            ++m_Logins;
            Answer(challenge.AsString(), &sender, length);
        } else if (const base::Json& log = message->Get("log"); log.IsString()) {
            const std::scoped_lock lock(m_Lock);
            m_Logs.push_back(log.AsString());
        }
    }
}

void LogViewerService::Answer(const std::string& challenge, const void* sender, unsigned length)
{
    if (StrangerAnswersFirst) {
        const int stranger = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in other{};
        other.sin_family = AF_INET;
        ::inet_pton(AF_INET, "127.0.0.2", &other.sin_addr);
        // With port 0 the system picks one. The client then gets a wrong answer from another
        // address before the right one; if the bind fails, only the right one is sent.
        if (stranger >= 0 && ::bind(stranger, reinterpret_cast<sockaddr*>(&other), sizeof(other)) == 0) {
            const std::string wrong = "wrong answer";
            ::sendto(stranger, wrong.data(), wrong.size(), 0, static_cast<const sockaddr*>(sender), length);
        }
        if (stranger >= 0) {
            ::close(stranger);
        }
    }
    // The proof is the MD5 of the challenge followed by the key, in hex. It leaves through the
    // serving socket, so it comes from the port that the client wrote to.
    const std::string answer = base::Md5Hex(challenge + Key);
    ::sendto(m_Socket, answer.data(), answer.size(), 0, static_cast<const sockaddr*>(sender), length);
}

} // namespace sandbox
