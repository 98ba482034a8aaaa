#pragma once

#include <string_view>

namespace ZUB {

/// The forms of the ids that make the device's id, exactly as the client writes them. An id that the client reads back
/// from a file that does not check itself is taken only in its form: a damaged one would otherwise become the id of
/// the device, and with it a new character. Any thread.
namespace DeviceIdForms {

/// How many hexadecimal digits the android id has.
inline constexpr size_t kAndroidIdLength = 16;

/// Empty, which a device that tells none gives, or 16 lower-case hexadecimal digits.
bool IsAndroidId(std::string_view id);
/// 32 lower-case hexadecimal digits.
bool IsGuid(std::string_view id);
/// An advertising id as devices give it: hexadecimal digits in groups of 8-4-4-4-12.
bool IsAdvertisingId(std::string_view id);
/// "android id$GUID", "android id@advertising id" or the advertising id alone.
bool IsUdid(std::string_view udid);

} // namespace DeviceIdForms
} // namespace ZUB
