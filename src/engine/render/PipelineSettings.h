#pragma once

#include "engine/assets/Asset.h"

namespace engine {

/// What a quality level asks of the render pipeline; `RenderPipeline::SetSettings` makes one the active settings.
/// The frame's anti-aliasing stays the host's choice, since it depends on the device more than on the level.
class PipelineSettings : public Asset
{
public:
    static void RegisterType();

    /// How far from the camera shadows are drawn, in world units; 0 at any distance. A camera may change it as it
    /// moves.
    float ShadowDistance = 0;
};

} // namespace engine
