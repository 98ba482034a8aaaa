#include "core/log/appenders/UdpLogSink.h"

#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "core/log/LogAppenderContext.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace QEL {
namespace {

constexpr size_t kLargestDatagram = 60'000;

} // namespace

UdpLogSink::~UdpLogSink()
{
    Close();
}

void UdpLogSink::Configure(const LogAppenderContext& context)
{
    Close();
    m_Prefix = Format("[{0}] [{1}] [{2}] ", context.Get(LogAppenderContext::kGameId),
                      context.Get(LogAppenderContext::kEnv), context.Get(LogAppenderContext::kUdid));

    const std::string ip = context.Get("udp.IP");
    if (ip.empty()) {
        return;
    }
    sockaddr_in collector{};
    collector.sin_family = AF_INET;
    collector.sin_port = htons(ParseOr<uint16_t>(context.Get("udp.Port"), 0));
    if (inet_pton(AF_INET, ip.c_str(), &collector.sin_addr) != 1 || collector.sin_port == 0) {
        throw std::invalid_argument("udp.IP and udp.Port are no IPv4 address and port");
    }
    m_Socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_Socket < 0 || connect(m_Socket, reinterpret_cast<const sockaddr*>(&collector), sizeof collector) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot reach the log collector");
    }
}

void UdpLogSink::Write(std::span<const std::string> lines)
{
    if (m_Socket < 0) {
        return;
    }
    for (const std::string& line : lines) {
        // The stream is best effort: most of the time nobody listens, and a record longer than a datagram is cut.
        const std::string datagram = m_Prefix + line;
        send(m_Socket, datagram.data(), std::min(datagram.size(), kLargestDatagram), 0);
    }
}

void UdpLogSink::Close()
{
    if (m_Socket >= 0) {
        close(std::exchange(m_Socket, -1));
    }
}

} // namespace QEL
