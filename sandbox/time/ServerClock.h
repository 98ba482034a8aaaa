#pragma once

#include "base/time/TimeSpan.h"
#include "sandbox/Fwd.h"

#include <cstdint>
#include <mutex>

namespace sandbox {

/// The servers' time. It follows `Clock`, and so a test's manual clock, but can be set apart from it. Any thread.
class ServerClock
{
public:
    /// Since 1970 UTC.
    int64_t UnixMilliseconds() const;
    int64_t UnixSeconds() const { return UnixMilliseconds() / 1000; }

    void SetUnixMilliseconds(int64_t time);
    void Advance(TimeSpan span);
    /// How many times as fast as `Clock` it runs from now on.
    void SetSpeed(double speed);

private:
    int64_t TimeAt(int64_t deviceTime) const;

    mutable std::mutex m_Mutex;
    // What the two clocks showed at one moment.
    int64_t m_DeviceAnchor = 0;
    int64_t m_ServerAnchor = 0;
    double m_Speed = 1;
};

} // namespace sandbox
