#pragma once

#include "online/analytics/SDKAnalytics.h"
#include "online/outside/AttributionSdk.h"

#include <optional>
#include <string>

namespace QEL {

/// The attribution service raised a report of the install. The sender is the proxy.
struct TEventAdjustAttributionChanged
{};

/// The attribution service: events with revenue, session parameters, pause and resume, the advertising id, and the
/// last attribution, kept in a file so that the next start knows it at once. Registered only where its SDK is
/// installed. Main thread.
class AdjustAnalyticsProxy final : public Analytics::Proxy
{
public:
    AdjustAnalyticsProxy() : Proxy(Mode::Adjust) {}

    static void BootstrapInit();

    /// `arg1` is the app token, `arg2` the open UDID, `extra` the app secret.
    void Init(const InitCallBack& cb, const std::string& arg1, const std::string& arg2, const std::string& arg3,
              bool debugMode, const std::vector<std::string>& extra) override;
    void TraceEvent(const std::string& name) override;
    void TraceEvent(const std::string& name, const std::string& parameterName, int value) override;
    void TraceEventL(const std::string& name, const std::string& parameterName, int64_t value) override;
    void TraceEventD(const std::string& name, const std::string& parameterName, double value) override;
    /// "__revenue" is the event's revenue in dollars; the others become callback parameters.
    void TraceEvent(const std::string& name, const SDKAnalytics::Parameters* value) override;
    void AddSessionPartnerParameter(const std::string& key, const std::string& value) override;
    void AddSessionCallbackParameter(const std::string& key, const std::string& value) override;
    void RemoveSessionPartnerParameter(const std::string& key) override;
    void RemoveSessionCallbackParameter(const std::string& key) override;
    void ResetSessionPartnerParameters() override;
    void ResetSessionCallbackParameters() override;
    std::string GetADID() override;
    void OnAppPauseChange(bool isPause) override;

    static bool AdjustInited() { return s_Inited; }
    static const AttributionInfo& Attribution() { return s_Attribution; }
    /// Nothing before the start, or for "empty".
    static std::optional<std::string> TrackerName();
    static std::optional<std::string> CampaignName();

    static std::string AdjustAttributionInfoRecordPath();
    static void LoadAttribution();
    static void SaveAttribution();
    /// From the SDK, on any thread.
    static void AttributionChangedDelegate(const AttributionInfo& attribution);

    /// Forgets the start and the attribution, as a new process would.
    static void Reset();

private:
    static void TraceEventAdjust(const std::string& name, const std::string& parameterName,
                                 const std::string& parameterValue);
    static void DebugAdjust(const std::string& msg);
    /// The SDK when started; else null, after the error "!AdjustInited " and `what`.
    static AttributionSdk* Started(const std::string& what);

    static inline bool sAdjustDebugMode = true;
    static inline bool s_Inited = false;
    static inline AttributionInfo s_Attribution;
};

} // namespace QEL
