/*
 * Keeps the flags as bits of one shared int that starts at 0; SetCameraState changes and logs
 * them, IsInState tests them.
 */
#include "map/camera/MapCameraStateMgr.h"

#include "base/text/EnumNames.h"
#include "core/log/D.h"

namespace QEL::Map {

ENUM_NAMES(MapCameraStateFlag, WndMgrStopZoom)

namespace {

int& Flags()
{
    static int flags = 0;
    return flags;
}

} // namespace

void MapCameraStateMgr::SetCameraState(MapCameraStateFlag flag, bool isInState, std::source_location caller)
{
    const int bit = static_cast<int>(flag);
    // Requests are not counted: a flag set twice is gone after one lift.
    Flags() = isInState ? Flags() | bit : Flags() & ~bit;
    D::I().Log(LogText("MapCameraStateFlag: {0}, isInState: {1}", caller), flag, isInState);
}

bool MapCameraStateMgr::IsInState(MapCameraStateFlag flag)
{
    return (Flags() & static_cast<int>(flag)) != 0;
}

} // namespace QEL::Map
