#pragma once

#include "base/math/Vector3.h"
#include "base/object/Object.h"
#include "base/object/Ptr.h"
#include "map/Fwd.h"

#include <string>

namespace engine {
class Asset;
class TextAsset;
} // namespace engine

namespace QEL::Map {

/// What a map's entry in the map list says of it beside its data file.
class MapInfoBase final : public Object
{
public:
    std::string mapName;
    Vector3 mapOrigin;
    bool loadAtStartup = true;
    bool enableUpdateCameraFarClipPlane = true;
    bool enableUpdateCameraNearClipPlane = false;
    bool clampBorder = true;
    bool isMainMap = false;
    bool isPlaceholderMap = false;
    Ptr<TextAsset> defaultCameraSetting;
    // The camera's clip-plane and zoom settings, loaded by path; the camera reads them as its own types.
    Ptr<Asset> nearClipPlaneSetting;
    Ptr<Asset> farClipPlaneSetting;
    Ptr<Asset> cameraZoomCurveSetting;
};

} // namespace QEL::Map
