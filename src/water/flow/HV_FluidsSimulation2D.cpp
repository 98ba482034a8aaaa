/*
 * Moves flow and foam over the water one step a call, drawing from one buffer into its partner and
 * handing the results to shaders as global values. RenderFluids places a fine and a coarse square
 * by the camera, has PrepareTextures ready the buffers and inputs, then draws both through
 * RenderFluidLod; PrebakeSimulation steps the fine square alone. AddMaterialsToWaterRendering has
 * to come before either, and ReadPrebakedSimulation has to have given a texture before
 * RenderFluids does anything. Both ways of stepping share frameNumber, lastPosition and the fine
 * buffers, so one carries on from where the other left them.
 */
#include "water/flow/HV_FluidsSimulation2D.h"

#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/math/Plane.h"
#include "engine/assets/Resources.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"
#include "water/data/HV_Extensions.h"
#include "water/depth/HV_WaterOrthoDepth.h"
#include "water/flow/HV_FlowMap.h"
#include "water/system/WaterSystem.h"

#include <cmath>

namespace HVN {

using base::Ptr;
using base::Vector3;
using base::Vector4;
using engine::PropertyId;

namespace {

constexpr std::string_view kShaderName = "Hidden/Ovalith/HVN/FluidSimulation";
constexpr std::string_view kNextLodKeyword = "CAN_USE_NEXT_LOD";
constexpr std::string_view kPrebakeKeyword = "HV_FLUIDS_PREBAKE_SIM";

struct Ids
{
    PropertyId VelocityAreaScale{"HV_FluidsVelocityAreaScale"};
    PropertyId WorldPositionLod0{"HV_FluidsMapWorldPosition_lod0"};
    PropertyId WorldPositionLod1{"HV_FluidsMapWorldPosition_lod1"};
    PropertyId AreaSizeLod0{"HV_FluidsMapAreaSize_lod0"};
    PropertyId AreaSizeLod1{"HV_FluidsMapAreaSize_lod1"};
    PropertyId FluidsLod0{"HV_Fluids_Lod0"};
    PropertyId FoamLod0{"HV_FluidsFoam_Lod0"};
    PropertyId FluidsLod1{"HV_Fluids_Lod1"};
    PropertyId FoamLod1{"HV_FluidsFoam_Lod1"};
    PropertyId RequiredReadPrebaked{"HV_FluidsRequiredReadPrebakedSim"};
    PropertyId Prebaked{"HV_FluidsPrebaked"};
    PropertyId FoamTex{"HV_FluidsFoamTex"};
    PropertyId DepthTex{"HV_FluidsDepthTex"};
    PropertyId DepthOrthoSize{"HV_FluidsDepthOrthoSize"};
    PropertyId DepthNearFar{"HV_FluidsDepth_Near_Far_Dist"};
    PropertyId DepthPos{"HV_FluidsDepthPos"};
    PropertyId NextLod{"_FluidsNextLod"};
    PropertyId FlowSpeed{"_FlowSpeed"};
    PropertyId AreaSize{"_AreaSize"};
    PropertyId FoamTexelOffset{"_FoamTexelOffset"};
    PropertyId PositionOffset{"_CurrentPositionOffset"};
    PropertyId FluidMapWorldPos{"_CurrentFluidMapWorldPos"};

    static const Ids& I()
    {
        static const Ids ids;
        return ids;
    }
};

engine::ShaderValues& Globals()
{
    return engine::Shader::Globals();
}

} // namespace

HV_FluidsSimulation2D::HV_FluidsSimulation2D()
{
    Ids::I();
}

HV_FluidsSimulation2D::~HV_FluidsSimulation2D() = default;

void HV_FluidsSimulation2D::RegisterType()
{
    engine::Reflect<HV_FluidsSimulation2D, engine::Component>("HV_FluidsSimulation2D");
}

void HV_FluidsSimulation2D::AddMaterialsToWaterRendering(std::vector<Ptr<engine::Material>>& waterSharedMaterials)
{
    if (!fluidsMaterial) {
        fluidsMaterial = HVN_CoreUtils::CreateMaterial(kShaderName);
    }
    // The search keeps the material from being listed twice when the caller asks again with the
    // same list.
    if (std::ranges::find(waterSharedMaterials, fluidsMaterial) == waterSharedMaterials.end()) {
        waterSharedMaterials.push_back(fluidsMaterial);
    }
}

// Gives a point on a circle of one texel's radius in the horizontal plane, 2 radians further on
// each call. RenderFluids calls it twice a step, so from 0 the fine level gets the angles 0, 4, 8
// and the coarse one 2, 6, 10.
Vector3 HV_FluidsSimulation2D::Jitter(float texel)
{
    const float angle = currentJitterOffsetTime;
    currentJitterOffsetTime += 2;
    return {std::sin(angle) * texel, 0, std::cos(angle) * texel};
}

Vector3 HV_FluidsSimulation2D::ViewOnWater(const engine::Camera& camera, float waterHeight)
{
    const base::Ray ray = camera.ViewportPointToRay({0.5f, 0});
    const base::Plane water(Vector3::Up, Vector3(0, waterHeight, 0));
    // A view above the horizon may not meet the water plane, and the camera's own position then
    // serves as the centre.
    if (const std::optional<float> distance = water.Raycast(ray)) {
        return ray.GetPoint(*distance);
    }
    return camera.GetNode()->Position();
}

void HV_FluidsSimulation2D::RenderFluids(const engine::Camera& camera, Vector3 waterPosition, int areaSize,
                                         int resolution, float flowSpeed, float foamStrength, const std::string& guid)
{
    if (!prebakedFluidsTex2D) {
        return;
    }
    const auto area = static_cast<float>(areaSize);
    const Vector3 r = ViewOnWater(camera, waterPosition.y);
    const Vector3 forward = camera.GetNode()->Forward();
    // Half a side along the view: with a level view and a 40 m area, the fine square's centre lies
    // 20 m ahead of the water point.
    const Vector3 c0 = r + forward * area * 0.5f + Jitter(area / static_cast<float>(resolution));
    // The coarse square stays on the water point. Its texel is three times as long, so the 3 has
    // to agree with AreaSizeMultiplierLod1.
    const Vector3 c1 = r + Jitter(area * 3 / static_cast<float>(resolution));
    // With no earlier centre the level counts as unmoved, so its first offset is zero and not a
    // jump from the world's origin.
    if (!lastPosition) {
        lastPosition = c0;
    }
    const Vector3 offset0 = c0 - *lastPosition;
    if (!lastPosition_lod1) {
        lastPosition_lod1 = c1;
    }
    const Vector3 offset1 = c1 - *lastPosition_lod1;

    // Has to come before frameNumber is read below: a new resolution sets the counter to 0, and
    // this same step then already asks for the pre-baked state.
    PrepareTextures(resolution, guid);

    const Ids& ids = Ids::I();
    // 1 for steps 0 to 9. The counter goes back to 0 with new buffers, after a pre-bake and on
    // Release, and the ten steps then come again.
    Globals().SetFloat(ids.RequiredReadPrebaked, frameNumber < 10 ? 1.0f : 0.0f);
    Globals().SetFloat(ids.VelocityAreaScale, area * 0.5f / 40 * flowSpeed);
    Globals().SetVector(ids.WorldPositionLod0, Vector4(c0));
    Globals().SetVector(ids.WorldPositionLod1, Vector4(c1));
    Globals().SetFloat(ids.AreaSizeLod0, area);
    Globals().SetFloat(ids.AreaSizeLod1, area * AreaSizeMultiplierLod1);

    // The coarse level goes first because the fine one reads the buffer just written here, by the
    // index in lod1. Drawn the other way round, the fine level would have only the coarse state of
    // the step before.
    const int lod1 = RenderFluidLod(0, 1, nullptr, flowSpeed * 0.5f, area * AreaSizeMultiplierLod1, foamStrength * 2.5f,
                                    offset1, c1);
    const int lod0 = RenderFluidLod(2, 3, &fluidsData[static_cast<std::size_t>(lod1)], flowSpeed, area,
                                    foamStrength * 5, offset0, c0);
    Globals().SetTexture(ids.FluidsLod0, fluidsData[static_cast<std::size_t>(lod0)].DataRT.rt);
    Globals().SetTexture(ids.FoamLod0, fluidsData[static_cast<std::size_t>(lod0)].FoamRT.rt);
    Globals().SetTexture(ids.FluidsLod1, fluidsData[static_cast<std::size_t>(lod1)].DataRT.rt);
    Globals().SetTexture(ids.FoamLod1, fluidsData[static_cast<std::size_t>(lod1)].FoamRT.rt);
    lastPosition = c0;
    lastPosition_lod1 = c1;
    // Moves once a step, not once a level, so that both levels swap their buffers together.
    ++frameNumber;
}

// Reads one buffer of the level's pair and writes the other, chosen by whether frameNumber is odd:
// with 2 and 3, step 0 reads 2 and writes 3, step 1 reads 3 and writes 2, so no texture is read
// and written in one draw. The material is used without a test and has to exist by now. The index
// comes back even when the material has no shader and nothing was drawn.
int HV_FluidsSimulation2D::RenderFluidLod(int data1, int data2, const FluidsData* nextLod, float flowSpeedMultiplier,
                                          float areaSize, float foamTexelOffset, Vector3 offset, Vector3 worldPos)
{
    const Ids& ids = Ids::I();
    engine::Material& material = *fluidsMaterial;
    // Both levels share this one material, so the keyword has to be switched off as well as on;
    // otherwise the fine level's setting would last into the next coarse draw.
    if (nextLod != nullptr) {
        material.EnableKeyword(kNextLodKeyword);
        material.SetTexture(ids.NextLod, nextLod->DataRT.rt);
    } else {
        material.DisableKeyword(kNextLodKeyword);
    }
    material.SetFloat(ids.FlowSpeed, flowSpeedMultiplier);
    material.SetFloat(ids.AreaSize, areaSize);
    material.SetFloat(ids.FoamTexelOffset, foamTexelOffset);
    // The move since the last step as a share of the square's side: 2 m over a 40 m area is 0.05,
    // over the 120 m coarse one about 0.017.
    material.SetVector(ids.PositionOffset, Vector4(offset / areaSize));
    material.SetVector(ids.FluidMapWorldPos, Vector4(worldPos));
    const bool odd = frameNumber % 2 != 0;
    const int target = odd ? data1 : data2;
    const int source = odd ? data2 : data1;
    const FluidsData& written = fluidsData[static_cast<std::size_t>(target)];
    if (material.GetShader()) {
        engine::Graphics::Blit(fluidsData[static_cast<std::size_t>(source)].DataRT.rt, written.MRT, written.DataRT.rt,
                               fluidsMaterial, 0);
    }
    return target;
}

// Steps buffers 2 and 3 around the water's own position, with no coarser level to read and, unlike
// RenderFluids, no need of a loaded pre-baked state. The keyword it sets is global and stays on
// between calls until SavePrebakedSimulation turns it off.
void HV_FluidsSimulation2D::PrebakeSimulation(Vector3 waterPosition, int areaSize, int resolution, float flowSpeed,
                                              float foamStrength, const std::string& guid)
{
    const auto area = static_cast<float>(areaSize);
    const Vector3 p = waterPosition + Jitter(area / static_cast<float>(resolution));
    if (!lastPosition) {
        lastPosition = p;
    }
    const Vector3 offset = p - *lastPosition;
    PrepareTextures(resolution, guid);
    const Ids& ids = Ids::I();
    Globals().SetFloat(ids.VelocityAreaScale, area * 0.5f / 40 * flowSpeed);
    Globals().SetVector(ids.WorldPositionLod0, Vector4(p));
    Globals().SetVector(ids.WorldPositionLod1, Vector4(p * 4));
    Globals().SetFloat(ids.AreaSizeLod0, area);
    Globals().SetFloat(ids.AreaSizeLod1, area * 4);
    engine::Shader::SetGlobalKeyword(kPrebakeKeyword, true);
    const int lod0 = RenderFluidLod(2, 3, nullptr, flowSpeed, area, foamStrength * 5, offset, p);
    const FluidsData& written = fluidsData[static_cast<std::size_t>(lod0)];
    Globals().SetTexture(ids.FluidsLod0, written.DataRT.rt);
    Globals().SetTexture(ids.FoamLod0, written.FoamRT.rt);
    // Points at the live buffer, not at a copy, so it changes to the other of the pair with each
    // step.
    prebakedFluidsRT = written.DataRT.rt;
    lastPosition = p;
    ++frameNumber;
}

void HV_FluidsSimulation2D::SavePrebakedSimulation(const std::string& /*guid*/)
{
    if (!prebakedFluidsRT) {
        return;
    }
    if (fluidsMaterial && fluidsMaterial->GetShader()) {
        const auto stored = New<engine::RenderTexture>(
            engine::RenderTextureDescriptor{.Width = prebakedFluidsRT->Width(),
                                            .Height = prebakedFluidsRT->Height(),
                                            .Format = engine::RenderTextureFormat::ARGBHalf});
        engine::Graphics::Blit(prebakedFluidsRT, stored, fluidsMaterial, 1);
        // The pre-baked file is made with the other baked data, outside the game.
        stored->Release();
    }
    frameNumber = 0;
    engine::Shader::SetGlobalKeyword(kPrebakeKeyword, false);
}

// The guid is taken by value because the coroutine goes on after the caller's string may be gone.
// Dropping the old state first holds RenderFluids back until the new one is in.
engine::Task<bool> HV_FluidsSimulation2D::ReadPrebakedSimulation(std::string guid)
{
    prebakedFluidsTex2D = nullptr;
    co_await engine::NextFrame();
    const std::string folder = HV_FlowMap::InstanceFolder(guid);
    const std::string path = folder.empty() ? "" : Path::Combine(folder, path_fluidsPrebakedSim);
    // The stored file ends in .gz, which the test adds and the reader is not given. An empty
    // folder name leaves the path empty and ends the load here.
    if (path.empty() || !File::Exists(path + ".gz")) {
        co_return false;
    }
    prebakedFluidsTex2D = co_await HV_Extensions::ReadTextureFromFileAsync(path, engine::FilterMode::Bilinear,
                                                                           engine::TextureWrap::Clamp);
    Globals().SetTexture(Ids::I().Prebaked, prebakedFluidsTex2D);
    // A file that gives no state is no pre-baked state.
    co_return static_cast<bool>(prebakedFluidsTex2D);
}

void HV_FluidsSimulation2D::PrepareTextures(int resolution, const std::string& guid)
{
    // Both are 0 at the start and after Release, so the first step allocates; later a changed
    // resolution does, which clears the running fluid.
    if (resolution != lastWidth || resolution != lastHeight) {
        InitializeTextures(resolution);
    }
    LoadFoamTexture();
    if (!isDepthTextureInitialized) {
        LoadDepth(guid);
    }
}

engine::Task<> HV_FluidsSimulation2D::LoadDepth(std::string guid)
{
    // Set before the first wait, so steps made while the load runs don't start a second one. It
    // stays set when the record is missing; SaveOrthoDepth or Release has to clear it before
    // another try.
    isDepthTextureInitialized = true;
    co_await engine::NextFrame();
    const std::string folder = HV_FlowMap::InstanceFolder(guid);
    if (folder.empty()) {
        co_return;
    }
    const Ptr<OrthoDepthParams> record =
        co_await HV_Extensions::DeserializeFromFile<OrthoDepthParams>(Path::Combine(folder, path_fluidsDepthData));
    if (!record) {
        co_return;
    }
    if (!depth_tex) {
        const Ptr<engine::Texture2D> read = co_await HV_Extensions::ReadTextureFromFileAsync(
            Path::Combine(folder, path_fluidsDepthTexture), engine::FilterMode::Bilinear, engine::TextureWrap::Repeat);
        // A depth that another load gave meanwhile stays.
        if (!depth_tex) {
            depth_tex = read;
        }
    }
    const Ids& ids = Ids::I();
    Globals().SetTexture(ids.DepthTex, depth_tex);
    Globals().SetFloat(ids.DepthOrthoSize, static_cast<float>(record->OtrhograpicSize));
    Globals().SetVector(ids.DepthNearFar, {nearPlaneDepth, farPlaneDepth, farPlaneDepth - nearPlaneDepth, 0});
    Globals().SetVector(ids.DepthPos, {record->PositionX, record->PositionY, record->PositionZ, 0});
}

void HV_FluidsSimulation2D::LoadFoamTexture()
{
    // Kept through Release; a load that gave nothing is tried again at the next step.
    if (foamTex) {
        return;
    }
    foamTex = engine::Resources::Load<engine::Texture>("HV_Foam");
    Globals().SetTexture(Ids::I().FoamTex, foamTex);
}

void HV_FluidsSimulation2D::InitializeTextures(int resolution)
{
    // Buffers 0 and 1 serve the coarse level, 2 and 3 the fine one. They are cleared because the
    // first step reads a buffer that nothing has drawn into yet.
    for (std::size_t i = 0; i < fluidsData.size(); ++i) {
        FluidsData& data = fluidsData[i];
        data.DataRT.Alloc("fluidsDataRT", resolution, resolution, 0, engine::RenderTextureFormat::ARGBFloat);
        data.FoamRT.Alloc("fluidsFoamRT", resolution, resolution, 0, engine::RenderTextureFormat::R8);
        data.DataRT.rt->Name = "fluidsDataRT" + std::to_string(i);
        data.FoamRT.rt->Name = "fluidsFoamRT" + std::to_string(i);
        engine::Graphics::Clear(data.DataRT.rt, false, base::Color(0, 0, 0, 1));
        engine::Graphics::Clear(data.FoamRT.rt, false, base::Color(0, 0, 0, 1));
        // The pair holds pointers of its own, so it has to be taken again after Alloc to name the
        // current textures.
        data.MRT = {data.DataRT.rt, data.FoamRT.rt};
    }
    frameNumber = 0;
    lastWidth = lastHeight = resolution;
}

void HV_FluidsSimulation2D::SaveOrthoDepth(const std::string& /*guid*/, Vector3 /*position*/, int /*areaSize*/,
                                           int /*texSize*/)
{
    // The depth image is baked outside the game; the next step reads its record again.
    isDepthTextureInitialized = false;
}

void HV_FluidsSimulation2D::Release()
{
    // A width of 0 means that no buffers were made since the last Release, and the shared global
    // is then left as it is.
    if (lastWidth != 0) {
        // No area, no fluid: the water's shader leaves its foam out again.
        Globals().SetFloat(Ids::I().AreaSizeLod0, 0);
    }
    for (FluidsData& data : fluidsData) {
        data.DataRT.Release(true);
        data.FoamRT.Release(true);
        data.MRT = {};
    }
    prebakedFluidsRT = nullptr;
    // Has to run before the pointer is cleared below, since the water is told by it which material
    // to drop.
    if (WaterInstance) {
        WaterInstance->RemoveMaterialFromWaterRendering(fluidsMaterial);
    }
    fluidsMaterial = nullptr;
    prebakedFluidsTex2D = nullptr;
    depth_tex = nullptr;
    lastPosition.reset();
    lastWidth = lastHeight = frameNumber = 0;
    isDepthTextureInitialized = false;
}

void HV_FluidsSimulation2D::OnDisable()
{
    Release();
}

} // namespace HVN
