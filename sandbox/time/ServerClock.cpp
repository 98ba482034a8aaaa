/*
 * Derives the servers' time from a pair of anchors and a speed, all under one mutex. With both
 * anchors at zero and speed 1 it equals `Clock`.
 */
#include "sandbox/time/ServerClock.h"

#include "base/time/Clock.h"

namespace sandbox {

int64_t ServerClock::UnixMilliseconds() const
{
    const std::scoped_lock lock(m_Mutex);
    return TimeAt(Clock::UnixMilliseconds());
}

void ServerClock::SetUnixMilliseconds(int64_t time)
{
    const std::scoped_lock lock(m_Mutex);
    m_DeviceAnchor = Clock::UnixMilliseconds();
    m_ServerAnchor = time;
}

void ServerClock::Advance(TimeSpan span)
{
    const std::scoped_lock lock(m_Mutex);
    m_ServerAnchor += static_cast<int64_t>(span.TotalMilliseconds());
}

void ServerClock::SetSpeed(double speed)
{
    const std::scoped_lock lock(m_Mutex);
    const int64_t now = Clock::UnixMilliseconds();
    // Taken at the old speed, before the new one is set, so time does not jump: doubling at 1000
    // gives 2000 when the device shows 1500.
    m_ServerAnchor = TimeAt(now);
    m_DeviceAnchor = now;
    m_Speed = speed;
}

int64_t ServerClock::TimeAt(int64_t deviceTime) const
{
    return m_ServerAnchor + static_cast<int64_t>(static_cast<double>(deviceTime - m_DeviceAnchor) * m_Speed);
}

} // namespace sandbox
