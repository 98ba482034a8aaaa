/*
 * Routes analytics calls to the proxy registered for the mode that the call names. Bootstrap has
 * to come first: until it has registered the single instance with SDKMgr, calls end in a logged
 * error and reach no proxy. Event and setting calls go through Forward, which drops them when
 * ProxyFor finds nothing; Init and GetADID check the same conditions themselves because they owe
 * the caller an answer. In the editor, only modes that ModeSupportEditor accepts get through.
 */
#include "online/analytics/SDKAnalytics.h"

#include "base/text/FormatArg.h"
#include "core/log/D.h"
#include "core/sdkhost/SDKMgr.h"
#include "engine/platform/Product.h"

namespace QEL {
namespace {

// Null until Bootstrap has succeeded. It is returned by reference so that Bootstrap can fill it,
// and as a local static it is built on first use.
Ptr<SDKAnalytics>& AnalyticsInstance()
{
    static Ptr<SDKAnalytics> instance;
    return instance;
}

bool InEditor()
{
    return IsEditor(Product::kPlatform);
}

// Outside the editor each mode passes. Inside it AWS passes, while Adjust, for example, is
// refused.
bool IsAllowed(SDKAnalytics::Mode mode)
{
    return !InEditor() || SDKAnalytics::ModeSupportEditor(mode);
}

/// The proxy of the mode, when the facade may use it.
Analytics::Proxy* ProxyFor(SDKAnalytics::Mode mode)
{
    // CheckInst goes first, so a forgotten Bootstrap is logged even for a mode that the editor
    // would refuse.
    if (!SDKAnalytics::CheckInst() || !IsAllowed(mode)) {
        return nullptr;
    }
    return Analytics::Proxy::P(mode);
}

// Runs the call before returning, which is why the lambdas below can capture their arguments by
// reference. A call without a proxy is dropped, not queued for later.
template <class Call>
void Forward(SDKAnalytics::Mode mode, const Call& call)
{
    if (Analytics::Proxy* proxy = ProxyFor(mode)) {
        call(*proxy);
    }
}

} // namespace

// This and the next three set the type and its one value field; the other fields keep their
// defaults. Int("level", 7) leaves ValueL at 0, so a reader must pick the field by VType.
SDKAnalyticsParameter SDKAnalyticsParameter::Int(std::string name, int value)
{
    return {.VType = P_TYPE_I, .ParameterName = std::move(name), .ValueI = value};
}

SDKAnalyticsParameter SDKAnalyticsParameter::Long(std::string name, int64_t value)
{
    return {.VType = P_TYPE_L, .ParameterName = std::move(name), .ValueL = value};
}

SDKAnalyticsParameter SDKAnalyticsParameter::Double(std::string name, double value)
{
    return {.VType = P_TYPE_D, .ParameterName = std::move(name), .ValueD = value};
}

SDKAnalyticsParameter SDKAnalyticsParameter::Text(std::string name, std::string value)
{
    return {.VType = P_TYPE_S, .ParameterName = std::move(name), .ValueS = std::move(value)};
}

std::string SDKAnalyticsParameter::ValueText() const
{
    switch (VType) {
    case P_TYPE_I:
        return std::to_string(ValueI);
    case P_TYPE_L:
        return std::to_string(ValueL);
    case P_TYPE_D:
        // std::to_string would write 0.5 with fixed decimals, as 0.500000, and follow the C
        // locale.
        return base::ToString(ValueD);
    case P_TYPE_S:
        return ValueS;
    default:
        return {};
    }
}

void SDKAnalytics::Bootstrap()
{
    // A repeated call hands the existing instance back to SDKMgr instead of making a second one.
    if (AnalyticsInstance()) {
        SDKMgr::KeepRegistered(AnalyticsInstance());
        return;
    }
    auto instance = New<SDKAnalytics>();
    // Both fields are set before RegisterSDK, so the manager receives a complete object.
    instance->Order = 6;
    instance->IdentifyID = "SDKAnalytics";
    // On failure the instance is not stored: CheckInst stays false, and a later Bootstrap starts
    // afresh with a new object.
    if (!SDKMgr::RegisterSDK(instance)) {
        D::I().Warning("SDKAnalytics Bootstrap Faild!");
        return;
    }
    AnalyticsInstance() = instance;
}

// Logs an error each time it finds no instance, so it is not a silent query.
bool SDKAnalytics::CheckInst()
{
    if (AnalyticsInstance()) {
        return true;
    }
    D::Error("SDKAnalytics Not Support!");
    return false;
}

void SDKAnalytics::Init(Mode mode, const InitCallBack& cb, const std::string& arg1, const std::string& arg2,
                        const std::string& arg3, bool debugMode, const std::vector<std::string>& extraInitArgs)
{
    D::I().Log("SDKAnalytics Init with mode: {0} debugMode: {1}", mode, debugMode);
    if (!CheckInst()) {
        return;
    }
    if (!IsAllowed(mode)) {
        // A mode refused in the editor reports OK at once, before Init returns, so a start that
        // waits for the callback can go on. Without the instance there is no callback at all.
        cb(ResultCode::OK, "", nullptr);
        return;
    }
    if (Analytics::Proxy* proxy = Analytics::Proxy::P(mode)) {
        proxy->Init(cb, arg1, arg2, arg3, debugMode, extraInitArgs);
    }
}

void SDKAnalytics::TraceEvent(Mode mode, const std::string& name)
{
    Forward(mode, [&](Analytics::Proxy& proxy) { proxy.TraceEvent(name); });
}

void SDKAnalytics::TraceEventI(Mode mode, const std::string& name, const std::string& parameterName, int value)
{
    // Lands in the proxy's int overload of TraceEvent, while the L, D and S forms have virtual
    // methods of their own. A proxy that overrides only the plain TraceEvent ignores this one.
    Forward(mode, [&](Analytics::Proxy& proxy) { proxy.TraceEvent(name, parameterName, value); });
}

void SDKAnalytics::TraceEventL(Mode mode, const std::string& name, const std::string& parameterName, int64_t value)
{
    Forward(mode, [&](Analytics::Proxy& proxy) { proxy.TraceEventL(name, parameterName, value); });
}

void SDKAnalytics::TraceEventD(Mode mode, const std::string& name, const std::string& parameterName, double value)
{
    Forward(mode, [&](Analytics::Proxy& proxy) { proxy.TraceEventD(name, parameterName, value); });
}

void SDKAnalytics::TraceEventS(Mode mode, const std::string& name, const std::string& parameterName,
                               const std::string& value)
{
    Forward(mode, [&](Analytics::Proxy& proxy) { proxy.TraceEventS(name, parameterName, value); });
}

// The pointer is passed on unchecked, so a proxy must expect null.
void SDKAnalytics::TraceEventList(Mode mode, const std::string& name, const Parameters* value)
{
    Forward(mode, [&](Analytics::Proxy& proxy) { proxy.TraceEvent(name, value); });
}

void SDKAnalytics::AddSessionPartnerParameter(Mode mode, const std::string& key, const std::string& value)
{
    Forward(mode, [&](Analytics::Proxy& proxy) { proxy.AddSessionPartnerParameter(key, value); });
}

void SDKAnalytics::AddSessionCallbackParameter(Mode mode, const std::string& key, const std::string& value)
{
    Forward(mode, [&](Analytics::Proxy& proxy) { proxy.AddSessionCallbackParameter(key, value); });
}

void SDKAnalytics::RemoveSessionPartnerParameter(Mode mode, const std::string& key)
{
    Forward(mode, [&](Analytics::Proxy& proxy) { proxy.RemoveSessionPartnerParameter(key); });
}

void SDKAnalytics::RemoveSessionCallbackParameter(Mode mode, const std::string& key)
{
    Forward(mode, [&](Analytics::Proxy& proxy) { proxy.RemoveSessionCallbackParameter(key); });
}

void SDKAnalytics::ResetSessionPartnerParameters(Mode mode)
{
    Forward(mode, [&](Analytics::Proxy& proxy) { proxy.ResetSessionPartnerParameters(); });
}

void SDKAnalytics::ResetSessionCallbackParameters(Mode mode)
{
    Forward(mode, [&](Analytics::Proxy& proxy) { proxy.ResetSessionCallbackParameters(); });
}

void SDKAnalytics::ResetAnalyticsData(Mode mode)
{
    Forward(mode, [&](Analytics::Proxy& proxy) { proxy.ResetAnalyticsData(); });
}

// Nothing is remembered here: a setting sent before the mode has a proxy is lost and must be sent
// again.
void SDKAnalytics::SetAnalyticsCollectionEnabled(Mode mode, bool enabled)
{
    Forward(mode, [&](Analytics::Proxy& proxy) { proxy.SetAnalyticsCollectionEnabled(enabled); });
}

void SDKAnalytics::SetMinimumSessionDuration(Mode mode, TimeSpan timeSpan)
{
    Forward(mode, [&](Analytics::Proxy& proxy) { proxy.SetMinimumSessionDuration(timeSpan); });
}

void SDKAnalytics::SetSessionTimeoutDuration(Mode mode, TimeSpan timeSpan)
{
    Forward(mode, [&](Analytics::Proxy& proxy) { proxy.SetSessionTimeoutDuration(timeSpan); });
}

void SDKAnalytics::SetUserId(Mode mode, const std::string& userId)
{
    Forward(mode, [&](Analytics::Proxy& proxy) { proxy.SetUserId(userId); });
}

void SDKAnalytics::SetUserProperty(Mode mode, const std::string& name, const std::string& property)
{
    Forward(mode, [&](Analytics::Proxy& proxy) { proxy.SetUserProperty(name, property); });
}

std::optional<std::string> SDKAnalytics::GetADID(Mode mode)
{
    // An empty string means that the instance is missing or the editor refuses the mode; nullopt
    // means that an allowed mode has no proxy. Adjust gives "" in the editor, but nullopt on a
    // device where no proxy is registered for it.
    if (!CheckInst() || !IsAllowed(mode)) {
        return std::string();
    }
    Analytics::Proxy* proxy = Analytics::Proxy::P(mode);
    return proxy ? std::optional(proxy->GetADID()) : std::nullopt;
}

void SDKAnalytics::SDKUpdate()
{
    // This test does not look at the mode: in the editor even an AWS proxy gets no updates,
    // although its events pass, so it must not depend on them there.
    if (CheckInst() && !InEditor()) {
        Analytics::Proxy::SDKUpdate();
    }
}

void SDKAnalytics::SDKAppPauseChange(bool isPause)
{
    // Pause and resume both come through here, told apart by isPause, and go to every registered
    // proxy.
    if (CheckInst() && !InEditor()) {
        Analytics::Proxy::SDKAppPauseChange(isPause);
    }
}

} // namespace QEL
