/*
 * Hands analytics events to the Facebook and Firebase SDKs. Both proxies register only where their
 * SDK is installed, which is why the Facebook methods use the SDK pointer without a check.
 * Firebase calls instead pass through Ready(), which gives no SDK until Init has seen the
 * dependency check succeed; what comes earlier is dropped, not queued. FirebaseGlobal lets several
 * callers share one such check, with the waiting callbacks kept under a mutex, and Init moves the
 * answer to the main thread before it sets s_Ready.
 */
#include "online/analytics/AnalyticsProxies.h"

#include "base/json/Json.h"
#include "base/log/Log.h"
#include "base/text/Format.h"
#include "base/text/FormatArg.h"
#include "core/log/D.h"
#include "core/sdkhost/SDKMgr.h"
#include "online/outside/FacebookSdk.h"

#include <stdexcept>

namespace QEL {
namespace {

// The callbacks that wait for the dependency check under way. One answer serves all of them, and
// the mutex covers the list because the SDK may answer on another thread than the callers'.
struct CheckState
{
    std::mutex Mutex;
    std::vector<std::function<void(int, const std::string&)>> Actions;
};

// A function-local static is built on first use and its construction is thread-safe, so no caller
// can meet the state before it exists.
CheckState& Checks()
{
    static CheckState state;
    return state;
}

} // namespace

void FacebookAnalyticsProxy::BootstrapInit()
{
    // The second condition makes a repeated call harmless: a proxy already registered for the mode
    // stays in place.
    if (FacebookSdk::Installed() && !P(Mode::Facebook)) {
        Register(New<FacebookAnalyticsProxy>());
    }
}

void FacebookAnalyticsProxy::LogDebug(const std::string& msg, const std::string& msg2) const
{
    if (_debugMode) {
        D::I().Log("[Facebook Analytics]{0}{1}", msg, msg2);
    }
}

// Reports success at once if the SDK is already running, else from the SDK's completion callback.
// ActivateApp comes before the report on both paths.
void FacebookAnalyticsProxy::Init(const InitCallBack& cb, const std::string& /*arg1*/, const std::string& /*arg2*/,
                                  const std::string& /*arg3*/, bool debugMode,
                                  const std::vector<std::string>& /*extra*/)
{
    // Set first, so that the log lines of this very call already follow the new mode.
    _debugMode = debugMode;
    FacebookSdk& sdk = *FacebookSdk::Installed();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        LogDebug("SDK has already init");
        ReportOk(cb);
        return;
    }
    sdk.Init({this, [this, cb] {
                  FacebookSdk::Installed()->ActivateApp();
                  LogDebug("SDK init complete");
                  ReportOk(cb);
              }});
}

void FacebookAnalyticsProxy::TraceEvent(const std::string& name)
{
    FacebookSdk::Installed()->LogAppEvent(name, std::nullopt, {});
    LogDebug("TraceEvent: ", name);
}

// The single-parameter overloads end here with their value turned into text. No value to sum is
// given, so such an event adds nothing to a total.
void FacebookAnalyticsProxy::TraceOne(const std::string& name, const std::string& parameterName,
                                      const std::string& value)
{
    FacebookSdk::Installed()->LogAppEvent(name, std::nullopt, {{parameterName, value}});
    LogDebug("TraceEvent: ", name);
}

void FacebookAnalyticsProxy::TraceEvent(const std::string& name, const std::string& parameterName, int value)
{
    TraceOne(name, parameterName, std::to_string(value));
}

void FacebookAnalyticsProxy::TraceEventL(const std::string& name, const std::string& parameterName, int64_t value)
{
    TraceOne(name, parameterName, std::to_string(value));
}

void FacebookAnalyticsProxy::TraceEventD(const std::string& name, const std::string& parameterName, double value)
{
    // Not std::to_string as for the integers: that prints six decimals, so 0.5 would go out as
    // 0.500000.
    TraceOne(name, parameterName, base::ToString(value));
}

void FacebookAnalyticsProxy::TraceEventS(const std::string& name, const std::string& parameterName,
                                         const std::string& value)
{
    TraceOne(name, parameterName, value);
}

// Sorts reserved names out of the list before sending. For example "__purchase", "__sum" 4.99,
// "fb_currency" USD and "item" gem become a purchase of 4.99 USD with the one parameter item=gem.
// Without "__purchase" the sum goes along with an ordinary event. A null list is the plain event.
void FacebookAnalyticsProxy::TraceEvent(const std::string& name, const SDKAnalytics::Parameters* value)
{
    if (!value) {
        TraceEvent(name);
        return;
    }
    FacebookSdk::Parameters parameters;
    bool isPurchase = false;
    std::optional<float> valueToSum;
    std::string currency;
    for (const SDKAnalyticsParameter& parameter : *value) {
        if (parameter.ParameterName == "__purchase") {
            isPurchase = true;
        } else if (parameter.ParameterName == "__sum") {
            valueToSum = static_cast<float>(parameter.ValueD);
        } else if (parameter.ParameterName == "fb_currency" && isPurchase) {
            currency = parameter.ValueS;
        } else if (!parameters.emplace(parameter.ParameterName, parameter.ValueText()).second) {
            // Thrown before anything is sent, so a list with a repeated ordinary name leaves no
            // half-reported event. A repeated "__sum" does not throw; the last one counts.
            throw std::invalid_argument("An item with the same key has already been added: " + parameter.ParameterName);
        }
    }
    if (isPurchase) {
        // `name` is not passed on here: the SDK has its own call for purchases. A missing "__sum"
        // is reported as 0.
        FacebookSdk::Installed()->LogPurchase(valueToSum.value_or(0), currency, parameters);
        LogDebug(base::Format("Purchased {0} {1}, params={2}", valueToSum.value_or(0), currency,
                              Json::ObjectOf(parameters).Dump()));
        return;
    }
    FacebookSdk::Installed()->LogAppEvent(name, valueToSum, parameters);
    LogDebug("TraceEvent: ", name);
}

// The first caller starts the check; those who come while it runs only add their callback and
// share its answer.
void FirebaseGlobal::CheckDependenciesAsync(std::function<void(int, const std::string&)> callback)
{
    // Copied out under the lock so that the SDK is called after the lock is released. The answer
    // takes the same mutex, which is not recursive, and would deadlock if it came within the call.
    bool isRunning = false;
    {
        const std::scoped_lock lock(Checks().Mutex);
        Checks().Actions.push_back(std::move(callback));
        base::LogInfo(std::string("CheckDependenciesAsync.......IsCheckDependenciesing = ") +
                      (IsCheckDependenciesing ? "True" : "False"));
        isRunning = IsCheckDependenciesing;
    }
    if (isRunning) {
        return;
    }
    IsCheckDependenciesing = true;
    FirebaseSdk::Installed()->CheckDependencies([](int status, const std::string& statusName) {
        base::LogInfo("CheckDependenciesAsync.......end.....");
        IsCheckDependenciesing = false;
        const std::scoped_lock lock(Checks().Mutex);
        base::LogInfo("CheckDependenciesAsyncEnd.......Actions Count: " + std::to_string(Checks().Actions.size()));
        // The actions run with the mutex held, so an action must not call CheckDependenciesAsync
        // itself. Empty callbacks are accepted and skipped.
        for (const auto& action : Checks().Actions) {
            if (action) {
                action(status, statusName);
            }
        }
        // Without this, the next check would call the old callbacks a second time.
        Checks().Actions.clear();
    });
}

void FirebaseAnalyticsProxy::BootstrapInit()
{
    if (FirebaseSdk::Installed() && !P(Mode::Firebase)) {
        Register(New<FirebaseAnalyticsProxy>());
    }
}

// Succeeds at once when an earlier call has made the SDK ready. After a failed check s_Ready stays
// false, so a later Init runs the check again.
void FirebaseAnalyticsProxy::Init(const InitCallBack& cb, const std::string& /*arg1*/, const std::string& /*arg2*/,
                                  const std::string& /*arg3*/, bool debugMode,
                                  const std::vector<std::string>& /*extra*/)
{
    sDebugModeFirebase = debugMode;
    if (s_Ready) {
        DebugFirebase("InitFirebase mFirebaseApp != null Aready Init?");
        ReportOk(cb);
        return;
    }
    FirebaseGlobal::CheckDependenciesAsync([cb](int status, const std::string& statusName) {
        // `statusName` is only a reference into the SDK's answer, so the task takes copies: it may
        // run after that answer is gone. Status 0 means that the dependencies are in order.
        SDKMgr::RunOnMainThread([cb, status, statusName] {
            if (status != 0) {
                D::Error("Could not resolve all Firebase dependencies: {0}", statusName);
                s_Ready = false;
                cb(SDKAnalytics::ResultCode::Error, statusName, nullptr);
                return;
            }
            s_Ready = true;
            ReportOk(cb);
        });
    });
}

void FirebaseAnalyticsProxy::DebugFirebase(const std::string& msg)
{
    if (sDebugModeFirebase) {
        D::I().Log("{0}", msg);
    }
}

// The gate before the Firebase calls. The null it returns before a successful Init makes the
// caller skip its work, with a note naming `operation` in debug mode only.
FirebaseSdk* FirebaseAnalyticsProxy::Ready(std::string_view operation) const
{
    if (s_Ready) {
        return FirebaseSdk::Installed().get();
    }
    DebugFirebase(std::string(operation) + ": the analytics SDK cannot be used yet");
    return nullptr;
}

void FirebaseAnalyticsProxy::Log(const std::string& name, std::vector<FirebaseSdk::Parameter> parameters) const
{
    if (FirebaseSdk* sdk = Ready("TraceEvent")) {
        sdk->LogEvent(name, parameters);
    }
}

void FirebaseAnalyticsProxy::TraceEvent(const std::string& name)
{
    Log(name, {});
}

void FirebaseAnalyticsProxy::TraceEvent(const std::string& name, const std::string& parameterName, int value)
{
    // The value stays a number here, whereas the Facebook proxy sends it as text.
    Log(name, {{parameterName, value}});
}

void FirebaseAnalyticsProxy::TraceEventL(const std::string& name, const std::string& parameterName, int64_t value)
{
    Log(name, {{parameterName, value}});
}

void FirebaseAnalyticsProxy::TraceEventD(const std::string& name, const std::string& parameterName, double value)
{
    Log(name, {{parameterName, value}});
}

void FirebaseAnalyticsProxy::TraceEventS(const std::string& name, const std::string& parameterName,
                                         const std::string& value)
{
    Log(name, {{parameterName, value}});
}

// Carries the parameters over with their own types. Names such as "__purchase" have no special
// meaning here and repeated names are not rejected, unlike in the Facebook overload.
void FirebaseAnalyticsProxy::TraceEvent(const std::string& name, const SDKAnalytics::Parameters* value)
{
    std::vector<FirebaseSdk::Parameter> parameters;
    // A null list becomes an empty temporary, which the range-for keeps alive for the loop, so the
    // event is still sent, without parameters.
    for (const SDKAnalyticsParameter& parameter : value ? *value : SDKAnalytics::Parameters()) {
        switch (parameter.VType) {
        case SDKAnalyticsParameter::P_TYPE_I:
            parameters.push_back({parameter.ParameterName, parameter.ValueI});
            break;
        case SDKAnalyticsParameter::P_TYPE_L:
            parameters.push_back({parameter.ParameterName, parameter.ValueL});
            break;
        case SDKAnalyticsParameter::P_TYPE_D:
            parameters.push_back({parameter.ParameterName, parameter.ValueD});
            break;
        // Whatever is not one of the three number types is sent as its string value.
        default:
            parameters.push_back({parameter.ParameterName, parameter.ValueS});
            break;
        }
    }
    Log(name, std::move(parameters));
}

void FirebaseAnalyticsProxy::ResetAnalyticsData()
{
    if (FirebaseSdk* sdk = Ready("ResetAnalyticsData")) {
        sdk->ResetAnalyticsData();
    }
}

// A setting made before Init has succeeded is not remembered, here and in the setters below. The
// caller has to make it again once the SDK is ready.
void FirebaseAnalyticsProxy::SetAnalyticsCollectionEnabled(bool enabled)
{
    if (FirebaseSdk* sdk = Ready("SetAnalyticsCollectionEnabled")) {
        sdk->SetAnalyticsCollectionEnabled(enabled);
    }
}

void FirebaseAnalyticsProxy::SetSessionTimeoutDuration(TimeSpan timeSpan)
{
    if (FirebaseSdk* sdk = Ready("SetSessionTimeoutDuration")) {
        sdk->SetSessionTimeoutDuration(timeSpan);
    }
}

void FirebaseAnalyticsProxy::SetUserId(const std::string& userId)
{
    if (FirebaseSdk* sdk = Ready("SetUserId")) {
        sdk->SetUserId(userId);
    }
}

void FirebaseAnalyticsProxy::SetUserProperty(const std::string& name, const std::string& property)
{
    if (FirebaseSdk* sdk = Ready("SetUserProperty")) {
        sdk->SetUserProperty(name, property);
    }
}

} // namespace QEL
