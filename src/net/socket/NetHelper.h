#pragma once

#include "base/bytes/Bytes.h"
#include "net/Fwd.h"
#include "net/socket/IpAddress.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

/// The transport's byte order, and its choice of an address. For any thread.
namespace QEL::NetHelper {

/// The order of every length and checksum on the wire. Set it only while there is no connection.
inline bool NetBigEndian = false;

constexpr size_t kLengthSize = 4;

std::array<uint8_t, kLengthSize> ToBytes(uint32_t value);
/// The first four bytes, which must be there. Inline, as the frame reader reads one for every frame.
inline uint32_t ToUInt32(ByteSpan bytes)
{
    static_assert(std::endian::native == std::endian::little);
    uint32_t value = 0;
    std::memcpy(&value, bytes.first<kLengthSize>().data(), kLengthSize);
    return NetBigEndian ? __builtin_bswap32(value) : value;
}

/// A literal address as it is; for a name, its only address, or the first that accepts a connection. It may block.
std::optional<IpAddress> ParseIpAddressV6(const std::string& address, int port);
/// Tries all of them in order, with more patience in each of three rounds.
std::optional<IpAddress> FirstReachable(const std::vector<IpAddress>& addresses, int port);
/// Whether a connection is accepted within `timeout` milliseconds.
bool Reachable(const IpAddress& address, int port, int timeout);

} // namespace QEL::NetHelper
