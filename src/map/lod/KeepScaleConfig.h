#pragma once

#include "engine/assets/Asset.h"
#include "map/Fwd.h"

#include <string>

namespace QEL::Map {

/// How the size of map objects follows the camera height, so that they keep a readable size on screen.
class KeepScaleConfig final : public Asset
{
public:
    static void RegisterType();

    /// The settings asset at the path, through the map module's asset service; none where the content has none. The
    /// objects that it would size then keep no size on screen, which is logged once for each path in a run. Main
    /// thread.
    static Ptr<KeepScaleConfig> LoadFrom(const std::string& path);

    float cameraFovWhenScaleIsOne = 40;
    float cameraHeightWhenScaleIsBaseScale = 18;
    float cameraBaseScale = 1;
    float maximumCameraHeight = 18;
    float minimumCameraHeight = 15;
    float maximumCameraHeightWhenCityIsInCenter = 16.6f;
};

} // namespace QEL::Map
