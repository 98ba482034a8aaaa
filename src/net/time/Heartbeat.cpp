/*
 * Counts down two timers and reports at most one due thing per call, the beat ahead of the miss.
 */
#include "net/time/Heartbeat.h"

namespace QEL {

void Heartbeat::Start()
{
    m_TimerHeartBeatCycle = HEART_BEAT_CYCLE;
    m_TimerHeartBeatTimeout.reset();
}

Heartbeat::Due Heartbeat::Advance(float seconds)
{
    m_TimerHeartBeatCycle -= seconds;
    if (m_TimerHeartBeatCycle <= 0) {
        m_TimerHeartBeatCycle = HEART_BEAT_CYCLE;
        // A beat at 20 s that gets no answer gives a Miss at 25 s, and the next beat follows at 40
        // s.
        m_TimerHeartBeatTimeout = kWaitTime;
        return Due::Beat;
    }
    if (m_TimerHeartBeatTimeout) {
        *m_TimerHeartBeatTimeout -= seconds;
        if (*m_TimerHeartBeatTimeout <= 0) {
            // Cleared, so that one unanswered beat is reported once.
            m_TimerHeartBeatTimeout.reset();
            return Due::Miss;
        }
    }
    return Due::Nothing;
}

} // namespace QEL
