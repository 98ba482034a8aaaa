#pragma once

#include "map/touch/IMapTouchManager.h"

#include <memory>

namespace QEL::Map {

/// The map engine's touches: the installed service's, or what a hijacker makes of them. Without a service there are
/// none. Main thread only.
class MapTouchManager
{
public:
    static void SetTouchManagerImpl(std::shared_ptr<IMapTouchManager> impl);
    static void SetHijacker(std::shared_ptr<IMapTouchHijacker> hijacker);

    static int touchCount();
    /// Throws `std::out_of_range` for an index outside the touches.
    static Ptr<IMapTouch> GetTouch(int index);
};

} // namespace QEL::Map
