#include "core/time/ActionInvoker.h"

#include "core/log/D.h"
#include "core/time/TimeUtil.h"
#include "engine/loop/FrameLoop.h"

#include <unordered_map>

namespace QEL::ActionInvoker {
namespace {

struct InvokData
{
    ActionInvokeLimits Limits;
    int64_t PeriodBeginTime = 0;
    int64_t Time = 0;
    int InvokeTimes = 0;

    bool TryCount(int64_t now)
    {
        if (Limits.AutoResetPeriodMs > 0 && now - PeriodBeginTime > Limits.AutoResetPeriodMs) {
            *this = {Limits, now, now};
        }
        if (now - Time <= Limits.InvokeIntervalMs || InvokeTimes >= Limits.MaxInvokeTimes) {
            return false;
        }
        ++InvokeTimes;
        Time = now;
        return true;
    }
};

std::unordered_map<std::string, InvokData>& InvokeTable()
{
    static std::unordered_map<std::string, InvokData> table;
    [[maybe_unused]] static const bool hooked = [] {
        // The records hold moments of a run's clock: the next run of the engine, whose clock starts again, has none.
        engine::FrameLoop::On(engine::FramePhase::Shutdown).Add([] { table.clear(); });
        return true;
    }();
    return table;
}

} // namespace

void Invoke(const std::string& name, const Action<>& action, std::optional<ActionInvokeLimits> limits)
{
    if (!action) {
        return;
    }
    const int64_t now = TimeUtil::GetServerTimestamp();
    const auto record = InvokeTable().find(name);
    if (record != InvokeTable().end()) {
        if (record->second.TryCount(now)) {
            D::I().Log("name: {0}, time: {1}, invokeTimes: {2}", name, now, record->second.InvokeTimes);
            action();
        }
        return;
    }
    // The first call runs at once and is told afterwards, with the record that it made, if any.
    if (limits) {
        InvokeTable().emplace(name, InvokData{*limits, now, now});
    }
    action();
    if (limits) {
        D::I().Log("name: {0}, time: {1}, invokeTimes: {2}", name, now, 0);
    } else {
        D::I().Log("name: {0}", name);
    }
}

void Clean(const std::string& name)
{
    InvokeTable().erase(name);
}

} // namespace QEL::ActionInvoker
