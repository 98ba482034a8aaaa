#include "core/pool/ObjectAliveHandler.h"

#include "base/object/Immortal.h"
#include "core/app/PlatformUtil.h"
#include "core/log/D.h"
#include "engine/loop/FrameLoop.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Wait.h"

#include <optional>
#include <vector>

namespace QEL::ObjectAliveHandler {
namespace {

constexpr int kAutoReleaseTimerMs = 60'000;
constexpr float kLittleMemoryMb = 4100;

struct ObjectAlive
{
    Ref<IObjectAlive> Cache;
    int LifeTimeMs = 0;
};

int ForThisDevice(int milliseconds)
{
    return PlatformUtil::GetTotalMemorySize() <= kLittleMemoryMb ? milliseconds / 2 : milliseconds;
}

/// The caches of one run. The run's end destroys the loop with every other task, so the next run starts its own.
struct Watch
{
    Watch()
    {
        FrameLoop::On(FramePhase::Shutdown).Add([this] {
            Objects.clear();
            Loop.reset();
        });
    }

    std::vector<ObjectAlive> Objects;
    std::optional<Task<>> Loop;

    Task<> CheckForever()
    {
        while (true) {
            co_await Delay(ForThisDevice(kAutoReleaseTimerMs) / 1000.0);
            CheckAll();
        }
    }

    void CheckAll()
    {
        std::erase_if(Objects, [](const ObjectAlive& object) { return !object.Cache; });
        for (const ObjectAlive& object : std::vector(Objects)) {
            try {
                if (object.Cache) {
                    object.Cache->CheckAlive(ForThisDevice(object.LifeTimeMs));
                }
            } catch (...) {
                // Logged and passed over: a failure that ended the loop would stop every cache's release for good.
                D::Exception();
            }
        }
    }
};

} // namespace

void AutoRelease(const Ref<IObjectAlive>& cache, int lifeTimeMs)
{
    if (cache && lifeTimeMs > 0) {
        Watch& watch = Immortal<Watch>();
        watch.Objects.push_back({cache, lifeTimeMs});
        if (!watch.Loop) {
            watch.Loop = watch.CheckForever();
        }
    }
}

} // namespace QEL::ObjectAliveHandler
