#pragma once

namespace QEL {

/// Feeds the gestures with the touches that the UI does not keep from the map. The map drives it. Main thread only.
class RawMapMgr
{
public:
    static void Init();
    /// Once per frame, after the input manager.
    static void Update();
};

} // namespace QEL
