#pragma once

#include "base/object/Callback.h"
#include "base/text/EnumNames.h"
#include "base/time/TimeSpan.h"
#include "core/sdkhost/SDKBase.h"
#include "online/proxies/ProxyRegistry.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace QEL {

/// One parameter of an analytics event; its value sits in the field of its type.
class SDKAnalyticsParameter
{
public:
    static constexpr int P_TYPE_I = 1;
    static constexpr int P_TYPE_L = 2;
    static constexpr int P_TYPE_D = 3;
    static constexpr int P_TYPE_S = 4;

    static SDKAnalyticsParameter Int(std::string name, int value);
    static SDKAnalyticsParameter Long(std::string name, int64_t value);
    static SDKAnalyticsParameter Double(std::string name, double value);
    static SDKAnalyticsParameter Text(std::string name, std::string value);

    /// The value in its type's text form, the invariant one for doubles; empty for an unknown type.
    std::string ValueText() const;

    int VType = P_TYPE_I;
    std::string ParameterName;
    int ValueI = 0;
    int64_t ValueL = 0;
    double ValueD = 0;
    std::string ValueS;
};

/// The one door to the outside analytics services: each call names a mode and goes to the proxy registered for it,
/// or nowhere. A plug-in of `SDKMgr`. Main thread only.
class SDKAnalytics final : public SDKBase
{
public:
    enum class Mode
    {
        Firebase = 1,
        Facebook = 2,
        AWS = 3,
        Adjust = 5,
        AppsFlyer = 6,
    };

    enum class ResultCode
    {
        OK = 1,
        Error = 2,
    };

    /// Code, message and data, which is always null here.
    using InitCallBack = Action<ResultCode, const std::string&, const void*>;
    using Parameters = std::vector<SDKAnalyticsParameter>;

    /// Registers the plug-in, once. Run it before the SDK's start.
    static void Bootstrap();
    static bool CheckInst();
    static bool ModeSupportEditor(Mode mode) { return mode == Mode::AWS; }

    /// A mode without proxy does nothing and does not call back.
    static void Init(Mode mode, const InitCallBack& cb, const std::string& arg1, const std::string& arg2,
                     const std::string& arg3, bool debugMode, const std::vector<std::string>& extraInitArgs = {});

    static void TraceEvent(Mode mode, const std::string& name);
    static void TraceEventI(Mode mode, const std::string& name, const std::string& parameterName, int value);
    static void TraceEventL(Mode mode, const std::string& name, const std::string& parameterName, int64_t value);
    static void TraceEventD(Mode mode, const std::string& name, const std::string& parameterName, double value);
    static void TraceEventS(Mode mode, const std::string& name, const std::string& parameterName,
                            const std::string& value);
    static void TraceEventList(Mode mode, const std::string& name, const Parameters* value);
    static void AddSessionPartnerParameter(Mode mode, const std::string& key, const std::string& value);
    static void AddSessionCallbackParameter(Mode mode, const std::string& key, const std::string& value);
    static void RemoveSessionPartnerParameter(Mode mode, const std::string& key);
    static void RemoveSessionCallbackParameter(Mode mode, const std::string& key);
    static void ResetSessionPartnerParameters(Mode mode);
    static void ResetSessionCallbackParameters(Mode mode);
    static void ResetAnalyticsData(Mode mode);
    static void SetAnalyticsCollectionEnabled(Mode mode, bool enabled);
    static void SetMinimumSessionDuration(Mode mode, TimeSpan timeSpan);
    static void SetSessionTimeoutDuration(Mode mode, TimeSpan timeSpan);
    static void SetUserId(Mode mode, const std::string& userId);
    static void SetUserProperty(Mode mode, const std::string& name, const std::string& property);
    /// Nothing without a proxy.
    static std::optional<std::string> GetADID(Mode mode);

    void SDKUpdate() override;
    void SDKAppPauseChange(bool isPause) override;
};
ENUM_NAMES(SDKAnalytics::Mode, Firebase, Facebook, AWS, Adjust, AppsFlyer)
ENUM_NAMES(SDKAnalytics::ResultCode, OK, Error)

namespace Analytics {

/// The base of the analytics services' proxies: each overrides what its service can do, and the rest does nothing.
class Proxy : public Object, public ProxyRegistry<Proxy, SDKAnalytics::Mode>
{
public:
    using Mode = SDKAnalytics::Mode;
    using InitCallBack = SDKAnalytics::InitCallBack;

    Mode mode() const { return m_Mode; }

    static void SDKUpdate() { ForEach(&Proxy::Update); }
    static void SDKAppPauseChange(bool isPause) { ForEach(&Proxy::OnAppPauseChange, isPause); }

    virtual void Init(const InitCallBack& /*cb*/, const std::string& /*arg1*/, const std::string& /*arg2*/,
                      const std::string& /*arg3*/, bool /*debugMode*/, const std::vector<std::string>& /*extra*/)
    {}
    virtual void TraceEvent(const std::string& /*name*/) {}
    virtual void TraceEvent(const std::string& /*name*/, const std::string& /*parameterName*/, int /*value*/) {}
    virtual void TraceEventL(const std::string& /*name*/, const std::string& /*parameterName*/, int64_t /*value*/) {}
    virtual void TraceEventD(const std::string& /*name*/, const std::string& /*parameterName*/, double /*value*/) {}
    virtual void TraceEventS(const std::string& /*name*/, const std::string& /*parameterName*/,
                             const std::string& /*value*/)
    {}
    virtual void TraceEvent(const std::string& /*name*/, const SDKAnalytics::Parameters* /*value*/) {}
    virtual void AddSessionPartnerParameter(const std::string& /*key*/, const std::string& /*value*/) {}
    virtual void AddSessionCallbackParameter(const std::string& /*key*/, const std::string& /*value*/) {}
    virtual void RemoveSessionPartnerParameter(const std::string& /*key*/) {}
    virtual void RemoveSessionCallbackParameter(const std::string& /*key*/) {}
    virtual void ResetSessionPartnerParameters() {}
    virtual void ResetSessionCallbackParameters() {}
    virtual void ResetAnalyticsData() {}
    virtual void SetAnalyticsCollectionEnabled(bool /*enabled*/) {}
    virtual void SetMinimumSessionDuration(TimeSpan /*timeSpan*/) {}
    virtual void SetSessionTimeoutDuration(TimeSpan /*timeSpan*/) {}
    virtual void SetUserId(const std::string& /*userId*/) {}
    virtual void SetUserProperty(const std::string& /*name*/, const std::string& /*property*/) {}
    virtual std::string GetADID() { return {}; }
    virtual void Update() {}
    virtual void OnAppPauseChange(bool /*isPause*/) {}

protected:
    explicit Proxy(Mode mode) : m_Mode(mode) {}

    /// Tells the caller of `Init` that the service is ready.
    static void ReportOk(const InitCallBack& cb) { cb(SDKAnalytics::ResultCode::OK, "", nullptr); }

private:
    Mode m_Mode;
};

} // namespace Analytics

} // namespace QEL
