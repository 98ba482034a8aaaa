#include "script/worldmap/RMapMgr.h"

#include "core/app/GameConfig.h"
#include "core/events/EventMgr.h"
#include "map/config/MapConfig.h"
#include "map/frontend/MapMgr.h"
#include "map/module/MapModule.h"
#include "map/resource/MapResourceMgrImpl.h"
#include "script/worldmap/MapFrontInput.h"
#include "ui/touch/MapTouchManagerProxy.h"

#include <memory>

namespace Q7::ScriptCore {

void RMapMgr::Init()
{
    const Ptr<Map::MapConfig> config =
        Map::MapConfig::CreateFromFile(GameConfig::MapInitData, std::make_shared<Map::MapResourceMgrImpl>(),
                                       std::make_shared<Map::MapTouchManagerProxy>());
    Map::MapModule::Init(config);
    Map::MapMgr::SetInput(std::make_shared<MapFrontInput>());
    EventMgr::I().RegisterEvent(this, &RMapMgr::OnMapEnter);
    // TODO(map): register the render entities' manager as a sub-module here, once it is built.
}

void RMapMgr::DeInit()
{
    EventMgr::I().UnregisterEvent(this);
    // TODO(map): unregister the render entities' manager and tear the loaded map down.
}

void RMapMgr::OnMapEnter(const TEventMapEnter& /*event*/)
{
    // TODO(map): create the map root and camera and load the current map, as the world map's render side does.
}

} // namespace Q7::ScriptCore
