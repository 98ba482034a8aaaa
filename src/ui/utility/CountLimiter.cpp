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
    if (Time::ScaledTime() - period.LastTime > 1) {
        period = {Time::ScaledTime(), {}};
    }
    return ++period.Recorder[key] < countPerSec;
}

} // namespace QEL::UI::CountLimiter
