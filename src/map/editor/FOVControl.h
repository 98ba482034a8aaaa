#pragma once

#include "engine/scene/Component.h"
#include "map/Fwd.h"
#include "map/geometry/CurveConfig.h"

namespace QEL::Map {

/// The map camera's field of view as a curve over the camera's height.
class FOVConfig final : public CurveConfig
{
public:
    FOVConfig() { SetInfo(0, 15, 50, 5); }

    /// Degrees, never below 2 nor above 170.
    float GetFOV(float cameraHeight) const;
};

/// Gives the map camera the field of view of its settings whenever the camera's height changed; a scene set-up calls
/// `UpdateFOV`. Main thread.
class FOVControl final : public Component
{
public:
    static void RegisterType();

    /// The settings' field of view at that height, or 15 without settings.
    float GetFOV(float cameraHeight) const;
    void UpdateFOV();

    Ptr<FOVConfig> config;

private:
    float mLastCameraHeight = 0;
};

} // namespace QEL::Map
