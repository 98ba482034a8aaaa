#pragma once

#include "engine/Fwd.h"
#include "engine/ui/canvas/IRebuildable.h"

#include <cstdint>

namespace engine {

class Component;

/// Collects the layouts and graphics that changed, and rebuilds each of them once before the frame is drawn.
///
/// An element is queued with the component that keeps it alive (usually itself), and is skipped once that is
/// destroyed. Queueing twice is harmless. What is queued during a rebuild is rebuilt in the same frame.
/// Main thread only.
class RebuildRegistry
{
public:
    /// How many elements have been rebuilt since the start.
    struct Counters
    {
        std::uint64_t Layouts = 0;
        std::uint64_t Graphics = 0;
    };

    /// Asks for the three layout phases. Elements whose owners are nearer the root go first.
    static void QueueLayout(Component& owner, IRebuildable& element);
    /// Asks for the two graphic phases, which run after all layout.
    static void QueueGraphic(Component& owner, IRebuildable& element);

    /// Rebuilds the queued layouts, then the queued graphics. Does nothing when called from a rebuild.
    static void Flush();

    static bool IsRebuildingLayout();
    static bool IsRebuildingGraphics();
    static Counters Totals();
};

} // namespace engine
