#pragma once

#include "online/analytics/SDKAnalytics.h"
#include "online/outside/FirebaseSdk.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace QEL {

/// One check of the analytics SDK's dependencies at a time, whose end all callers hear. A check of an SDK that has
/// been replaced since answers no one, and the next caller checks the new one. For any thread.
struct FirebaseGlobal
{
    static void CheckDependenciesAsync(std::function<void(int, const std::string&)> callback);

    /// Set by the caller and cleared on the thread where the check ends.
    static inline std::atomic<bool> IsCheckDependenciesing = false;
};

/// The mobile analytics service. Registered only where its SDK is installed; it acts once the SDK's dependency
/// check has passed.
class FirebaseAnalyticsProxy final : public Analytics::Proxy
{
public:
    FirebaseAnalyticsProxy() : Proxy(Mode::Firebase) {}

    static void BootstrapInit();
    /// Whether the check of the installed SDK has passed: a newly installed one is checked afresh.
    static bool IsReady();

    void Init(const InitCallBack& cb, const std::string& arg1, const std::string& arg2, const std::string& arg3,
              bool debugMode, const std::vector<std::string>& extra) override;
    void TraceEvent(const std::string& name) override;
    void TraceEvent(const std::string& name, const std::string& parameterName, int value) override;
    void TraceEventL(const std::string& name, const std::string& parameterName, int64_t value) override;
    void TraceEventD(const std::string& name, const std::string& parameterName, double value) override;
    void TraceEventS(const std::string& name, const std::string& parameterName, const std::string& value) override;
    void TraceEvent(const std::string& name, const SDKAnalytics::Parameters* value) override;
    void ResetAnalyticsData() override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    /// Does nothing once the SDK is ready, and only says so before.
    void SetMinimumSessionDuration(TimeSpan timeSpan) override;
    void SetSessionTimeoutDuration(TimeSpan timeSpan) override;
    void SetUserId(const std::string& userId) override;
    void SetUserProperty(const std::string& name, const std::string& property) override;

private:
    /// The SDK, once it may be used; else null, after a debug line naming the operation.
    FirebaseSdk* Ready(std::string_view operation) const;
    void Log(const std::string& name, std::vector<FirebaseSdk::Parameter> parameters) const;

    static void DebugFirebase(const std::string& msg);

    static inline bool sDebugModeFirebase = true;
    static inline std::weak_ptr<FirebaseSdk> s_ReadySdk;
};

} // namespace QEL
