#pragma once

#include "base/time/TimeSpan.h"

#include <cstdint>
#include <optional>

namespace base {

/// Adds up the steady clock's time between Start() and Stop().
class Stopwatch
{
public:
    static Stopwatch StartNew();

    void Start();
    void Stop();
    /// Stops, at zero.
    void Reset() { *this = {}; }
    /// Runs, from zero.
    void Restart() { *this = StartNew(); }

    bool IsRunning() const { return m_StartedAt.has_value(); }
    TimeSpan Elapsed() const;
    int64_t ElapsedMilliseconds() const { return Elapsed().WholeMilliseconds(); }

private:
    TimeSpan m_Earlier;
    std::optional<TimeSpan> m_StartedAt;
};

} // namespace base
