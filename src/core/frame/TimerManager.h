#pragma once

#include "base/object/Callback.h"
#include "core/Fwd.h"

namespace QEL {

class Timer;

/// Refers to a timer without keeping it: the timer runs on when the handle is dropped.
class TimerHandler
{
public:
    TimerHandler() = default;
    explicit TimerHandler(Ref<Timer> timer) : m_Timer(std::move(timer)) {}

    /// Whether the timer is still running.
    explicit operator bool() const { return static_cast<bool>(m_Timer); }

    /// The callback does not run again. Harmless if the timer has ended, or there is none.
    void Stop() const;
    void Destroy() const { Stop(); }

private:
    Ref<Timer> m_Timer;
};

/// Timers on the frame loop, in unscaled time: `TimerManager::CountDown(2, {this, &Tip::Hide})`.
/// None fires in the frame of its start, and a timer ends with its callback's owner. Main thread only.
class TimerManager
{
public:
    /// Calls back once.
    static TimerHandler CountDown(double seconds, Action<> callback);

    /// Calls back after every interval that fits into `seconds`, at most once a frame.
    static TimerHandler Tick(double seconds, float interval, Action<> callback);

    /// Stops every timer.
    static void DeInit();
};

} // namespace QEL
