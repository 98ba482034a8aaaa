#pragma once

#include "base/files/Descriptor.h"

namespace base {

/// A descriptor that any thread can make readable, to wake one that waits in `poll`.
class WakeSignal
{
public:
    /// Throws std::system_error.
    WakeSignal();

    int Get() const { return m_Event.Get(); }
    void Raise() const;
    void Clear() const;

private:
    Descriptor m_Event;
};

} // namespace base
