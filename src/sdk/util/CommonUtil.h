#pragma once

#include "base/json/Json.h"
#include "base/time/DateTime.h"
#include "engine/java/JavaObject.h"
#include "engine/tasks/Task.h"
#include "sdk/login/Platform.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Small helpers of the SDK's services.
namespace ZUB::CommonUtil {

/// Starts the character's heartbeat, unless it has been started.
void InitLogHeartBeat();

int64_t CurrentTimeMillis();
/// Whether the latest accepted call of that name was at most `apiInvokeInterval` milliseconds ago. If not, this one
/// is accepted. Main thread.
bool IsApiInvokedTooQuick(const std::string& apiName, int64_t apiInvokeInterval);

/// Writes every byte as "%xx", letters and digits too.
std::string UrlEncode(std::string_view text);
std::string EncodeBase64(std::string_view text);
std::string DecodeBase64(std::string_view text, std::string_view def = "");
std::string GetMd5(std::string_view text);

/// The JSON object in a text; `def` if the text is blank or no JSON, and null for JSON of another type.
Json String2dict(std::string_view text, Json def = {});
/// The values as text.
OrderedMap<std::string, std::string> DictObj2Str(const JsonObject& map);
JsonObject DictStr2Obj(const OrderedMap<std::string, std::string>& map);

/// Reads a record through `T::FromJson` from an object, or from the text of one. None for anything else.
template <class T>
std::optional<T> Convert2Object(const Json& value)
{
    const Json object = value.IsString() ? String2dict(value.AsString()) : value;
    try {
        return object.IsObject() ? std::optional<T>(T::FromJson(object)) : std::nullopt;
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

/// Case-blind; `Unknown` for any other text.
Login::Platform GetPlatformFromType(std::string_view name);
/// The SDK reports all of a service's error codes as its one code for failure.
int ConvertServerCode(int code);

/// The machine's first IPv4 address, or "".
std::string GetIP();
/// The address under which the world sees the device, or "".
Task<std::string> GetCommunalIP();

JavaObject GetAndroidCurrentActivity();
/// False only while the check is switched on and the player can mend what is wrong, which a dialog then offers.
bool isGooglePlayServicesAvailable();

/// The message of the exception that is being handled.
std::string CurrentExceptionMessage();

} // namespace ZUB::CommonUtil
