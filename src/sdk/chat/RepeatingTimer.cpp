/*
 * Wraps one frame-loop tick handle, and restarts a running timer when its interval changes, as the
 * interval is handed over only at the start.
 */
#include "sdk/chat/RepeatingTimer.h"

namespace ZUB::Chat {

void RepeatingTimer::SetInterval(double seconds)
{
    m_Seconds = seconds;
    if (IsRunning()) {
        Stop();
        Start();
    }
}

void RepeatingTimer::Start()
{
    if (!IsRunning()) {
        m_Handle = QEL::TimerManager::Tick(4'294'967'295.0, static_cast<float>(m_Seconds), m_Tick);
    }
}

void RepeatingTimer::Stop()
{
    m_Handle.Stop();
    m_Handle = {};
}

} // namespace ZUB::Chat
