#pragma once

#include "base/object/Ptr.h"
#include "engine/Fwd.h"

#include <string_view>

namespace engine {

class Material;
class RenderTexture;

/// The full-screen effects that the enabled volumes switch on, drawn over the picture of each camera that asks for
/// them (`Camera::RenderPostProcessing`) right after it, before the overlay cameras of its stack. Main thread only.
class PostProcessing
{
public:
    static constexpr std::string_view kScreenWaterShader = "Hidden/PostProcessing/ScreenWater";

    /// Draws the effects that are on over a camera's target, none for the frame. Whether it drew any.
    static bool Render(const Ptr<RenderTexture>& target);

    /// The material that draws the screen's water, made on first use.
    static const Ptr<Material>& ScreenWaterMaterial();
};

} // namespace engine
