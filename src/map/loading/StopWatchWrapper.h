#pragma once

#include <chrono>

namespace QEL::Map {

/// The high-resolution stopwatch with which map components measure their budgets per frame.
class StopWatchWrapper
{
public:
    /// Resets and starts.
    void Start()
    {
        mElapsed = {};
        mStartedAt = Clock::now();
        mRunning = true;
    }
    /// Stops, gives the seconds taken and resets.
    double Stop()
    {
        const double seconds = elapsedSeconds();
        mElapsed = {};
        mRunning = false;
        return seconds;
    }
    double elapsedSeconds() const
    {
        const Clock::duration total = mRunning ? mElapsed + (Clock::now() - mStartedAt) : mElapsed;
        return std::chrono::duration<double>(total).count();
    }

    /// What the budgets are measured with. Tests may advance it by hand.
    static inline std::chrono::steady_clock::duration (*testOffset)() = nullptr;
    /// Replaces the clock for tests: the budgets see only the time that it tells, and none that passes meanwhile,
    /// however loaded the machine.
    static inline std::chrono::steady_clock::duration (*testClock)() = nullptr;

private:
    struct Clock
    {
        using duration = std::chrono::steady_clock::duration;
        using time_point = std::chrono::steady_clock::time_point;
        static time_point now()
        {
            if (testClock) {
                return time_point{} + testClock();
            }
            return std::chrono::steady_clock::now() + (testOffset ? testOffset() : duration{});
        }
    };

    Clock::duration mElapsed{};
    Clock::time_point mStartedAt{};
    bool mRunning = false;
};

} // namespace QEL::Map
