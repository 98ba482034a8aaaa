#pragma once

#include "engine/tasks/Wait.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// What a slow machine does to the asynchronous loads, played on purpose: while the hook holds an asset's path, a load
/// of it waits, frame after frame, as one that the disk or a busy processor holds up would; once it lets the path go
/// the load goes on. Without a hook nothing waits. Main thread only.
///
///     LoadHold::Hook = [](std::string_view path) { return path.ends_with("UINote.prefab"); };
class LoadHold
{
public:
    using Holds = std::function<bool(std::string_view path)>;

    /// Asked once a frame for each load that waits. Empty while nothing is held.
    static inline Holds Hook;

    /// Ends at once when the path is not held.
    static Wait WhileHeld(std::string path);
};

} // namespace engine
