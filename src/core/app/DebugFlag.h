#pragma once

#include <functional>
#include <string_view>

namespace QEL {

/// The debug flags that the entrance service hands out under its key "flag_debug". Main thread only.
struct DebugFlag
{
    static inline bool IsDev = false;
    static inline bool IsDlcLocal = false;

    /// Runs each time the flags have been read.
    static inline std::function<void()> OnComplete;

    /// Takes the flags from the entrance's value.
    static void Read(std::string_view flagDebug);
};

} // namespace QEL
