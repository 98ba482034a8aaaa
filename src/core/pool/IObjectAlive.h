#pragma once

namespace QEL {

/// A cache that `ObjectAliveHandler` asks, now and then, to let go of what is idle.
class IObjectAlive
{
public:
    virtual ~IObjectAlive() = default;

    /// Releases what has been idle for longer than `lifeTimeMs`.
    virtual void CheckAlive(int lifeTimeMs) = 0;
};

} // namespace QEL
