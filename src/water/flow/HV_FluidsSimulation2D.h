#pragma once

#include "water/Fwd.h"

#include "base/math/Vector3.h"
#include "base/object/Ptr.h"
#include "base/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "water/render/HVN_CoreUtils.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Material;
class RenderTexture;
class Texture;
class Texture2D;
} // namespace engine

namespace HVN {

class WaterSystem;

/// One buffer of the fluid: its flow state and its foam, drawn together.
struct FluidsData
{
    HVN_CoreUtils::TemporaryRenderTexture DataRT;
    HVN_CoreUtils::TemporaryRenderTexture FoamRT;
    /// Both colour buffers, drawn as one output of two targets.
    std::array<base::Ptr<engine::RenderTexture>, 2> MRT;
};

/// A two-level fluid simulation of flow and foam around the camera: a fine level over an area ahead of it and a
/// coarse one three times as wide, each over two buffers, started from a pre-baked state and kept off the ground by a
/// top-down depth image, both from the water's data folder. Main thread only.
class HV_FluidsSimulation2D : public engine::Component
{
public:
    static void RegisterType();
    HV_FluidsSimulation2D();
    ~HV_FluidsSimulation2D() override;

    static constexpr std::string_view path_fluidsFolder = "FlowMaps";
    static constexpr std::string_view path_fluidsPrebakedSim = "PrebakedFluidsSim";
    static constexpr std::string_view path_fluidsDepthTexture = "HV_FluidsDepthTexture";
    static constexpr std::string_view path_fluidsDepthData = "HV_FluidsDepthData";
    static constexpr float nearPlaneDepth = -2;
    static constexpr float farPlaneDepth = 100;
    static constexpr float AreaSizeMultiplierLod1 = 3.0f;

    /// Makes the fluid's material and lists it with the water's materials; before the first step.
    void AddMaterialsToWaterRendering(std::vector<base::Ptr<engine::Material>>& waterSharedMaterials);
    /// One step of both levels; nothing until a pre-baked state has been loaded.
    void RenderFluids(const engine::Camera& camera, base::Vector3 waterPosition, int areaSize, int resolution,
                      float flowSpeed, float foamStrength, const std::string& guid);
    /// One step of the fine level over the water itself, while a pre-bake runs.
    void PrebakeSimulation(base::Vector3 waterPosition, int areaSize, int resolution, float flowSpeed,
                           float foamStrength, const std::string& guid);
    void SavePrebakedSimulation(const std::string& guid);
    /// False when the water has no pre-baked state, or its file cannot be read.
    engine::Task<bool> ReadPrebakedSimulation(std::string guid);
    /// Has the next step load the depth image's record again.
    void SaveOrthoDepth(const std::string& guid, base::Vector3 position, int areaSize, int texSize);
    void Release();

    base::Ref<WaterSystem> WaterInstance;

    // For tests.
    int frameNumber = 0;
    int lastWidth = 0;
    int lastHeight = 0;
    std::optional<base::Vector3> lastPosition;
    std::optional<base::Vector3> lastPosition_lod1;
    float currentJitterOffsetTime = 0;
    bool isDepthTextureInitialized = false;
    const std::array<FluidsData, 4>& Buffers() const { return fluidsData; }
    const base::Ptr<engine::Material>& Material() const { return fluidsMaterial; }
    const base::Ptr<engine::Texture2D>& PrebakedState() const { return prebakedFluidsTex2D; }
    /// The point that the fluid's areas centre on: where the bottom middle of the view meets the water, else the
    /// camera.
    static base::Vector3 ViewOnWater(const engine::Camera& camera, float waterHeight);

protected:
    void OnDisable() override;

private:
    base::Vector3 Jitter(float texel);
    void InitializeTextures(int resolution);
    void LoadFoamTexture();
    engine::Task<> LoadDepth(std::string guid);
    /// The buffers at this resolution, the foam texture, and the start of the depth's load.
    void PrepareTextures(int resolution, const std::string& guid);
    /// Steps a level and gives the buffer written.
    int RenderFluidLod(int data1, int data2, const FluidsData* nextLod, float flowSpeedMultiplier, float areaSize,
                       float foamTexelOffset, base::Vector3 offset, base::Vector3 worldPos);

    std::array<FluidsData, 4> fluidsData;
    base::Ptr<engine::Material> fluidsMaterial;
    base::Ptr<engine::Texture2D> depth_tex;
    base::Ptr<engine::Texture> foamTex;
    base::Ptr<engine::Texture2D> prebakedFluidsTex2D;
    base::Ptr<engine::RenderTexture> prebakedFluidsRT;
};

} // namespace HVN
