/*
 * Copies a colour buffer into a target of its own and publishes it to all shaders. Initialize must
 * come before Execute, and Release withdraws the copy; afterwards Execute does nothing until the
 * next Initialize.
 */
#include "water/effects/HVN_CopyColor_CommandPass.h"

#include "engine/render/CommandBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "water/settings/HVN_ShaderConstants.h"
#include "water/system/WaterSystem.h"

namespace HVN {

void HVN_CopyColor_CommandPass::Initialize(const base::Ref<WaterSystem>& currentWater,
                                           const base::Ptr<engine::RenderTexture>& colorBuffer)
{
    // Replaced on each call, so the source can change while the target is kept.
    _waterInstance = currentWater;
    _colorBuffer = colorBuffer;
    if (!_isTexturesInitialized) {
        _colorRT = RTHandle::Alloc({1, 1}, HVN_CoreUtils::GetGraphicsFormatHDR(), "_CameraOpaqueTexture");
        _colorRT.rt->Filter = engine::FilterMode::Bilinear;
        _colorRT.rt->Wrap = engine::TextureWrap::Repeat;
        _isTexturesInitialized = true;
    }
    // Tested apart from the flag, so a material that is still null is requested again on the next
    // call.
    if (!copyColorMaterial) {
        copyColorMaterial = HVN_CoreUtils::CreateMaterial(HVN_ShaderConstants::ShaderNames::CopyColorShaderName);
    }
}

void HVN_CopyColor_CommandPass::Execute([[maybe_unused]] const engine::Camera& cam, engine::CommandBuffer& cmd)
{
    // Leaves before anything is recorded, so the shaders' global values stay as they were.
    if (!_isTexturesInitialized || !_colorBuffer) {
        return;
    }
    const auto& ids = HVN_ShaderConstants_PlatformSpecific::CopyColorID::I();
    HVN_Blit::BlitTriangleRTHandle(cmd, _colorBuffer, {1, 1, 1, 1}, _colorRT, copyColorMaterial, ClearFlag::None,
                                   base::Color::Clear, 0);
    cmd.SetGlobalTexture(ids._CameraOpaqueTexture, _colorRT.rt);
    // Published with the texture, so that shaders sample the copy with the matching scale.
    cmd.SetGlobalVector(ids._CameraOpaqueTexture_RTHandleScale, RTHandles::ScaleVector());
    HVN_CoreUtils::SetKeyword(HVN_ShaderConstants_PlatformSpecific::CAMERA_OPAQUE_TEXTURE, true);
}

void HVN_CopyColor_CommandPass::Release()
{
    // The keyword and the global texture go first, so that shaders no longer refer to the target
    // when it is freed.
    HVN_CoreUtils::SetKeyword(HVN_ShaderConstants_PlatformSpecific::CAMERA_OPAQUE_TEXTURE, false);
    engine::Shader::Globals().SetTexture(HVN_ShaderConstants_PlatformSpecific::CopyColorID::I()._CameraOpaqueTexture,
                                         nullptr);
    _colorRT.Release();
    copyColorMaterial = nullptr;
    _isTexturesInitialized = false;
}

} // namespace HVN
