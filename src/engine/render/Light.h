#pragma once

#include "base/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

/// A directional light that shines along its node's +z. The one enabled last lights the scene. Main thread only.
class Light : public Component
{
public:
    static void RegisterType();
    /// Empty while none is enabled.
    static Ref<Light> Main();

    Color LightColor = Color::White;
    float Intensity = 1;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
