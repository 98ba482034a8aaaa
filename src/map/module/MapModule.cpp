/*
 * Starts the map engine from one configuration object and keeps the result in a single
 * process-wide state that the accessors read. InitEditor installs the services and copies the
 * settings; Init does the same and then loads the plug-in layers. A baked-animation reader has to
 * be set beforehand, since setting it later does not call it until the next initialisation.
 */
#include "map/module/MapModule.h"

#include "base/object/Immortal.h"
#include "core/log/D.h"
#include "map/config/MapConfig.h"
#include "map/config/MapGlobalSetting.h"
#include "map/core/MapPlugin.h"
#include "map/resource/MapModuleResourceMgr.h"
#include "map/touch/MapTouchManager.h"

namespace QEL::Map {
namespace {

struct ModuleState
{
    MapSettings Settings;
    Ptr<MapConfig> Config;
    Ptr<MapGlobalSetting> GlobalSetting;
    std::function<void(const std::string&)> BakedAnimationIndexReader;
};

ModuleState& State()
{
    return Immortal<ModuleState>();
}

} // namespace

void MapModule::Init(const Ptr<MapConfig>& config)
{
    if (!config) {
        D::Error("the map module cannot start without its configuration");
        return;
    }
    // Comes first so that the services and settings are in place when the plug-ins load.
    InitEditor(config);
    MapPlugin::LoadPluginList(config->pluginList);
}

void MapModule::InitEditor(const Ptr<MapConfig>& config)
{
    if (!config) {
        D::Error("the map module cannot start without its configuration");
        return;
    }
    ModuleState& state = State();
    state.Config = config;
    MapModuleResourceMgr::SetResourceManagerImpl(config->resourceManagerImpl);
    MapTouchManager::SetTouchManagerImpl(config->touchManagerImpl);
    // A copy, so assigning to a field through settings() leaves the configuration object's own
    // field unchanged.
    state.Settings = *config;
    state.GlobalSetting = config->mapGlobalSetting;
    if (state.BakedAnimationIndexReader) {
        state.BakedAnimationIndexReader(config->bakedAnimDataPath);
    }
}

void MapModule::SetBakedAnimationIndexReader(std::function<void(const std::string&)> reader)
{
    State().BakedAnimationIndexReader = std::move(reader);
}

MapSettings& MapModule::settings()
{
    return State().Settings;
}

const Ptr<MapConfig>& MapModule::mapConfig()
{
    return State().Config;
}

const Ptr<MapGlobalSetting>& MapModule::mapGlobalSetting()
{
    return State().GlobalSetting;
}

} // namespace QEL::Map
