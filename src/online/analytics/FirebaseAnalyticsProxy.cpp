/*
 * Sends analytics events to the installed FirebaseSdk once its dependency check has passed. Init
 * requests the check through CheckDependenciesAsync, which folds overlapping requests into one run
 * and answers the waiting callbacks together; status 0 then stores the checked SDK in s_ReadySdk
 * on the main thread. Operations get the SDK through Ready, and one that comes too early is
 * dropped, not queued. SDKs are compared by identity, so replacing the installed one makes the
 * proxy unready until a new check has passed.
 */
#include "online/analytics/FirebaseAnalyticsProxy.h"

#include "base/log/Log.h"
#include "core/log/D.h"
#include "core/sdkhost/SDKMgr.h"

#include <mutex>

namespace QEL {
namespace {

// Mutex guards the waiting callbacks and Checked, and IsCheckDependenciesing is changed under it
// as well, so that the three stay in step. Checked is weak and does not keep a replaced SDK alive.
struct CheckState
{
    std::mutex Mutex;
    std::vector<std::function<void(int, const std::string&)>> Actions;
    /// The SDK whose check runs.
    std::weak_ptr<FirebaseSdk> Checked;
};

CheckState& Checks()
{
    static CheckState state;
    return state;
}

// Compares the owners and not the locked pointers: two different SDKs that are both gone would
// each lock to null and look equal, while their owners still differ.
bool IsSame(const std::weak_ptr<FirebaseSdk>& left, const std::weak_ptr<FirebaseSdk>& right)
{
    return !left.owner_before(right) && !right.owner_before(left);
}

} // namespace

void FirebaseGlobal::CheckDependenciesAsync(std::function<void(int, const std::string&)> callback)
{
    const std::shared_ptr<FirebaseSdk> sdk = FirebaseSdk::Installed();
    // Without an SDK the callback is neither kept nor called.
    if (!sdk) {
        return;
    }
    bool isRunning = false;
    {
        const std::scoped_lock lock(Checks().Mutex);
        if (IsCheckDependenciesing && !IsSame(Checks().Checked, sdk)) {
            // The SDK that was being checked is gone; its answer is for no one here.
            Checks().Actions.clear();
            IsCheckDependenciesing = false;
        }
        Checks().Actions.push_back(std::move(callback));
        base::LogInfo(std::string("CheckDependenciesAsync.......IsCheckDependenciesing = ") +
                      (IsCheckDependenciesing.load() ? "True" : "False"));
        // The old value is read before the flag is raised, all under one lock, so of several
        // callers just one starts the check. If A and B ask for the same SDK, A reads false and
        // goes on, B reads true and only leaves its callback, and the one answer reaches both.
        isRunning = IsCheckDependenciesing;
        IsCheckDependenciesing = true;
        Checks().Checked = sdk;
    }
    if (isRunning) {
        return;
    }
    // The lock has been released by now: the answer below takes the same mutex, and an SDK that
    // answers within the call would otherwise block itself. The capture is weak so that the SDK's
    // own callback does not hold the SDK.
    const std::weak_ptr<FirebaseSdk> checked = sdk;
    sdk->CheckDependencies([checked](int status, const std::string& statusName) {
        base::LogInfo("CheckDependenciesAsync.......end.....");
        const std::scoped_lock lock(Checks().Mutex);
        // A late answer from a replaced SDK must leave the flag and the callbacks alone, as they
        // belong to the check of the new one.
        if (!IsSame(Checks().Checked, checked)) {
            return;
        }
        IsCheckDependenciesing = false;
        base::LogInfo("CheckDependenciesAsyncEnd.......Actions Count: " + std::to_string(Checks().Actions.size()));
        // The callbacks run with the mutex held, so they must not call CheckDependenciesAsync
        // themselves. The one from Init passes its work on through RunOnMainThread.
        for (const auto& action : Checks().Actions) {
            if (action) {
                action(status, statusName);
            }
        }
        Checks().Actions.clear();
    });
}

void FirebaseAnalyticsProxy::BootstrapInit()
{
    if (FirebaseSdk::Installed() && !P(Mode::Firebase)) {
        Register(New<FirebaseAnalyticsProxy>());
    }
}

void FirebaseAnalyticsProxy::Init(const InitCallBack& cb, const std::string& /*arg1*/, const std::string& /*arg2*/,
                                  const std::string& /*arg3*/, bool debugMode,
                                  const std::vector<std::string>& /*extra*/)
{
    // The flag is true until the first Init, so operations dropped before that are still told in
    // the log.
    sDebugModeFirebase = debugMode;
    if (IsReady()) {
        DebugFirebase("InitFirebase mFirebaseApp != null Aready Init?");
        ReportOk(cb);
        return;
    }
    // Noted before the check, because another SDK may be installed by the time it ends. s_ReadySdk
    // then holds the old one, and IsReady stays false for the new.
    const std::weak_ptr<FirebaseSdk> checked = FirebaseSdk::Installed();
    FirebaseGlobal::CheckDependenciesAsync([cb, checked](int status, const std::string& statusName) {
        // The check may end on another thread, and s_ReadySdk has no lock, so it is written on the
        // main thread.
        SDKMgr::RunOnMainThread([cb, checked, status, statusName] {
            // Only status 0 is a pass. Any other value also takes back a readiness gained earlier,
            // and cb gets the status name as its message.
            if (status != 0) {
                D::Error("Could not resolve all Firebase dependencies: {0}", statusName);
                s_ReadySdk.reset();
                cb(SDKAnalytics::ResultCode::Error, statusName, nullptr);
                return;
            }
            s_ReadySdk = checked;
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

bool FirebaseAnalyticsProxy::IsReady()
{
    const std::shared_ptr<FirebaseSdk> ready = s_ReadySdk.lock();
    // The null test is needed besides the comparison: with no SDK ready and none installed, both
    // sides would be null and equal.
    return ready && ready == FirebaseSdk::Installed();
}

// The pointer is borrowed, since the shared_ptr it comes from ends with this call. Callers use it
// at once and do not keep it.
FirebaseSdk* FirebaseAnalyticsProxy::Ready(std::string_view operation) const
{
    if (IsReady()) {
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

void FirebaseAnalyticsProxy::TraceEvent(const std::string& name, const SDKAnalytics::Parameters* value)
{
    std::vector<FirebaseSdk::Parameter> parameters;
    // A null list counts as an empty one, so the event is still logged. The conditional yields a
    // temporary list, which the loop keeps alive until its end.
    for (const SDKAnalyticsParameter& parameter : value ? *value : SDKAnalytics::Parameters()) {
        // VType decides which value field is read; text and types without a case of their own go
        // out as ValueS. Names are not looked at, so repeated ones are all added, in the list's
        // order.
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

void FirebaseAnalyticsProxy::SetAnalyticsCollectionEnabled(bool enabled)
{
    if (FirebaseSdk* sdk = Ready("SetAnalyticsCollectionEnabled")) {
        sdk->SetAnalyticsCollectionEnabled(enabled);
    }
}

void FirebaseAnalyticsProxy::SetMinimumSessionDuration(TimeSpan /*timeSpan*/)
{
    // The SDK has no such setting; only the lack of the SDK is told, as for the other operations.
    static_cast<void>(Ready("SetMinimumSessionDuration"));
}

void FirebaseAnalyticsProxy::SetSessionTimeoutDuration(TimeSpan timeSpan)
{
    if (FirebaseSdk* sdk = Ready("SetSessionTimeoutDuration")) {
        sdk->SetSessionTimeoutDuration(timeSpan);
    }
}

// An id given before the SDK is ready is not remembered, so it has to be set again after Init has
// reported success.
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
