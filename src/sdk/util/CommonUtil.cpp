/*
 * Gathers the small helpers that other SDK code leans on: time and call throttling, text
 * encodings, lenient JSON conversion, address lookup and the Google Play services check. Most are
 * stateless wrappers that turn bad input into a fallback value instead of an exception. The
 * throttle and the Play services check also depend on shared state in GlobalUtil.
 */
#include "sdk/util/CommonUtil.h"

#include "base/bytes/Encoding.h"
#include "base/crypto/Hash.h"
#include "base/text/Regex.h"
#include "base/time/Clock.h"
#include "core/settings/ClientSettings.h"
#include "engine/http/Http.h"
#include "engine/java/Java.h"
#include "engine/platform/Device.h"
#include "sdk/device/DeviceServices.h"
#include "sdk/gateway/LogHeartBeat.h"
#include "sdk/request/Results.h"
#include "sdk/util/GlobalUtil.h"
#include "sdk/util/LogUtil.h"

namespace ZUB::CommonUtil {
namespace {

constexpr int kPlayServicesRequestCode = 65820;

bool CheckPlayServices()
{
    DeviceServices& services = DeviceServices::Current();
    const int state = services.PlayServicesState();
    if (state == DeviceServices::kPlayServicesReady) {
        SdkLog("ZUB=>GPay isGooglePlayServicesAvailable...2...true");
        return true;
    }
    // A state that the user cannot resolve counts as available, so false is returned only after
    // the dialog has been asked for.
    if (!services.IsUserResolvable(state)) {
        SdkLog("ZUB=>GPay isGooglePlayServicesAvailable... 1...true");
        return true;
    }
    SdkLog("ZUB=>GPay isGooglePlayServicesAvailable...false resultCode:{0}", state);
    services.ShowPlayServicesDialog(state, kPlayServicesRequestCode);
    return false;
}

} // namespace

void InitLogHeartBeat()
{
    LogHeartBeat::Start();
}

int64_t CurrentTimeMillis()
{
    return Clock::UnixMilliseconds();
}

// Tells whether the call comes too soon, and records its time only if it does not. With an
// interval of 1000 and a last call at 5000, a call at 6000 is refused and one at 6001 passes.
// Refused calls leave the stored time alone, so constant retrying does not extend the wait.
bool IsApiInvokedTooQuick(const std::string& apiName, int64_t apiInvokeInterval)
{
    const int64_t now = CurrentTimeMillis();
    if (now - GlobalUtil::sApiInvokedTimeCache.GetOr(apiName) <= apiInvokeInterval) {
        return true;
    }
    GlobalUtil::sApiInvokedTimeCache[apiName] = now;
    return false;
}

// Every byte as two hex digits: with one for a byte below 16, a line feed gave "%a", which no server decodes.
std::string UrlEncode(std::string_view text)
{
    // Letters and digits are encoded as well, so the result is three times as long as the input:
    // "A b" becomes "%41%20%62".
    std::string encoded;
    for (const uint8_t& byte : AsBytes(text)) {
        encoded += "%" + ToHex({&byte, 1});
    }
    return encoded;
}

std::string EncodeBase64(std::string_view text)
{
    return ToBase64(AsBytes(text));
}

std::string DecodeBase64(std::string_view text, std::string_view def)
{
    const std::optional<Bytes> bytes = TryFromBase64(text);
    return bytes ? ToText(*bytes) : std::string(def);
}

std::string GetMd5(std::string_view text)
{
    return Md5Hex(text);
}

// The default stands in only for text that does not parse. Valid JSON of another kind, such as
// "[1,2]", gives a default-constructed Json instead, so a caller passing its own default must
// expect both.
Json String2dict(std::string_view text, Json def)
{
    std::optional<Json> value = Json::TryParse(text);
    if (!value) {
        return def;
    }
    return value->IsObject() ? std::move(*value) : Json();
}

OrderedMap<std::string, std::string> DictObj2Str(const JsonObject& map)
{
    OrderedMap<std::string, std::string> texts;
    for (const auto& [key, value] : map) {
        texts[key] = value.Text();
    }
    return texts;
}

JsonObject DictStr2Obj(const OrderedMap<std::string, std::string>& map)
{
    return Json::ObjectOf(map).AsObject();
}

Login::Platform GetPlatformFromType(std::string_view name)
{
    return TryParseEnum<Login::Platform>(name, true).value_or(Login::Platform::Unknown);
}

int ConvertServerCode(int /*code*/)
{
    return Codes::CODE_FAIL;
}

std::string GetIP()
{
    return Device::LocalAddress();
}

Task<std::string> GetCommunalIP()
{
    const std::string site = QEL::ClientSettings::Current().IpLookupUrl;
    const HttpResponse page = co_await Http::SendAsync({.Url = site + "/static/customercare/yourip.asp"});
    // The lazy group stops at the first closing tag, so "<h2>a</h2><h2>b</h2>" yields "a"; a
    // greedy one would run on to the last.
    const std::optional<RegexMatch> heading = Regex("<h2>(.*?)</h2>").Match(page.Text());
    // A page with an error status gives empty text even if it has a heading.
    co_return page.IsSuccess() && heading ? (*heading)[1] : "";
}

JavaObject GetAndroidCurrentActivity()
{
    return Java::CurrentActivity();
}

bool isGooglePlayServicesAvailable()
{
    SdkLog("ZUB=>GPay isGooglePlayServicesAvailable check:{0}", GlobalUtil::sGooglePlayServiceCheck);
    if (!GlobalUtil::sGooglePlayServiceCheck) {
        SdkLog("ZUB=>GPay isGooglePlayServicesAvailable...not check, return true");
        return true;
    }
    try {
        return CheckPlayServices();
    } catch (...) {
        // A check that throws counts as available, so a failure in the lookup does not hold the
        // caller up.
        SdkLog("ZUB=>GPay isGooglePlayServicesAvailable ex:{0}", CurrentExceptionMessage());
        return true;
    }
}

// Rethrows the exception being handled in order to learn its type, so it may be called only while
// a catch block is active; with no current exception, the bare throw ends the program.
std::string CurrentExceptionMessage()
{
    try {
        throw;
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "unknown exception";
    }
}

} // namespace ZUB::CommonUtil
