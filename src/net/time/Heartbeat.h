#pragma once

#include <optional>

namespace QEL {

/// The two timers of the heartbeat: when the next one is due, and how long the last may stay unanswered.
class Heartbeat
{
public:
    /// In seconds.
    static constexpr float HEART_BEAT_CYCLE = 20;
    static constexpr float kWaitTime = 5;

    enum class Due
    {
        Nothing,
        Beat,
        Miss,
    };

    /// Begins a cycle, with no answer awaited.
    void Start();
    void OnAnswer() { m_TimerHeartBeatTimeout.reset(); }
    Due Advance(float seconds);

private:
    float m_TimerHeartBeatCycle = HEART_BEAT_CYCLE;
    std::optional<float> m_TimerHeartBeatTimeout;
};

} // namespace QEL
