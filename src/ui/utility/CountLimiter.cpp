#include "ui/utility/CountLimiter.h"

#include "base/object/Immortal.h"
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

} // namespace

bool Check(const std::string& key, int countPerSec)
{
    Period& period = Immortal<Period>();
    // A clock behind the period's start was started again, as the engine's is for each run in a process: what was
    // counted belongs to a run that has ended.
    if (const double now = Time::ScaledTime(); now - period.LastTime > 1 || now < period.LastTime) {
        period = {Time::ScaledTime(), {}};
    }
    return ++period.Recorder[key] < countPerSec;
}

} // namespace QEL::UI::CountLimiter
