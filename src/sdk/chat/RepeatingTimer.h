#pragma once

#include "core/frame/TimerManager.h"
#include "sdk/Fwd.h"

namespace ZUB::Chat {

/// A timer of the frame loop that ticks every interval from its start until it is stopped. Main thread.
class RepeatingTimer
{
public:
    RepeatingTimer() = default;
    RepeatingTimer(double seconds, Action<> tick) : m_Seconds(seconds), m_Tick(std::move(tick)) {}

    void SetInterval(double seconds);
    void Start();
    void Stop();
    bool IsRunning() const { return static_cast<bool>(m_Handle); }

private:
    double m_Seconds = 1;
    Action<> m_Tick;
    QEL::TimerHandler m_Handle;
};

} // namespace ZUB::Chat
