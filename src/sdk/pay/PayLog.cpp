#include "sdk/pay/PayLog.h"

#include "base/text/Strings.h"
#include "sdk/eventlog/UploadLogUtil.h"
#include "sdk/util/LogUtil.h"
#include "sdk/util/Secrets.h"

#include <mutex>
#include <set>

namespace ZUB::PayLog {
namespace {

/// Tokens are long; shorter values could stand in a text by chance.
constexpr size_t kShortestSecret = 8;

struct Remembered
{
    std::mutex Mutex;
    std::set<std::string, std::less<>> Values;
};

Remembered& Secrets()
{
    static Remembered remembered;
    return remembered;
}

std::string ReplaceRemembered(std::string text)
{
    Remembered& remembered = Secrets();
    const std::scoped_lock lock(remembered.Mutex);
    for (const std::string& secret : remembered.Values) {
        if (text.find(secret) != std::string::npos) {
            text = Replace(text, secret, ZUB::Secrets::kMask);
        }
    }
    return text;
}

} // namespace

void RememberSecret(std::string_view secret)
{
    if (secret.size() < kShortestSecret) {
        return;
    }
    Remembered& remembered = Secrets();
    const std::scoped_lock lock(remembered.Mutex);
    remembered.Values.emplace(secret);
}

std::string Mask(std::string_view text)
{
    return ReplaceRemembered(ZUB::Secrets::MaskText(text));
}

std::string MaskData(const PayData& data)
{
    if (const Json* json = data.AsJson(); json && !json->IsString()) {
        return ReplaceRemembered(json->IsNull() ? "" : ZUB::Secrets::Mask(*json).Dump());
    }
    return Mask(std::string_view(data.Text()));
}

void Log(std::string_view text)
{
    if (const LogUtil* log = LogUtil::I()) {
        log->Log(Mask(text));
    }
}

void Batch(const std::string& action, std::string_view message, const std::string& platform)
{
    UploadLogUtil::Instance().SaveBatchLog(action, Mask(message), platform);
}

void Event(const std::string& action, PayCode code, std::string_view message, const std::string& platform,
           const std::optional<std::string>& extension)
{
    Event(action, EnumName(code), message, platform, extension);
}

void Event(const std::string& action, const std::string& code, std::string_view message, const std::string& platform,
           const std::optional<std::string>& extension)
{
    const std::optional<std::string> masked =
        extension ? std::optional(Mask(std::string_view(*extension))) : std::nullopt;
    UploadLogUtil::Instance().UploadCallback(action, code, Mask(message), platform, masked);
}

void Reset()
{
    Remembered& remembered = Secrets();
    const std::scoped_lock lock(remembered.Mutex);
    remembered.Values.clear();
}

} // namespace ZUB::PayLog
