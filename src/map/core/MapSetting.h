#pragma once

#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QEL::Map {

class CameraClipPlaneSetting;
class CameraZoomCurveSetting;
class MapCameraSetting;

/// One entry of the map list: where a map's files lie and how its camera is held. Read on the main thread; the
/// loading thread reads it while its map is being built.
class MapSetting
{
public:
    int32_t id = 0;
    std::string mapName;
    std::string dataFileFolder;
    bool loadAtStartup = true;
    bool isPlaceholderMap = false;
    std::string defaultCameraSetting;
    Ptr<CameraZoomCurveSetting> cameraZoomCurveSetting;
    Ptr<CameraClipPlaneSetting> nearClipPlaneSetting;
    Ptr<CameraClipPlaneSetting> farClipPlaneSetting;
    Vector3 origin;
    bool clampBorder = false;
    bool updateFarClipPlane = false;
    bool updateNearClipPlane = false;
    bool isMainMap = false;
    /// Filled in when the map loads.
    std::shared_ptr<MapCameraSetting> cameraSetting;
    /// The map gets a culling worker of its own. No file key sets it.
    bool useBackgroundThread = false;
};

} // namespace QEL::Map
