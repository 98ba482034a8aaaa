#pragma once

#include "base/bytes/Bytes.h"
#include "net/Fwd.h"
#include "net/socket/IpAddress.h"

#include <optional>
#include <string>
#include <string_view>

/// Small facts about the device's network, and bytes as readable lists. For any thread.
namespace QEL::NetUtils {

/// A literal address as it is. For a name, its first IPv6 address, or else its last.
std::optional<IpAddress> ParseIpAddressV6(const std::string& text);

/// "[01, FF]", in base 2, 10 or 16.
std::string ByteArray2String(ByteSpan bytes, int base);
/// Reads "01, FF". An empty piece is 0; one that is no byte throws FormatError.
Bytes String2ByteArray(std::string_view text, int base);

/// The first hardware address among the device's interfaces, as upper-case digits; or "".
std::string GetMacAddress();
/// The device's first IPv4 address that begins with "172." or "192."; or "".
std::string GetIPAddress();

/// In upper-case digits.
std::string GetMd5(std::string_view text);

bool IsNetWorkReachable();

} // namespace QEL::NetUtils
