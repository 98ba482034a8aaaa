/*
 * Releases tables that have gone unread, and keeps statistics on how often that happens. `Access`
 * stores a time and a callback per table; `Update` adds up frame time and, at intervals, calls the
 * callbacks of expired tables. All of it lives in one `State`, which is cleared when the engine
 * shuts down.
 */
#include "config/store/AutoRelease.h"

#include "assets/StopWatchEx.h"
#include "base/containers/OrderedMap.h"
#include "base/object/Immortal.h"
#include "core/log/D.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"

#include <optional>
#include <string>

namespace Cfg {
namespace {

/// So many releases are never held against a table.
constexpr int32_t kHarmlessReleases = 10;

struct AccessInfo
{
    std::optional<int64_t> LastAccessTime; ///< None once released.
    Action<> OnRelease;
};

struct ReleaseInfo
{
    int32_t Counter = 0;
    std::optional<int64_t> LastReleaseTime;
    int64_t ReleaseInterval = 0; ///< The mean.
};

struct State
{
    OrderedMap<std::string, AccessInfo> AccessInfos;
    OrderedMap<std::string, ReleaseInfo> ReleaseInfos;
    int32_t UpdateTimer = 0;
};

/// The tables and releases of this run of the engine: a next run in the process reads its tables anew, and counts
/// its own releases on its own clock.
State& Current()
{
    // A static initialiser runs once, so `Reset` is hooked to shutdown a single time, at the first
    // use of the state.
    [[maybe_unused]] static const bool hooked = [] {
        engine::FrameLoop::On(engine::FramePhase::Shutdown).Add(&AutoRelease::Reset);
        return true;
    }();
    return Immortal<State>();
}

int64_t NowMs()
{
    return QEL::StopWatchEx::Milliseconds();
}

bool IsExpired(int64_t accessTime)
{
    // Strictly less: a table read at 5,000 ms is still alive at 15,000 and expires after that.
    return accessTime + ReleaseSetting::AliveTimeMs < NowMs();
}

void RecordRelease(const std::string& type, int64_t accessTime)
{
    ReleaseInfo& info = Current().ReleaseInfos[type];
    const int64_t now = NowMs();
    // The first release has no predecessor, so its interval runs from the last access.
    const int64_t interval = now - info.LastReleaseTime.value_or(accessTime);
    info.LastReleaseTime = now;
    // The running mean needs the old `Counter`, so that is raised afterwards. A mean of 12,000
    // after one release and a new interval of 20,000 give (12,000 * 1 + 20,000) / 2 = 16,000.
    info.ReleaseInterval = (info.ReleaseInterval * info.Counter + interval) / (info.Counter + 1);
    ++info.Counter;

    const std::string line =
        Format("type: {0}, CleanInterval: {1}, Cnt: {2}", type, info.ReleaseInterval, info.Counter);
    if (info.Counter > kHarmlessReleases && info.ReleaseInterval < ReleaseSetting::CleanIntervalWarnningValue) {
        QEL::D::Error(line);
    } else {
        QEL::D::I().Log(line);
    }
}

} // namespace

void AutoRelease::Reset()
{
    Immortal<State>() = {};
}

void AutoRelease::Access(std::string_view type, Action<> onRelease)
{
    // Replaces the whole entry, which also puts a released table back under watch.
    Current().AccessInfos[std::string(type)] = {NowMs(), std::move(onRelease)};
}

void AutoRelease::Update()
{
    // Stands before the early return so that `Frame` changes on every call.
    ++s_Frame;
    State& state = Current();
    state.UpdateTimer += static_cast<int32_t>(engine::Time::DeltaTime() * 1000);
    if (state.UpdateTimer < ReleaseSetting::UpdateTimeMs) {
        return;
    }
    state.UpdateTimer = 0;
    for (auto& [type, info] : state.AccessInfos) {
        if (info.LastAccessTime && IsExpired(*info.LastAccessTime)) {
            info.OnRelease();
            RecordRelease(type, *info.LastAccessTime);
            // Cleared last, because `RecordRelease` still needs the time. The entry stays in the
            // map, and without a time it is skipped until the next `Access`.
            info.LastAccessTime.reset();
        }
    }
}

} // namespace Cfg
