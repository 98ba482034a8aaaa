/*
 * Registers the keep-scale settings with reflection, each field under its own name, and loads one
 * such asset by its path. A load first asks the resource service whether the path exists; an
 * unknown path gives null and a warning, so callers have to cope with having no settings.
 */
#include "map/lod/KeepScaleConfig.h"

#include "core/log/D.h"
#include "engine/loop/FrameLoop.h"
#include "engine/reflect/Reflect.h"
#include "map/resource/MapModuleResourceMgr.h"

#include <set>

namespace QEL::Map {

void KeepScaleConfig::RegisterType()
{
    Reflect<KeepScaleConfig, Asset>("KeepScaleConfig")
        .Field("cameraFovWhenScaleIsOne", &KeepScaleConfig::cameraFovWhenScaleIsOne)
        .Field("cameraHeightWhenScaleIsBaseScale", &KeepScaleConfig::cameraHeightWhenScaleIsBaseScale)
        .Field("cameraBaseScale", &KeepScaleConfig::cameraBaseScale)
        .Field("maximumCameraHeight", &KeepScaleConfig::maximumCameraHeight)
        .Field("minimumCameraHeight", &KeepScaleConfig::minimumCameraHeight)
        .Field("maximumCameraHeightWhenCityIsInCenter", &KeepScaleConfig::maximumCameraHeightWhenCityIsInCenter);
}

Ptr<KeepScaleConfig> KeepScaleConfig::LoadFrom(const std::string& path)
{
    if (MapModuleResourceMgr::Exists(path)) {
        return MapModuleResourceMgr::LoadResource<KeepScaleConfig>(path);
    }
    // Once for each path in a run of the game; the next run, in the same process, is told again.
    static std::set<std::string, std::less<>> told;
    // The initializer of a local static runs once in a process, at the first missing path, so the
    // shutdown handler is added a single time however many paths are missing.
    [[maybe_unused]] static const bool hooked = [] {
        engine::FrameLoop::On(engine::FramePhase::Shutdown).Add([] { told.clear(); });
        return true;
    }();
    // `insert` reports true just for a path that was not in the set yet.
    if (told.insert(path).second) {
        D::I().Warning("the keep-scale settings {0} are missing: the objects that they size keep no size on screen",
                       path);
    }
    return nullptr;
}

} // namespace QEL::Map
