/*
 * Passes water parameters to the shaders and looks after the render targets that the water draws
 * into. The parameter setters share one routing step, which picks one water's materials or the
 * global shader state by the number of active waters, so callers need not choose. Targets come in
 * two kinds: pooled temporaries, kept until their size or name changes, and handles sized as a
 * share of one static maximum. That maximum must be set before a handle is allocated, since the
 * handle's pixel size is fixed at that moment. The blits only record into a command list and pass
 * their source as a global shader property.
 */
#include "water/render/HVN_CoreUtils.h"

#include "base/log/Log.h"
#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "water/data/HV_Extensions.h"
#include "water/settings/HVN_Settings.h"
#include "water/system/WaterSystem.h"

#include <cmath>

namespace HVN {

// Until Initialize runs, the maximum is 1 x 1, so a handle allocated earlier gets a target of a
// single pixel at scale 1.
base::Vector2Int RTHandles::s_Max{1, 1};
base::Vector2Int RTHandles::s_Reference{0, 0};

namespace {

// Ties go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
// Rounding halves upwards instead would make some scaled sizes differ by a pixel.
int NearestEven(float value)
{
    return static_cast<int>(std::nearbyint(value));
}

// Calls `apply` once for each material of the water when two or more waters are active, since
// global values would be shared and the last water written would win. Otherwise it calls `apply`
// once with the global state. The material pointer is null exactly in the global case, and
// SetKeywords relies on that to choose its overload.
template <class Apply>
void Route(const WaterSystem& waterInstance, Apply apply)
{
    if (WaterSystem::ActiveWaterInstances.size() >= 2) {
        for (const base::Ptr<engine::Material>& material :
             const_cast<WaterSystem&>(waterInstance).GetWaterRenderingMaterials()) {
            if (material) {
                apply(static_cast<engine::ShaderValues&>(*material), material.Get());
            }
        }
        return;
    }
    apply(engine::Shader::Globals(), nullptr);
}

} // namespace

// The result is a material even when the shader is missing, so callers need no null test on it.
// HV_PyramidBlur tests the material's shader instead before it draws.
base::Ptr<engine::Material> HVN_CoreUtils::CreateMaterial(std::string_view shaderName)
{
    const base::Ptr<engine::Shader> shader = engine::Shader::Find(shaderName);
    if (!shader) {
        LogError("Can't find the shader '" + std::string(shaderName) +
                 "' in the resources folder. Try to reimport the package.");
        return New<engine::Material>();
    }
    return New<engine::Material>(shader);
}

// Despite its name the prefix goes at the end: "Water" with "Blur" looks up "Water_Blur".
base::Ptr<engine::Material> HVN_CoreUtils::CreateMaterial(std::string_view shaderName, std::string_view prefix)
{
    return CreateMaterial(std::string(shaderName) + "_" + std::string(prefix));
}

engine::RenderTextureFormat HVN_CoreUtils::GetGraphicsFormatHDR()
{
    return engine::RenderTexture::SupportsFormat(engine::RenderTextureFormat::RGB111110Float)
               ? engine::RenderTextureFormat::RGB111110Float
               : engine::RenderTextureFormat::ARGBHalf;
}

// Only the height is capped: 3440 x 1440 becomes 3440 * 1080 / 1440 = 2580 by 1080, while 5120 x
// 1080 passes unchanged. The fraction of the width is cut off, not rounded. The division is
// reached only for heights above 1080, so a height of zero does no harm here.
base::Vector2Int HVN_CoreUtils::LimitSize(int width, int height)
{
    if (height > MaxHeight) {
        return {static_cast<int>(std::trunc(static_cast<float>(width * MaxHeight) / static_cast<float>(height))),
                MaxHeight};
    }
    return {width, height};
}

base::Vector2Int HVN_CoreUtils::GetScreenSizeLimited()
{
    return LimitSize(engine::Screen::Width(), engine::Screen::Height());
}

base::Vector2Int HVN_CoreUtils::GetCameraScreenSizeLimited(const engine::Camera& camera)
{
    return LimitSize(camera.PixelWidth(), camera.PixelHeight());
}

void HVN_CoreUtils::ReleaseTemporaryRenderTextures(bool unlink, std::span<TemporaryRenderTexture* const> textures)
{
    for (TemporaryRenderTexture* texture : textures) {
        if (texture != nullptr) {
            texture->Release(unlink);
        }
    }
}

bool HVN_CoreUtils::CanRenderWaterForCurrentCamera(const engine::Camera& camera)
{
    return HV_Extensions::IsLayerRendered(camera, HVN_Settings::Water::WaterLayer) &&
           camera.RenderType == engine::CameraRenderType::Base;
}

void HVN_CoreUtils::SetKeyword(std::string_view keyword, bool state)
{
    engine::Shader::SetGlobalKeyword(keyword, state);
}

void HVN_CoreUtils::SetKeyword(engine::Material& material, std::string_view keyword, bool state)
{
    if (state) {
        material.EnableKeyword(keyword);
    } else {
        material.DisableKeyword(keyword);
    }
}

// With `value1` on, `value2` alone picks `key2`, `value3` alone picks `key3`, both pick the
// combined keyword and neither picks `key1`. So a shader variant for `key2` must already include
// what `key1` stands for, because `key1` itself is then off.
void HVN_CoreUtils::ConcatAndSetKeywords(std::string_view key1, bool value1, std::string_view key2, bool value2,
                                         std::string_view key3, bool value3, std::string_view key1_key2_key3)
{
    std::string_view chosen;
    if (value1) {
        chosen = value2 && value3 ? key1_key2_key3 : value2 ? key2 : value3 ? key3 : key1;
    }
    // All four are written on each call, so the keyword chosen by an earlier call is switched off
    // when the choice changes.
    for (const std::string_view keyword : {key1, key2, key3, key1_key2_key3}) {
        SetKeyword(keyword, !chosen.empty() && keyword == chosen);
    }
}

void HVN_CoreUtils::SetFloats(const WaterSystem& waterInstance,
                              std::span<const std::pair<engine::PropertyId, float>> waterParams)
{
    Route(waterInstance, [&](engine::ShaderValues& values, engine::Material*) {
        for (const auto& [id, value] : waterParams) {
            values.SetFloat(id, value);
        }
    });
}

void HVN_CoreUtils::SetVectors(const WaterSystem& waterInstance,
                               std::span<const std::pair<engine::PropertyId, base::Vector4>> waterParams)
{
    Route(waterInstance, [&](engine::ShaderValues& values, engine::Material*) {
        for (const auto& [id, value] : waterParams) {
            values.SetVector(id, value);
        }
    });
}

void HVN_CoreUtils::SetTextures(const WaterSystem& waterInstance,
                                std::span<const std::pair<engine::PropertyId, base::Ptr<engine::Texture>>> waterParams)
{
    Route(waterInstance, [&](engine::ShaderValues& values, engine::Material*) {
        for (const auto& [id, value] : waterParams) {
            values.SetTexture(id, value);
        }
    });
}

void HVN_CoreUtils::SetKeywords(const WaterSystem& waterInstance,
                                std::span<const std::pair<std::string, bool>> waterParams)
{
    // Keywords are not part of the shared value interface, so the material pointer decides here
    // between the material's own keyword and the global one.
    Route(waterInstance, [&](engine::ShaderValues&, engine::Material* material) {
        for (const auto& [keyword, on] : waterParams) {
            if (material != nullptr) {
                SetKeyword(*material, keyword, on);
            } else {
                SetKeyword(keyword, on);
            }
        }
    });
}

void HVN_CoreUtils::ReleaseRenderTextures(std::span<const base::Ptr<engine::RenderTexture>> renderTextures)
{
    for (const base::Ptr<engine::RenderTexture>& texture : renderTextures) {
        if (texture) {
            texture->Release();
        }
    }
}

void HVN_CoreUtils::ClearRenderTexture(const base::Ptr<engine::RenderTexture>& rt, ClearFlag clearFlag,
                                       base::Color clearColor)
{
    const int bits = static_cast<int>(clearFlag);
    // ClearFlag is a bit mask, with 1 for colour and 2 for depth. A flag of None makes no clear
    // call at all, and Depth alone passes no colour, so the colour contents are not asked to be
    // cleared.
    if (bits != 0) {
        engine::Graphics::Clear(rt, (bits & 2) != 0, (bits & 1) != 0 ? std::optional(clearColor) : std::nullopt);
    }
}

// The first allocation fixes format, depth, mips and random write in the descriptor. While `rt` is
// set, later calls change only width and height, and other arguments that differ are ignored. To
// change the format, call Release with `unlink` first, which empties `rt` and lets the descriptor
// be built anew.
void HVN_CoreUtils::TemporaryRenderTexture::Alloc(const std::string& name, int width, int height, int depth,
                                                  engine::RenderTextureFormat format, bool useMipMap,
                                                  bool useRandomWrite)
{
    if (!rt) {
        descriptor = {.Width = width,
                      .Height = height,
                      .Format = format,
                      .HasDepth = depth > 0,
                      .RandomWrite = useRandomWrite,
                      .UseMips = useMipMap};
    } else {
        // The flag matters as much as the size: after Release without `unlink`, `rt` still points
        // at a target that went back to the pool, and reusing it would share it with whoever takes
        // it next.
        if (rt->Width() == width && rt->Height() == height && isInitialized && name == _name) {
            return;
        }
        // A target already given back by Release must not be returned to the pool a second time.
        if (isInitialized) {
            engine::RenderTexture::ReleaseTemporary(rt);
        }
        descriptor.Width = width;
        descriptor.Height = height;
    }
    rt = engine::RenderTexture::GetTemporary(descriptor);
    _name = name;
    isInitialized = true;
}

void HVN_CoreUtils::TemporaryRenderTexture::AllocDepth(const std::string& name, int width, int height)
{
    if (!rt) {
        descriptor = {.Width = width, .Height = height, .Format = engine::RenderTextureFormat::Depth};
    }
    Alloc(name, width, height, 0, engine::RenderTextureFormat::Depth);
}

void HVN_CoreUtils::TemporaryRenderTexture::Release(bool unlink)
{
    if (isInitialized) {
        engine::RenderTexture::ReleaseTemporary(rt);
        isInitialized = false;
    }
    if (unlink) {
        rt = nullptr;
    }
}

// The target is sized from the maximum, not from the reference size, so it is large enough for
// each reference up to that maximum. It is a new texture of the handle's own, not one from the
// temporary pool.
RTHandle RTHandle::Alloc(base::Vector2 scale, engine::RenderTextureFormat format, const std::string& name)
{
    RTHandle handle{.useScaling = true, .scaleFactor = scale, .name = name};
    const base::Vector2Int size = RTHandles::ScaledSize(scale);
    handle.rt = New<engine::RenderTexture>(
        engine::RenderTextureDescriptor{.Width = size.x, .Height = size.y, .Format = format});
    handle.rt->Name = name;
    return handle;
}

// Gives the part of the target in use, which may be smaller than the target: a scale of 0.5 and a
// reference of 1921 give 960.5, rounded to 960. A handle that does not scale and has no target
// answers with the reference itself.
base::Vector2Int RTHandle::GetScaledSize(base::Vector2Int reference) const
{
    if (!useScaling) {
        return rt ? base::Vector2Int(rt->Width(), rt->Height()) : reference;
    }
    return {NearestEven(scaleFactor.x * static_cast<float>(reference.x)),
            NearestEven(scaleFactor.y * static_cast<float>(reference.y))};
}

// Scale and name stay, so a scaling handle still answers GetScaledSize after its target is gone.
void RTHandle::Release()
{
    rt = nullptr;
}

namespace {

// The property id is made on first use and then kept, which avoids depending on the order in which
// static objects are initialised.
const engine::PropertyId& SourceRT()
{
    static const engine::PropertyId id("_SourceRT");
    return id;
}

const engine::PropertyId& SourceRTHandleScale()
{
    static const engine::PropertyId id("_SourceRTHandleScale");
    return id;
}

// Only the colour bit counts; with None or Depth the draw gets no clear colour.
std::optional<base::Color> ClearColorOf(ClearFlag flag, base::Color color)
{
    return (static_cast<int>(flag) & static_cast<int>(ClearFlag::Color)) != 0 ? std::optional(color) : std::nullopt;
}

} // namespace

void HVN_Blit::BlitTriangle(engine::CommandBuffer& cmd, const base::Ptr<engine::Texture>& source,
                            base::Vector4 sourceRTHandleScale, const base::Ptr<engine::RenderTexture>& dest,
                            const base::Ptr<engine::Material>& mat, int pass)
{
    cmd.SetGlobalVector(SourceRTHandleScale(), sourceRTHandleScale);
    cmd.SetGlobalTexture(SourceRT(), source);
    cmd.DrawFullScreen(dest, mat, pass);
}

// Leaves "_SourceRTHandleScale" as the last command set it, so a pass that reads the scale depends
// on an earlier blit in the list having set the right one.
void HVN_Blit::BlitTriangle(engine::CommandBuffer& cmd, const base::Ptr<engine::Texture>& source,
                            const base::Ptr<engine::RenderTexture>& dest, const base::Ptr<engine::Material>& mat,
                            int pass)
{
    cmd.SetGlobalTexture(SourceRT(), source);
    cmd.DrawFullScreen(dest, mat, pass);
}

void HVN_Blit::BlitTriangleRTHandle(engine::CommandBuffer& cmd, const base::Ptr<engine::Texture>& source,
                                    base::Vector4 sourceRTHandleScale, const RTHandle& target,
                                    const base::Ptr<engine::Material>& mat, ClearFlag clearFlag, base::Color clearColor,
                                    int pass)
{
    cmd.SetGlobalVector(SourceRTHandleScale(), sourceRTHandleScale);
    cmd.SetGlobalTexture(SourceRT(), source);
    cmd.DrawFullScreen(target.rt, mat, pass, ClearColorOf(clearFlag, clearColor));
}

void RTHandles::Initialize(int maxWidth, int maxHeight)
{
    s_Max = {maxWidth, maxHeight};
    // Without a reference size every scaled viewport would be 0 x 0 and every scale vector zero.
    s_Reference = s_Max;
}

base::Vector2Int RTHandles::MaxSize()
{
    return s_Max;
}

base::Vector2Int RTHandles::ReferenceSize()
{
    return s_Reference;
}

// Held to at least one pixel because a tiny scale could round to zero: 0.0002 of 1920 is 0.384,
// which rounds to 0 and is raised to 1.
base::Vector2Int RTHandles::ScaledSize(base::Vector2 scale)
{
    return {std::max(1, NearestEven(scale.x * static_cast<float>(s_Max.x))),
            std::max(1, NearestEven(scale.y * static_cast<float>(s_Max.y)))};
}

// Tells a shader how much of a scaled target is in use: a reference of 960 against a maximum of
// 1920 gives 0.5. Right after Initialize the ratios are 1 for a positive maximum. The z and w
// components repeat x and y, as a single reference size is kept.
base::Vector4 RTHandles::ScaleVector()
{
    const auto ratio = [](int part, int whole) { return whole > 0 ? static_cast<float>(part) / whole : 0.0f; };
    return {ratio(s_Reference.x, s_Max.x), ratio(s_Reference.y, s_Max.y), ratio(s_Reference.x, s_Max.x),
            ratio(s_Reference.y, s_Max.y)};
}

} // namespace HVN
