#pragma once

#include "engine/assets/Asset.h"
#include "map/Fwd.h"

namespace QEL::Map {

/// How the size of map objects follows the camera height, so that they keep a readable size on screen.
class KeepScaleConfig final : public Asset
{
public:
    static void RegisterType();

    float cameraFovWhenScaleIsOne = 40;
    float cameraHeightWhenScaleIsBaseScale = 18;
    float cameraBaseScale = 1;
    float maximumCameraHeight = 18;
    float minimumCameraHeight = 15;
    float maximumCameraHeightWhenCityIsInCenter = 16.6f;
};

} // namespace QEL::Map
