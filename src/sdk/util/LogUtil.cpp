/*
 * Passes the SDK's messages to the general log while an atomic switch is on; the null pointer from
 * I() is how callers learn that it is off.
 */
#include "sdk/util/LogUtil.h"

#include "base/log/Log.h"

#include <atomic>

namespace ZUB {
namespace {

std::atomic<bool> isEnabled = false;

} // namespace

const LogUtil* LogUtil::I()
{
    static constexpr LogUtil kInstance;
    return isEnabled ? &kInstance : nullptr;
}

void LogUtil::SetInternalLogEnable(bool enable)
{
    isEnabled = enable;
    // Written straight to the general log, so switching off is recorded too.
    LogInfo(enable ? "enable sdkzub log" : "disable sdkzub log");
}

bool LogUtil::GetInternalLogEnable()
{
    return isEnabled;
}

void LogUtil::Log(std::string_view message, std::string_view tag) const
{
    LogInfo(Concat(Tag, tag, ": ", message));
}

void LogUtil::LogWarning(std::string_view message) const
{
    // Without `base::` the name would find this member and call itself.
    base::LogWarning(message);
}

void LogUtil::LogError(std::string_view message) const
{
    base::LogError(message);
}

} // namespace ZUB
