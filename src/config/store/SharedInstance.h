#pragma once

#include "base/object/Immortal.h"
#include "config/store/ConfigSet.h"

namespace Cfg {

/// The one table or constant set of a class that reads the game's own files: what stands behind `I()` and `Clear()`.
/// Main thread only.
template <class Instance>
class SharedInstance
{
public:
    static Instance& Get(std::string_view name)
    {
        if (!Slot()) [[unlikely]] {
            Slot() = New<Instance>();
            ConfigSet::Register(name, &Clear);
        }
        return static_cast<Instance&>(*Slot());
    }

    /// References to the old instance hold until the frame ends, and a `Ptr` keeps it working for longer.
    static void Clear() { Slot() = nullptr; }

private:
    struct State
    {
        Ptr<Object> Current;
    };

    static Ptr<Object>& Slot() { return Immortal<State>().Current; }
};

} // namespace Cfg
