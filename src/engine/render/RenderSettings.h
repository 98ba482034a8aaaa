#pragma once

#include "base/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

/// The light and the air that every camera sees. Main thread only.
struct RenderSettings
{
    static RenderSettings& Current();

    Color AmbientLight{0.56f, 0.6f, 0.68f};
    /// Fog grows linearly with the distance from the camera, from none at its start to full at its end.
    bool Fog = false;
    Color FogColor = Color::Gray;
    float FogStart = 0;
    float FogEnd = 300;
};

/// How a scene brings its own settings: they become the current ones when this is enabled.
class Atmosphere : public Component
{
public:
    static void RegisterType();

    RenderSettings Settings;

protected:
    void OnEnable() override;
};

} // namespace engine
