/*
 * Gathers helpers that describe the device's network and convert bytes to and from lists of
 * numbers. The two interface queries share one walk over the system's list, each supplying a
 * function that turns an address into text, or into "" to pass it over. The two list conversions
 * share one check of the base, and an unsupported base gives a warning and an empty result instead
 * of an exception.
 */
#include "net/socket/NetUtils.h"

#include "base/bytes/Encoding.h"
#include "base/crypto/Hash.h"
#include "base/text/FormatError.h"
#include "base/text/Strings.h"
#include "core/log/D.h"
#include "engine/platform/Device.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <ifaddrs.h>
#include <netpacket/packet.h>

#include <charconv>

namespace QEL::NetUtils {
namespace {

bool CheckBase(int base)
{
    const bool isKnown = base == 2 || base == 10 || base == 16;
    if (!isKnown) {
        D::I().Warning("NetUtils.ByteArray2LogString() error, n = {0}", base);
    }
    return isKnown;
}

uint8_t ParseByte(const std::string& digits, int base)
{
    uint32_t value = 0;
    const char* const end = digits.data() + digits.size();
    // Stopping before the end is refused too, so "1G" fails in base 16. In base 10, "256" is
    // refused, while in base 2 "100000001" reads as 257 and the cast keeps 1.
    const std::from_chars_result result = std::from_chars(digits.data(), end, value, base);
    // Binary numbers may have 32 digits, of which the last eight count.
    if (result.ec != std::errc() || result.ptr != end || (base != 2 && value > UINT8_MAX)) {
        throw FormatError(Format("'{0}' is not a byte in base {1}.", digits, base));
    }
    return static_cast<uint8_t>(value);
}

/// The first text that `describe` gives for an interface address of the family.
template <class Address>
std::string FirstOfInterfaces(int family, std::string (*describe)(const Address&))
{
    ifaddrs* first = nullptr;
    getifaddrs(&first);
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(first, freeifaddrs);

    std::string text;
    for (const ifaddrs* entry = first; entry && text.empty(); entry = entry->ifa_next) {
        // An interface may have no address at all, hence the null test. The family must be the one
        // that the Address type describes, since the cast below relies on it.
        if (entry->ifa_addr && entry->ifa_addr->sa_family == family) {
            text = describe(*reinterpret_cast<const Address*>(entry->ifa_addr));
        }
    }
    return text;
}

std::string HardwareAddress(const sockaddr_ll& link)
{
    // The length is cut to what the array can hold, so the span never reaches past it.
    const ByteSpan address(link.sll_addr, std::min<size_t>(link.sll_halen, sizeof link.sll_addr));
    // An address of zeros alone gives "", and so does one of no bytes, for which all_of is true;
    // the search then moves on to the next interface.
    return std::ranges::all_of(address, std::logical_not()) ? "" : ToUpper(ToHex(address));
}

std::string PrivateAddress(const sockaddr_in& address)
{
    std::array<char, INET_ADDRSTRLEN> digits{};
    const std::string text = inet_ntop(AF_INET, &address.sin_addr, digits.data(), digits.size());
    return text.starts_with("172.") || text.starts_with("192.") ? text : "";
}

} // namespace

std::optional<IpAddress> ParseIpAddressV6(const std::string& text)
{
    try {
        const std::vector<IpAddress> addresses = IpAddress::Resolve(text);
        const auto v6 = std::ranges::find_if(addresses, &IpAddress::IsV6);
        // Resolve throws instead of giving an empty list, so back() has an element to return.
        return v6 != addresses.end() ? *v6 : addresses.back();
    } catch (const std::runtime_error& error) {
        D::I().Warning(error.what());
        return std::nullopt;
    }
}

std::string ByteArray2String(ByteSpan bytes, int base)
{
    if (!CheckBase(base)) {
        return "";
    }
    // The join applies the format to each byte but writes the brackets once: the bytes 1 and 255
    // give "[01, FF]", "[1, 255]" or "[00000001, 11111111]".
    const char* const format = base == 16 ? "[{:02X}]" : base == 10 ? "[{}]" : "[{:08b}]";
    return fmt::format(fmt::runtime(format), fmt::join(bytes, ", "));
}

Bytes String2ByteArray(std::string_view text, int base)
{
    Bytes bytes;
    if (CheckBase(base)) {
        for (const std::string& piece : Split(text, ',')) {
            const std::string digits(Trim(piece));
            bytes.push_back(digits.empty() ? 0 : ParseByte(digits, base));
        }
    }
    return bytes;
}

std::string GetMacAddress()
{
    return FirstOfInterfaces(AF_PACKET, HardwareAddress);
}

std::string GetIPAddress()
{
    return FirstOfInterfaces(AF_INET, PrivateAddress);
}

std::string GetMd5(std::string_view text)
{
    return ToUpper(Md5Hex(text));
}

bool IsNetWorkReachable()
{
    return Device::Reachability() != NetworkReachability::NotReachable;
}

} // namespace QEL::NetUtils
