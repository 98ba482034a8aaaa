#pragma once

#include "base/object/Callback.h"
#include "config/Fwd.h"

#include <cstdint>
#include <string_view>

namespace Cfg {

struct ReleaseSetting
{
    /// How long a table may lie unused.
    static constexpr int32_t AliveTimeMs = 10'000;
    /// The frame time between two checks.
    static constexpr int32_t UpdateTimeMs = 2'000;
    /// A table that keeps being released at shorter intervals than this is reported as an error.
    static constexpr int32_t CleanIntervalWarnningValue = 20'000;
};

/// Empties the tables that nobody has read for a while. Main thread only.
class AutoRelease
{
public:
    /// Notes that a table is in use now, and how to empty it.
    static void Access(std::string_view type, Action<> onRelease);

    /// Call it at the end of every frame. It counts scaled time, so nothing is released while the game stands still.
    static void Update();

    /// Forgets every table and release it was told of, as at the start of the process.
    static void Reset();

    /// Changes with every `Update`, and is never 0.
    static uint64_t Frame() { return s_Frame; }

private:
    static inline uint64_t s_Frame = 1;
};

} // namespace Cfg
