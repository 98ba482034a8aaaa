/*
 * Forwards the map's touch requests to the static `TouchManager`, holding no state of its own.
 * That manager needs its source installed before touches are counted or fetched.
 */
#include "ui/touch/MapTouchManagerProxy.h"

#include "ui/touch/TouchManager.h"

namespace QEL::Map {

int MapTouchManagerProxy::touchCount() const
{
    return TouchManager::touchCount();
}

Ptr<IMapTouch> MapTouchManagerProxy::GetTouch(int index) const
{
    return TouchManager::GetTouch(index);
}

int MapTouchManagerProxy::deviceTouchCount() const
{
    return TouchManager::deviceTouchCount();
}

void MapTouchManagerProxy::Update()
{
    TouchManager::Update();
}

} // namespace QEL::Map
