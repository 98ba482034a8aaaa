#include "sdk/hub/UpdateLoop.h"

#include "base/object/Immortal.h"
#include "engine/tasks/Wait.h"
#include "sdk/dispatch/ZubThreadMgr.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"

#include <optional>

namespace ZUB::UpdateLoop {
namespace {

constexpr double kUpdateSeconds = 0.1;

struct State
{
    std::optional<CancellationToken> Running;
};

void Drain(std::string_view failureFormat)
{
    try {
        ZubThreadMgr::FixedUpdate();
    } catch (...) {
        SdkLog(failureFormat, CommonUtil::CurrentExceptionMessage());
    }
}

Task<> RunOnScaledTime(CancellationToken running)
{
    for (;;) {
        co_await Delay(kUpdateSeconds, running);
        Drain("SDKManager FixedUpdate cause exception, e = {0}");
    }
}

Task<> RunOnRealTime(CancellationToken running)
{
    for (;;) {
        Drain("SDKManager registerUpdate cause exception inner, e = {0}");
        co_await DelayRealTime(kUpdateSeconds, running);
    }
}

} // namespace

void RegisterUpdate(const CancellationToken& running)
{
    if (IsRegistered()) {
        SdkLog("already has register update");
        return;
    }
    SdkLog("Start register new Update.");
    Immortal<State>().Running = running;
    RunOnScaledTime(running);
}

void RegisterOldUpdate(const CancellationToken& running)
{
    if (IsRegistered()) {
        SdkLog("already has register old update");
        return;
    }
    SdkLog("Start register old Update");
    Immortal<State>().Running = running;
    RunOnRealTime(running);
}

bool IsRegistered()
{
    const std::optional<CancellationToken>& running = Immortal<State>().Running;
    return running && !running->IsCancelled();
}

} // namespace ZUB::UpdateLoop
