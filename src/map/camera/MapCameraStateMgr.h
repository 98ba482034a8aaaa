#pragma once

#include "map/Fwd.h"

#include <source_location>

namespace QEL::Map {

/// The reasons for which the player may not move the map camera freely. Each is one bit.
enum class MapCameraStateFlag
{
    WndMgrStopZoom = 16,
};

/// Collects the reasons that restrict the map camera, so that lifting one leaves the others in force. Main thread only.
class MapCameraStateMgr
{
public:
    static void SetCameraState(MapCameraStateFlag flag, bool isInState,
                               std::source_location caller = std::source_location::current());
    static bool IsInState(MapCameraStateFlag flag);
};

} // namespace QEL::Map
