/*
 * Switches the current world map: the old map's view and entities are dropped first, then the new
 * id is stored and announced.
 */
#include "script/worldmap/LMapMgr.h"

#include "core/events/EventMgr.h"
#include "script/worldmap/LMapEntityMgr.h"
#include "script/worldmap/LMapViewMgr.h"
#include "script/worldmap/MapUtil.h"

namespace Q7::ScriptCore {

void LMapMgr::Init()
{
    LMapViewMgr::I().Register(true);
    LMapEntityMgr::I().Register(true);
}

void LMapMgr::DeInit()
{
    CurrentMapID = kNoMap;
    LMapEntityMgr::I().UnRegister();
    LMapViewMgr::I().UnRegister();
    EventMgr::I().UnregisterEvent(this);
}

void LMapMgr::LoadMap(int mapId, MapLoadAction action)
{
    if (mapId == CurrentMapID) {
        return;
    }
    LMapViewMgr::I().CloseView();
    LMapEntityMgr::I().CleanAllEntities(false);
    CurrentMapID = mapId;
    // The id is stored before the event fires, so a handler that reads CurrentMapID sees the new
    // map; the event carries only the action.
    EventMgr::I().FireEvent(this, TEventMapEnter{.LoadAction = action});
}

std::string LMapMgr::GetCurrentMapName() const
{
    return MapUtil::DefaultMapName;
}

} // namespace Q7::ScriptCore
