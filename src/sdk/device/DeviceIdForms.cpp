#include "sdk/device/DeviceIdForms.h"

#include "base/crypto/SecureRandom.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace ZUB::DeviceIdForms {
namespace {

bool IsLowerHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

} // namespace

bool IsAndroidId(std::string_view id)
{
    return id.empty() || (id.size() == kAndroidIdLength && std::ranges::all_of(id, IsLowerHex));
}

bool IsGuid(std::string_view id)
{
    return base::IsGuidDigits(id);
}

bool IsAdvertisingId(std::string_view id)
{
    constexpr std::array<size_t, 4> kHyphens{8, 13, 18, 23};
    if (id.size() != 36) {
        return false;
    }
    for (size_t at = 0; at < id.size(); ++at) {
        const bool hyphen = std::ranges::find(kHyphens, at) != kHyphens.end();
        if (hyphen ? id[at] != '-' : std::isxdigit(static_cast<unsigned char>(id[at])) == 0) {
            return false;
        }
    }
    return true;
}

bool IsUdid(std::string_view udid)
{
    if (const size_t at = udid.find('$'); at != std::string_view::npos) {
        return IsAndroidId(udid.substr(0, at)) && IsGuid(udid.substr(at + 1));
    }
    if (const size_t at = udid.find('@'); at != std::string_view::npos) {
        return IsAndroidId(udid.substr(0, at)) && IsAdvertisingId(udid.substr(at + 1));
    }
    return IsAdvertisingId(udid);
}

} // namespace ZUB::DeviceIdForms
