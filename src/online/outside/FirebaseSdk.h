#pragma once

#include "base/object/Callback.h"
#include "base/time/TimeSpan.h"
#include "online/outside/OutsideSdk.h"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace QEL {

/// What the game uses of the mobile analytics SDK. `CheckDependencies` answers on a worker; the rest is main thread.
class FirebaseSdk : public OutsideSdk<FirebaseSdk>
{
public:
    struct Parameter
    {
        std::string Name;
        std::variant<int, int64_t, double, std::string> Value;
    };

    /// 0 when the SDK can be used, and the status's name.
    using CheckCallback = std::function<void(int status, const std::string& statusName)>;

    virtual ~FirebaseSdk() = default;

    virtual void CheckDependencies(CheckCallback done) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
    virtual void ResetAnalyticsData() = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetSessionTimeoutDuration(TimeSpan timeSpan) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& property) = 0;
};

} // namespace QEL
