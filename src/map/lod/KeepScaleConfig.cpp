#include "map/lod/KeepScaleConfig.h"

#include "engine/reflect/Reflect.h"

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

} // namespace QEL::Map
