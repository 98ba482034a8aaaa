/*
 * Sets the map camera's field of view from its height, but only when the height has moved
 * noticeably since the last applied one.
 */
#include "map/editor/FOVControl.h"

#include "engine/reflect/Reflect.h"
#include "map/camera/MapCameraMgr.h"
#include "map/camera/MapCameras.h"
#include "map/core/Map.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace QEL::Map {

float FOVConfig::GetFOV(float cameraHeight) const
{
    return std::clamp(GetValue(cameraHeight), 2.0f, 170.0f);
}

void FOVControl::RegisterType()
{
    Reflect<FOVConfig, CurveConfig>("FOVConfig");
    Reflect<FOVControl, Component>("FOVControl").Field("config", &FOVControl::config);
}

float FOVControl::GetFOV(float cameraHeight) const
{
    return config ? config->GetFOV(cameraHeight) : 15;
}

void FOVControl::UpdateFOV()
{
    const Ptr<Map> map = Map::currentMap();
    // Leaves the remembered height alone, so the change still counts once a camera and settings
    // exist.
    if (!config || !map || !map->camera()) {
        return;
    }
    const float height = MapCameraMgr::currentCameraHeight();
    const float a = height;
    const float b = mLastCameraHeight;
    // The tolerance grows with the height, about 0.0001 at 100. Slow drift adds up, since the
    // remembered height changes only when applied.
    if (std::abs(a - b) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), FLT_MIN * 8)) {
        return;
    }
    mLastCameraHeight = height;
    map->camera()->SetFieldOfView(GetFOV(height));
}

} // namespace QEL::Map
