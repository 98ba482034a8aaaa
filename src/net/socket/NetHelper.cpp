#include "net/socket/NetHelper.h"

#include "base/log/Log.h"
#include "base/text/Format.h"
#include "base/time/Stopwatch.h"
#include "net/socket/Socket.h"

#include <bit>
#include <chrono>
#include <cstring>

namespace QEL::NetHelper {
namespace {

constexpr std::array kProbeTimeouts{500, 2000, 30'000};

/// Turns the machine's order into the wire's, and back.
uint32_t GetTransferUInt(uint32_t value)
{
    static_assert(std::endian::native == std::endian::little);
    return NetBigEndian ? __builtin_bswap32(value) : value;
}

} // namespace

std::array<uint8_t, kLengthSize> ToBytes(uint32_t value)
{
    return std::bit_cast<std::array<uint8_t, kLengthSize>>(GetTransferUInt(value));
}

std::optional<IpAddress> ParseIpAddressV6(const std::string& address, int port)
{
    if (std::optional<IpAddress> literal = IpAddress::TryParse(address)) {
        return literal;
    }
    try {
        const std::vector<IpAddress> addresses = IpAddress::Resolve(address);
        return addresses.size() == 1 ? addresses.front() : FirstReachable(addresses, port);
    } catch (const std::runtime_error& error) {
        LogWarning(error.what());
        return std::nullopt;
    }
}

std::optional<IpAddress> FirstReachable(const std::vector<IpAddress>& addresses, int port)
{
    for (const int timeout : kProbeTimeouts) {
        for (const IpAddress& address : addresses) {
            if (Reachable(address, port, timeout)) {
                return address;
            }
        }
    }
    return std::nullopt;
}

bool Reachable(const IpAddress& address, int port, int timeout)
{
    // Only an accepted connect counts: an address that refuses at once would be chosen before one that serves, and
    // the game's connect to it would fail for certain.
    const Stopwatch watch = Stopwatch::StartNew();
    bool accepted = false;
    Guarded([&] {
        accepted = Socket({address, port}).Connect(std::chrono::milliseconds(timeout)) == Socket::Outcome::Connected;
    });
    LogInfo(Format("Reachable : {0}:{1} {2} in {3}ms timeout {4}ms", address, port, accepted,
                   watch.ElapsedMilliseconds(), timeout));
    return accepted;
}

} // namespace QEL::NetHelper
