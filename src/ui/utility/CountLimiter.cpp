#include "ui/utility/CountLimiter.h"

#include "base/object/Immortal.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "ui/Fwd.h"

#include <unordered_map>

namespace QEL::UI::CountLimiter {
namespace {

struct Period
{
    double LastTime = 0;
    std::unordered_map<std::string, int> Recorder;
};

Period& ThePeriod()
{
    [[maybe_unused]] static const bool hooked = [] {
        // What was counted belongs to the run, whose clock the next run of the engine starts again at 0.
        engine::FrameLoop::On(engine::FramePhase::Shutdown).Add([] { Immortal<Period>() = {}; });
        return true;
    }();
    return Immortal<Period>();
}

} // namespace

bool Check(const std::string& key, int countPerSec)
{
    Period& period = ThePeriod();
    if (const double now = Time::ScaledTime(); now - period.LastTime > 1) {
        period = {now, {}};
    }
    return ++period.Recorder[key] < countPerSec;
}

} // namespace QEL::UI::CountLimiter
