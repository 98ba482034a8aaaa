#pragma once

#include "water/Fwd.h"

#include "base/object/Object.h"
#include "water/render/HVN_CoreUtils.h"

namespace engine {
class Camera;
class CommandBuffer;
class Material;
class RenderTexture;
} // namespace engine

namespace HVN {

class WaterSystem;

/// Copies a camera's colour into "_CameraOpaqueTexture", which the water samples to show what lies under it. Whoever
/// draws the picture runs it, between the opaque objects and the water; the game itself does not. Main thread only.
class HVN_CopyColor_CommandPass : public Object
{
public:
    /// Keeps the water and the colour to copy; the first time, it also makes the copy's target, of the screen's size,
    /// and its material.
    void Initialize(const base::Ref<WaterSystem>& currentWater, const base::Ptr<engine::RenderTexture>& colorBuffer);
    /// Records the copy on the list, and the copy and its scale as global values of the shaders.
    void Execute(const engine::Camera& cam, engine::CommandBuffer& cmd);
    const RTHandle& GetTargetColorBuffer() const { return _colorRT; }
    /// Frees the target and the material; `Initialize` makes them again.
    void Release();

    bool IsInitialized() const { return _isTexturesInitialized; }

private:
    RTHandle _colorRT;
    base::Ptr<engine::RenderTexture> _colorBuffer;
    bool _isTexturesInitialized = false;
    base::Ref<WaterSystem> _waterInstance;
    base::Ptr<engine::Material> copyColorMaterial;
};

} // namespace HVN
