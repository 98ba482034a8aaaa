/*
 * Passes analytics events on to the installed FacebookSdk, as app events or as purchases. The
 * overloads with a single value turn it into text and meet in TraceOne, while the overload with a
 * parameter list sorts the list in one pass, in which reserved names steer the call and do not
 * travel as parameters. The proxy is registered only when an SDK is present, and the other methods
 * use Installed() without testing it, so they rely on the SDK staying installed.
 */
#include "online/analytics/FacebookAnalyticsProxy.h"

#include "base/json/Json.h"
#include "base/text/Format.h"
#include "base/text/FormatArg.h"
#include "core/log/D.h"
#include "online/outside/FacebookSdk.h"

#include <optional>
#include <stdexcept>

namespace QEL {

void FacebookAnalyticsProxy::BootstrapInit()
{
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

void FacebookAnalyticsProxy::Init(const InitCallBack& cb, const std::string& /*arg1*/, const std::string& /*arg2*/,
                                  const std::string& /*arg3*/, bool debugMode,
                                  const std::vector<std::string>& /*extra*/)
{
    // Set before either path below, since LogDebug reads it at once or later in the SDK's
    // callback.
    _debugMode = debugMode;
    FacebookSdk& sdk = *FacebookSdk::Installed();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        LogDebug("SDK has already init");
        ReportOk(cb);
        return;
    }
    // cb is captured by value because the answer may come after this call has returned.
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

// An int 7 under "level" arrives here as "7" and leaves as the single parameter {"level": "7"},
// with no value to sum.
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
    // std::to_string would write 0.5 as "0.500000", so doubles take another formatter than the
    // integers above.
    TraceOne(name, parameterName, base::ToString(value));
}

void FacebookAnalyticsProxy::TraceEventS(const std::string& name, const std::string& parameterName,
                                         const std::string& value)
{
    TraceOne(name, parameterName, value);
}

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
    // Order counts: "fb_currency" is taken as the currency only after "__purchase" has been seen,
    // and is an ordinary parameter otherwise. The list "__purchase", "__sum" 4.5, "fb_currency"
    // "EUR", "item" "gem" becomes LogPurchase(4.5, "EUR", {"item": "gem"}).
    for (const SDKAnalyticsParameter& parameter : *value) {
        if (parameter.ParameterName == "__purchase") {
            isPurchase = true;
        } else if (parameter.ParameterName == "__sum") {
            // Read from ValueD whatever the entry's type says, so the sum has to be given as a
            // double. A repeated "__sum" replaces the earlier one.
            valueToSum = static_cast<float>(parameter.ValueD);
        } else if (parameter.ParameterName == "fb_currency" && isPurchase) {
            currency = parameter.ValueS;
        } else if (!parameters.emplace(parameter.ParameterName, parameter.ValueText()).second) {
            // Thrown before anything is sent, so a list with a repeated ordinary name logs no
            // event at all.
            throw std::invalid_argument("An item with the same key has already been added: " + parameter.ParameterName);
        }
    }
    // A purchase replaces the app event, and `name` is not sent with it. A missing "__sum" counts
    // as 0 here, whereas the app event below is given an empty optional.
    if (isPurchase) {
        FacebookSdk::Installed()->LogPurchase(valueToSum.value_or(0), currency, parameters);
        LogDebug(base::Format("Purchased {0} {1}, params={2}", valueToSum.value_or(0), currency,
                              Json::ObjectOf(parameters).Dump()));
        return;
    }
    FacebookSdk::Installed()->LogAppEvent(name, valueToSum, parameters);
    LogDebug("TraceEvent: ", name);
}

} // namespace QEL
