#include "engine/streams/Timers.h"

#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"

#include <algorithm>

namespace engine {
namespace {

/// Frame times are floats, so their sum can fall just short of a round period.
constexpr double kTolerance = 1e-6;

CallbackList<>& FrameList()
{
    return FrameLoop::On(FramePhase::BeforeUpdate);
}

/// The clock of one subscription. Its entry in the frame loop owns it.
struct Ticker
{
    Action<std::int64_t> Observer;
    double Period = 0;
    bool Repeats = false;
    int StartFrame = Time::FrameCount();
    double DueTime = Time::ScaledTime() + Period;
    std::int64_t Count = 0;
    CallbackId Entry{};

    void Update()
    {
        const double now = Time::ScaledTime();
        if (Time::FrameCount() == StartFrame || now + kTolerance < DueTime) {
            return;
        }
        // It keeps its beat, but does not make up for the ticks that a long frame swallowed.
        DueTime = DueTime + Period > now ? DueTime + Period : now + Period;
        if (!Repeats) {
            FrameList().Remove(Entry);
        }
        Observer(Count++);
    }
};

Disposable StartTicker(double period, bool repeats, const Action<std::int64_t>& observer)
{
    const auto ticker = std::make_shared<Ticker>(observer, period, repeats);
    ticker->Entry = FrameList().Add(observer.Owner(), [ticker] { ticker->Update(); });
    return Disposable([entry = ticker->Entry] { FrameList().Remove(entry); });
}

} // namespace

Observable<> ObserveTimer(double delaySeconds)
{
    return Observable<>([delaySeconds](const Action<>& observer) {
        return StartTicker(delaySeconds, false, {observer.Owner(), [observer](std::int64_t) { observer(); }});
    });
}

Observable<std::int64_t> ObserveInterval(double periodSeconds)
{
    return Observable<std::int64_t>(std::bind_front(StartTicker, periodSeconds, true));
}

} // namespace engine
