#pragma once

#include "base/object/Object.h"
#include "map/config/MapSettings.h"
#include "map/resource/IMapResourceMgr.h"
#include "map/touch/IMapTouchManager.h"

#include <memory>

namespace QEL::Map {

class MapGlobalSetting;

/// The map configuration file, read once before any map loads, and the services that come with it.
/// `MapModule::Init` takes it over. Main thread.
class MapConfig final : public Object, public MapSettings
{
public:
    /// None when the file cannot be loaded. Throws `base::FormatError` when it is no JSON object, lacks a required
    /// key or has a value that does not convert, and `std::invalid_argument` without an asset service.
    static Ptr<MapConfig> CreateFromFile(const std::string& configFilePath, std::shared_ptr<IMapResourceMgr> resMgr,
                                         std::shared_ptr<IMapTouchManager> touchManager);

    /// Loads the global setting that `settings` names, if any, through `resMgr`.
    MapConfig(std::shared_ptr<IMapResourceMgr> resMgr, std::shared_ptr<IMapTouchManager> touchManager,
              MapSettings settings);

    std::shared_ptr<IMapResourceMgr> resourceManagerImpl;
    std::shared_ptr<IMapTouchManager> touchManagerImpl;
    Ptr<MapGlobalSetting> mapGlobalSetting;
};

} // namespace QEL::Map
