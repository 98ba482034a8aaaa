/*
 * Runs countdowns and ticks in the frame loop's `BeforeUpdate` phase. Starting a timer puts it in
 * one lasting list, whose constructor hooks the loop on first use; an update walks the list, lets
 * each timer decide whether a tick is due, then erases the ended ones. Stopping only marks a timer
 * as destroyed, so a callback may stop timers without disturbing the walk.
 */
#include "core/frame/TimerManager.h"

#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QEL {

class Timer final : public Object
{
public:
    Timer(double duration, double interval, Action<> callback)
        : m_Duration(duration), m_Interval(interval), m_Callback(std::move(callback))
    {}

    void Stop() { MarkDestroyed(); }

    void Update()
    {
        if (IsDestroyed() || Time::FrameCount() == m_StartFrame) {
            return;
        }
        const double elapsed = Time::UnscaledTime() - m_StartTime;
        if (elapsed >= m_Duration || !m_Callback) {
            Stop();
        }
        // The last update has marked the timer by now, so the tolerance in the due count applies
        // to that one only. Clamping to the duration keeps a late frame from adding ticks beyond
        // it.
        if (TakeDueTick(std::min(elapsed, m_Duration))) {
            Guarded(m_Callback);
        }
    }

private:
    bool TakeDueTick(double elapsed)
    {
        if (m_Interval <= 0) {
            return true;
        }
        // An interval given as a float may be a hair too long for the last tick to fit.
        constexpr double kTolerance = 1e-6;
        // `Tick(1, 0.1f)` has an interval of about 0.1000000015, so the quotient is 9.99999985 and
        // would floor to 9; the tolerance makes it 10. After a hitch the count may jump from 1 to
        // 3 and still gives one call.
        const double due = std::floor(elapsed / m_Interval * (IsDestroyed() ? 1 + kTolerance : 1));
        return std::exchange(m_Ticks, due) < due;
    }

    const double m_Duration;
    const double m_Interval;
    const Action<> m_Callback;
    const double m_StartTime = Time::UnscaledTime();
    const int m_StartFrame = Time::FrameCount();
    double m_Ticks = 0;
};

namespace {

constexpr double kLongestDuration = 4'294'967'295.0;

struct RunningTimers
{
    std::vector<Ptr<Timer>> All;

    RunningTimers()
    {
        FrameLoop::On(FramePhase::BeforeUpdate).Add([this] { Update(); });
        FrameLoop::On(FramePhase::Shutdown).Add([this] { All.clear(); });
    }

    void Update()
    {
        // By index, because a callback may start timers.
        for (size_t i = 0, count = All.size(); i < count; ++i) {
            All[i]->Update();
        }
        std::erase_if(All, [](const Ptr<Timer>& timer) { return timer->IsDestroyed(); });
    }
};

double ValidDuration(double seconds)
{
    // NaN fails the comparison too and becomes 0, which ends at the first update after the
    // starting frame.
    return seconds > 0 ? std::min(seconds, kLongestDuration) : 0;
}

TimerHandler Start(double duration, double interval, Action<> callback)
{
    const Ptr<Timer> timer = New<Timer>(duration, interval, std::move(callback));
    Immortal<RunningTimers>().All.push_back(timer);
    return TimerHandler(timer);
}

} // namespace

void TimerHandler::Stop() const
{
    if (m_Timer) {
        m_Timer->Stop();
    }
}

TimerHandler TimerManager::CountDown(double seconds, Action<> callback)
{
    return Start(ValidDuration(seconds), ValidDuration(seconds), std::move(callback));
}

TimerHandler TimerManager::Tick(double seconds, float interval, Action<> callback)
{
    return Start(ValidDuration(seconds), interval, std::move(callback));
}

void TimerManager::DeInit()
{
    for (const Ptr<Timer>& timer : Immortal<RunningTimers>().All) {
        timer->Stop();
    }
}

} // namespace QEL
