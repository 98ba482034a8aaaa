#pragma once

#include "base/time/Clock.h"
#include "core/Fwd.h"

#include <atomic>

namespace QEL {

/// How the server's clock relates to the device's, as of the last heartbeat. For any thread.
struct GameServerTimeMgr
{
    /// Both in milliseconds.
    static inline std::atomic<int64_t> m_TimeDiff = 0;
    static inline std::atomic<double> m_Delay = 0;

    /// The server's time, in milliseconds since 1970.
    static int64_t Time()
    {
        return static_cast<int64_t>(static_cast<double>(Clock::UnixMilliseconds() + m_TimeDiff) + m_Delay);
    }
};

} // namespace QEL
