#include "map/lod/KeepScaleConfig.h"

#include "core/log/D.h"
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
    static std::set<std::string, std::less<>> told;
    if (told.insert(path).second) {
        D::I().Warning("the keep-scale settings {0} are missing: the objects that they size keep no size on screen",
                       path);
    }
    return nullptr;
}

} // namespace QEL::Map
