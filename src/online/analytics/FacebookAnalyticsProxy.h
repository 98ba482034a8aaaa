#pragma once

#include "online/analytics/SDKAnalytics.h"

#include <string>
#include <vector>

namespace QEL {

/// App events of the social network. Registered only where its SDK is installed.
class FacebookAnalyticsProxy final : public Analytics::Proxy
{
public:
    FacebookAnalyticsProxy() : Proxy(Mode::Facebook) {}

    static void BootstrapInit();

    void Init(const InitCallBack& cb, const std::string& arg1, const std::string& arg2, const std::string& arg3,
              bool debugMode, const std::vector<std::string>& extra) override;
    void TraceEvent(const std::string& name) override;
    void TraceEvent(const std::string& name, const std::string& parameterName, int value) override;
    void TraceEventL(const std::string& name, const std::string& parameterName, int64_t value) override;
    void TraceEventD(const std::string& name, const std::string& parameterName, double value) override;
    void TraceEventS(const std::string& name, const std::string& parameterName, const std::string& value) override;
    /// "__purchase" makes it a purchase of "__sum" in "fb_currency"; otherwise "__sum" is the value to sum.
    void TraceEvent(const std::string& name, const SDKAnalytics::Parameters* value) override;

private:
    void TraceOne(const std::string& name, const std::string& parameterName, const std::string& value);
    void LogDebug(const std::string& msg, const std::string& msg2 = "") const;

    bool _debugMode = false;
};

} // namespace QEL
