#pragma once

#include "water/Fwd.h"

#include "base/math/Vector3.h"
#include "base/object/Ptr.h"
#include "base/object/Ref.h"
#include "engine/render/PropertyId.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "water/data/HV_Extensions.h"
#include "water/depth/HV_WaterOrthoDepth.h"
#include "water/render/HVN_CoreUtils.h"
#include "water/shore/ShorelineData.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Material;
class Mesh;
class Node;
class Texture;
class Texture2D;
} // namespace engine

namespace HVN {

class WaterSystem;

/// The foam of one wave: eight levels of detail, each with a twin that draws its shadow.
struct CustomLod
{
    base::Ref<engine::Node> Parent;
    std::array<base::Ref<engine::Node>, 8> LodObjects;
    std::array<base::Ref<engine::Node>, 8> ShadowObjects;
    base::Vector3 Position;
    int ActiveLod = -1;
};

/// Waves along the shores of one water, from baked data, with foam particles on them. Baking draws the waves into two
/// pairs of wave maps (even ids into the first, odd into the second) and takes a depth image of the shore; at run time
/// the stored data and textures are loaded, each wave gets its foam, and the foam's level of detail follows the camera.
/// Whatever drives it calls its operations; disabling it releases everything. Main thread only.
class HV_ShorelineWaves : public engine::Component
{
public:
    static void RegisterType();
    HV_ShorelineWaves();
    ~HV_ShorelineWaves() override;

    static constexpr std::string_view ShorelineFolder = "ShorelineMaps";
    static constexpr std::string_view ShorelineDataFile = "HV_ShorelineWavesData";
    static constexpr float GlobalTimeOffsetMultiplier = 34;
    static constexpr float GlobalTimeSpeedMultiplier = 1;
    static constexpr float nearPlaneDepth = -2;
    static constexpr float farPlaneDepth = 100;
    static constexpr int VATMeshMaxParticlesCount = 385871;
    static constexpr float UpdateEachSeconds = 0.5f;
    static constexpr std::array<float, 8> LodFoamSize{0, 0.02f, 0.045f, 0.07f, 0.11f, 0.15f, 0.22f, 0.3f};
    static constexpr std::array<float, 8> LodDistances_High{40, 43, 46, 50, 54, 60, 70, 90};
    static constexpr std::array<float, 8> LodDistances_Medium{20, 25, 30, 35, 40, 45, 50, 70};
    static constexpr std::array<float, 8> LodDistances_Low{10, 13, 16, 20, 24, 30, 40, 60};

    base::Ref<WaterSystem> WaterInstance;

    /// Loads the shoreline file once; a record that is still loading, or that failed, reads as no waves.
    engine::Task<ShorelineData> GetShorelineData(std::string GUID);
    engine::Task<> BakeWavesToTexture(int areaSize, base::Vector3 shorelineAreaPos, float curvedSurfacesQualityScale,
                                      base::Vector3 waterPos, std::string GUID);
    /// True when foam was built.
    engine::Task<bool> RenderShorelineWavesWithFoam(int shorelineAreaSize, base::Vector3 shorelineAreaPos,
                                                    std::string GUID);
    engine::Task<> InitializeShorelineResources(std::string GUID);
    engine::Task<> InitialiseShorelineEditorResources(std::string GUID);

    /// Once a frame while foam shows. A quality level outside 0 to 7 counts as the nearest one.
    void UpdateLodLevels(base::Vector3 camPos, int qualityLevel, bool foamCastShadows, bool foamReceiveShadows);

    /// Writes the waves' record under the shoreline folder of `pathToBakedDataFolder`, or of the data folder when it is
    /// empty. An identifier that may not name a folder, or no data folder, writes nothing.
    void SavesWavesParamsToDataFolder(const std::string& GUID, const std::string& pathToBakedDataFolder = "");
    void SaveWavesToDataFolder(const std::string& GUID);
    void SaveOrthoDepth(const std::string& GUID);

    void ClearFoam();
    /// Also deletes that water's baked folder, but never the whole shoreline folder.
    void ClearShorelineWavesWithFoam(const std::string& GUID);
    void ReleaseEditorResources();
    void Release();

    void InitializeMaterials();
    /// Level k keeps every 2^k-th particle of level 0; each particle is one triangle whose third coordinate is its
    /// index in level 0.
    static base::Ptr<engine::Mesh> CreateVATMesh(int maxParticlesCount, base::Vector3 size, int lodLevel);

    /// The level of foam that a camera at that distance sees.
    static int LodLevelFor(float distance, int qualityLevel);
    /// The height factor that a wave's map stores for its height against the reference.
    static float HeightFactor(float scaleY, float defaultScaleY);
    /// The side of the wave maps, in texels, for an area of that many metres.
    static int WaveMapSize(int areaSize);

    AsyncInitializingStatusEnum StatushorelineDataLoadStatus() const { return _statushorelineDataLoadStatus; }
    const std::map<int, CustomLod>& FoamObjects() const { return foamObjects; }
    bool IsInitializedShorelineResources() const { return isInitializedShorelineResources; }
    const base::Ptr<engine::Mesh>& WavesMesh(int parity) const { return parity == 0 ? tempMesh1 : tempMesh2; }
    const HVN_CoreUtils::TemporaryRenderTexture& WavesRT(int parity) const { return parity == 0 ? wavesRT1 : wavesRT2; }
    const base::Ptr<OrthoDepthParams>& DepthParams() const { return depthParams; }

protected:
    void OnDisable() override;

private:
    void RenderFoam(const std::vector<ShorelineWaveInfo>& waves);
    void RemoveNotActualFoam(const std::vector<int>& activeIds);
    base::Ref<engine::Node> CreateLodWave(const std::string& lodName, const base::Ref<engine::Node>& parent,
                                          const base::Ptr<engine::Mesh>& mesh, float timeOffset, float lodParticleSize,
                                          bool useShadows);
    void InitializeEditorTextures(int size);
    void InitializeEditorResources();
    void UpdateShaderParameters();
    void UpdateFoamParameters();
    void SetDepthValues(engine::Material& material) const;
    base::Ptr<engine::Texture> DepthTexture() const;
    /// The folder of that water's shoreline data; empty, logged, when it may not be used.
    static std::string InstanceFolder(std::string_view guid);
    static std::string SharedFolder();

    base::Ptr<engine::Texture2D> shorelineWaveDisplacementTex;
    base::Ptr<engine::Texture2D> shorelineWaveNormalTex;
    std::array<base::Ptr<engine::Mesh>, 8> VAT_Meshes;
    base::Ptr<engine::Texture2D> VAT_Position;
    base::Ptr<engine::Texture2D> VAT_RangeLookup;
    base::Ptr<engine::Texture2D> VAT_Offset;
    base::Ref<engine::Camera> depthCam;
    base::Ref<engine::Node> depthCamGO;
    base::Ptr<engine::Material> waveMaterial;
    base::Ptr<engine::Material> foamMaterial;
    base::Ptr<engine::Material> foamShadowMaterial;
    base::Ptr<engine::Mesh> tempMesh1;
    base::Ptr<engine::Mesh> tempMesh2;
    HVN_CoreUtils::TemporaryRenderTexture depthRT;
    HVN_CoreUtils::TemporaryRenderTexture wavesRT1;
    HVN_CoreUtils::TemporaryRenderTexture wavesRT2;
    HVN_CoreUtils::TemporaryRenderTexture wavesDataRT1;
    HVN_CoreUtils::TemporaryRenderTexture wavesDataRT2;
    base::Ptr<engine::Texture2D> depth_tex;
    base::Ptr<engine::Texture2D> waves_tex1;
    base::Ptr<engine::Texture2D> waves_tex2;
    base::Ptr<engine::Texture2D> wavesData1_tex;
    base::Ptr<engine::Texture2D> wavesData2_tex;
    std::map<int, CustomLod> foamObjects;
    std::vector<base::Ref<engine::Node>> foamLodsForLateDeactivation;
    std::optional<ShorelineData> _shorelineData;
    base::Ptr<OrthoDepthParams> depthParams;
    bool isInitializedEditorResources = false;
    bool isInitializedShorelineResources = false;
    int _lastShorelineAreaSize = 0;
    base::Vector3 _lastShorelinePos;
    AsyncInitializingStatusEnum _statushorelineDataLoadStatus = AsyncInitializingStatusEnum::NonInitialized;
    float lastLodUpdateLeftTime = 0;
    bool lastFoamShadowsStatus = false;
};

} // namespace HVN
