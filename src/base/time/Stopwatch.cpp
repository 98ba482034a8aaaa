/*
 * Sums finished stretches in m_Earlier and keeps the start of a running one in m_StartedAt, so
 * starting twice changes nothing.
 */
#include "base/time/Stopwatch.h"

#include "base/time/Clock.h"

namespace base {

Stopwatch Stopwatch::StartNew()
{
    Stopwatch stopwatch;
    stopwatch.Start();
    return stopwatch;
}

void Stopwatch::Start()
{
    if (!m_StartedAt) {
        m_StartedAt = Clock::Steady();
    }
}

void Stopwatch::Stop()
{
    // Must come before the reset, which would lose the running stretch.
    m_Earlier = Elapsed();
    m_StartedAt.reset();
}

TimeSpan Stopwatch::Elapsed() const
{
    return m_StartedAt ? m_Earlier + (Clock::Steady() - *m_StartedAt) : m_Earlier;
}

} // namespace base
