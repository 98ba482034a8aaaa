#pragma once

#include "water/Fwd.h"

#include "base/math/Bounds.h"
#include "base/math/Color.h"
#include "base/math/Curve.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "base/math/Vector4.h"
#include "base/object/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "water/data/HVN_FFT_BakeHeightData.h"
#include "water/fft/FFT_GPU.h"
#include "water/system/HV_WaterSurfaceData.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Material;
class Mesh;
class RenderTexture;
class Texture;
} // namespace engine

namespace HVN {

/// One body of water in a scene: its surface mesh, which follows the camera when it is endless, the waves of up to
/// two detail levels from the live spectrum or from pre-baked frames, the upload of its settings to its materials,
/// and the height of its surface at a point, from baked height data. It builds its resources in the first frame after
/// a camera that draws the water layer has looked, and frees them when disabled. `Ins` names the water made last, and
/// none once that one is destroyed. Main thread only.
class HVN_FFT_ToHeightMap;
class HVN_CameraReflection;
class WaterMeshRenderer;
class HVN_SplineMesh;

class WaterSystem : public engine::Component
{
public:
    enum class WaterProfileEnum
    {
        Custom = 0,
        Ultra = 1,
        High = 2,
        Medium = 3,
        Low = 4,
        PotatoPC = 5,
    };
    enum class ReflectionModeEnum
    {
        Off = 0,
        CubemapReflection = 1,
        ColorOnly = 2,
    };
    enum class CubemapReflectionResolutionQualityEnum
    {
        High = 512,
        Medium = 256,
        Low = 128,
    };
    enum class PlanarReflectionResolutionQualityEnum
    {
        Ultra = 768,
        High = 512,
        Medium = 368,
        Low = 256,
        VeryLow = 128,
    };
    enum class ScreenSpaceReflectionResolutionQualityEnum
    {
        Ultra = 75,
        High = 50,
        Medium = 35,
        Low = 25,
        VeryLow = 20,
    };
    enum class RefractionModeEnum
    {
        Simple = 0,
    };
    enum class WaterMeshTypeEnum
    {
        InfiniteOcean = 0,
        FiniteBox = 1,
        River = 2,
        CustomMesh = 3,
    };
    enum class WaterInfiniteMeshQualityEnum
    {
        _250k = 33,
        _100k = 21,
        _25k = 10,
        _10k = 5,
    };
    enum class WaterFiniteMeshQualityEnum
    {
        _100k = 54,
        _50k = 37,
        _25k = 26,
        _10k = 16,
        _5k = 10,
        _1k = 2,
    };

    WaterSystem();
    ~WaterSystem() override;
    static void RegisterType();

    // The water made last; none after it was destroyed. Readers take none as no water.
    static base::Ref<WaterSystem> Ins;
    static float WeatherWindSpeed;
    static float WaterTransparent;
    static float WaterTransparentPow;
    static std::vector<base::Ref<WaterSystem>> ActiveWaterInstances;
    static bool IsRTHandleInitialized;

    float GetWindSpeed() const;
    float GetTranparent() const;
    float GetWaterTransparentPow() const;
    float CurrentMaxWaveHeight() const;
    /// How far the waves of the last tick may move a vertex of the surface along any axis: as far as the pre-baked
    /// frames bound to the two slots reach together, and without a limit for live waves, which only the GPU holds.
    float WaveReach() const;
    base::Bounds WorldSpaceBounds() const;
    /// `isEmpty` is set when a load reported that it finished without data; nothing here does.
    HV_WaterSurfaceData GetWaterSurfaceData(base::Vector3 worldPosition, bool& isEmpty);
    const std::string& WaterGUID() const;

    void AddMaterialToWaterRendering(const base::Ptr<engine::Material>& material);
    void RemoveMaterialFromWaterRendering(const base::Ptr<engine::Material>& material);
    std::vector<base::Ptr<engine::Material>>& GetWaterRenderingMaterials() { return waterSharedMaterials; }

    const base::Ptr<engine::Material>& WaterMaterial() const { return m_WaterMaterial; }
    const base::Ptr<engine::Mesh>& WaterMesh() const { return m_WaterMesh; }
    const base::Ref<engine::Node>& WaterMeshObject() const { return m_WaterMeshObject; }
    const base::Ref<engine::Node>& TemporaryObject() const { return m_TemporaryObject; }
    bool IsWaterVisible() const { return m_IsWaterVisible; }
    base::Vector3 WaterMeshWorldPosition() const;
    base::Vector3 WaterWorldPosition() const;
    bool IsEditorAllowed() const { return static_cast<bool>(m_TemporaryObject); }
    int SimulationsLevel() const { return m_SimulationsLevel; }
    float TotalTime() const { return totalTime; }
    int Lod1Index() const { return _lod1Index; }

    /// The live read-back of the surface's heights, made on the temporary object when first asked for. Nothing in the
    /// water drives it; whoever asks for it runs its cycles.
    base::Ref<HVN_FFT_ToHeightMap> HeightMapReadback();

    /// The river's mesh builder, made on the temporary object when first asked for.
    base::Ref<HVN_SplineMesh> SplineMesh();

    base::Ref<FFT_GPU> fft_lod0();
    base::Ref<FFT_GPU> fft_lod1();
    base::Ref<FFT_GPU> fft_lod2();
    /// The cube-map reflection, made on the temporary object in the first frame with a camera.
    const base::Ref<HVN_CameraReflection>& Reflection() const { return reflection; }
    /// The simulator of detail level 1 or 2 as it stands, without making one.
    const base::Ref<FFT_GPU>& Simulator(int level) const { return level == 1 ? _fft_lod1 : _fft_lod2; }

    void InitializeWaterMaterial();
    /// Builds the surface of the water's kind and shows it. A river's comes in a later frame, once its spline file
    /// is read; until then the water has none.
    void InitializeOrUpdateMesh();
    void InitializeFoamComMask();
    void UpdateInfiniteWaterMeshPosition(const engine::Camera& camera, engine::Node& meshTransform);
    void UpdateShaderParameters();
    /// Sets, for each colour and number that the weather sets globally and has not yet, the water's own setting.
    void ProvideWeatherDefaults() const;

    /// The per-frame wave step.
    void RenderWaves();
    /// Raised at the end of each release.
    base::CallbackList<>& OnWaterRelease() { return m_OnWaterRelease; }

    // Settings, stored with the scene.
    bool UseWeatherControl = false;
    float Transparent = 5;
    float TransPow = 1;
    base::Color TurbidityColor{10 / 255.0f, 110 / 255.0f, 100 / 255.0f, 1};
    float Turbidity = 0.25f;
    float ShallowPow = 5;
    float ShallowArea = 1;
    base::Color ShallowColor{175 / 255.0f, 225 / 255.0f, 240 / 255.0f, 1};
    base::Color FresnelNearColor{1, 1, 1, 1};
    float FresnelSSSPow = 1;
    FFT_GPU::SizeSetting FFT_SimulationSize = FFT_GPU::SizeSetting::Size_256;
    std::string StaticHeightMapPath;
    float DomainSizeLod0 = 10;
    float DomainSizeLod1 = 50;
    float DomainSizeLod2 = 100;
    float WindSpeed = 1;
    float WindRotation = 0;
    float WindTurbulence = 0.75f;
    float TimeScale = 1;
    bool isBakingFFT = false;
    bool isRealtime = true;
    float FPS = 30;
    float LoopDuration = 5;
    base::Vector4 FoamRGBStrength{1, 1, 1, 1};
    base::Ptr<engine::Texture> FoamDetial;
    base::Ptr<engine::Texture> FoamRampTex;
    float MaskSize = 120;
    base::Ptr<engine::Texture> FoamMask;
    base::Color FoamColor{1, 1, 1, 1};
    base::Color FakeSSSColor{0, 0, 0, 1};
    base::Curve FoamColorStrength = base::Curve::Linear(7, 0, 10, 1);
    float FoamFade = 0.5f;
    float FoamDistance = 0.008f;
    float FoamTilling = 1;
    base::Curve UnderwaterFoamStrength = base::Curve::Linear(8, 0, 13, 1);
    float EdgeFoamArea = 5;
    float EdgeFoamStrength = 5;
    base::Ptr<engine::Texture> WaveNormalMap;
    base::Color VolumeShadowColor{0, 0, 0, 1};
    base::Color LayerColor{0, 0, 0, 1};
    bool UseFoamMask = false;
    WaterProfileEnum ReflectionProfile = WaterProfileEnum::High;
    ReflectionModeEnum ReflectionMode = ReflectionModeEnum::CubemapReflection;
    float CubemapUpdateInterval = 6;
    int CubemapCullingMask = 32;
    CubemapReflectionResolutionQualityEnum CubemapReflectionResolutionQuality =
        CubemapReflectionResolutionQualityEnum::Medium;
    PlanarReflectionResolutionQualityEnum PlanarReflectionResolutionQuality =
        PlanarReflectionResolutionQualityEnum::Medium;
    ScreenSpaceReflectionResolutionQualityEnum ScreenSpaceReflectionResolutionQuality =
        ScreenSpaceReflectionResolutionQualityEnum::High;
    float ReflectionScale = 2;
    float ReflectionExposure = 1;
    float ReflectionFresnel = 5;
    float ReflectionClipPlaneOffset = 0.0075f;
    bool UseAnisotropicReflections = true;
    float AnisotropicReflectionsScale = 0.75f;
    float ReflectedSunCloudinessStrength = 0.04f;
    float ReflectedSunStrength = 1;
    bool ReflectedCustomSunDir = false;
    base::Vector3 ReflectedSunDir;
    base::Color ReflectedDayColor{1, 1, 1, 1};
    base::Curve SpecularSSSArea = base::Curve::Constant(0, 1000, 25);
    base::Color SpecularColor{1, 1, 1, 1};
    base::Color SpecularSSSColor{1, 1, 1, 1};
    base::Curve SpecularSSSStrength = base::Curve::Constant(0, 1000, 1);
    base::Curve FogDistance = base::Curve::Constant(0, 1000, 1);
    base::Vector2 FogEdgeArea{0.05f, 0.9f};
    base::Color FogColor{1, 1, 1, 1};
    WaterProfileEnum RefractionProfile = WaterProfileEnum::High;
    RefractionModeEnum RefractionMode = RefractionModeEnum::Simple;
    float RefractionSimpleStrength = 0.25f;
    WaterProfileEnum MeshProfile = WaterProfileEnum::High;
    WaterMeshTypeEnum WaterMeshType = WaterMeshTypeEnum::InfiniteOcean;
    base::Ptr<engine::Mesh> CustomMesh;
    WaterInfiniteMeshQualityEnum InfiniteMeshQuality = WaterInfiniteMeshQualityEnum::_100k;
    WaterFiniteMeshQualityEnum FiniteMeshQuality = WaterFiniteMeshQualityEnum::_50k;
    base::Vector3 MeshSize{10, 10, 10};
    bool ShadowOn = false;

    /// The frames of one pre-baked wave level, by frame number.
    struct FrameSet
    {
        std::optional<std::map<int, base::Ptr<engine::Texture>>> Displacement;
        std::optional<std::map<int, base::Ptr<engine::Texture>>> Normal;
        /// The farthest that any of the displacement frames moves a vertex along any axis; infinite where that is not
        /// known.
        float Reach = 0;
    };
    /// Of wave levels 1 to 4; for tests.
    const FrameSet& Frames(int level) const { return m_Frames.at(level - 1); }
    /// The mask that interacting objects stamp foam into; for tests.
    const base::Ptr<engine::RenderTexture>& FoamCompositionMask() const { return FoamComRT; }
    /// The material that copies the designer's mask into the composition and stamps objects into it.
    const base::Ptr<engine::Material>& FoamCompositionMaterial() const { return FoamComMat; }

    /// The frame number that a pre-baked texture's name ends in, after its last "_"; none when it has no number there.
    static std::optional<int> FrameNumber(std::string_view textureName);

    /// The surface query from the baked data alone; the first query loads them.
    HV_WaterSurfaceData GetStaticWaterSurfaceData(base::Vector3 worldPosition, bool& isEmpty) const;
    /// For tests and tools: data in place of the file's.
    void SetBakedHeightData(std::optional<HVN_FFT_BakeHeightData> data);
    /// Advances wave time by one tick as the frame step would; for tests without a camera.
    void SetTotalTime(float time) { totalTime = time; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void RenderWater();
    void OnBeforeCameraRendering(engine::Camera& camera);
    void ShowBoxTo(const engine::Camera& camera);
    bool IsVisibleTo(const engine::Camera& camera) const;
    void UpdateActiveWaterInstancesInfo(bool visible);
    void InitializeWaterCommonResources();
    void InitializeInfiniteMesh(int quality, float chunkSize, float size);
    base::Ptr<engine::Mesh> InitializeFiniteMesh(int quality, base::Vector3 size);
    /// Shows the river's mesh once it is built, unless a later mesh step or a release came first.
    engine::Task<> InitializeRiverMesh(int request);
    void ShowWaterMesh();
    void SetAmbientLightToShaders();
    void ReleaseCommonResources();
    void LoadBakedHeightData();

    base::Ref<FFT_GPU> GetOrCreateFFT(base::Ref<FFT_GPU>& slot);
    void SimulationLevel(int level, float turbulence, float tick);
    /// Runs the live levels of the last tick on the GPU, once a camera is about to draw the water.
    void RunLiveLevels();
    void UpdateMaterialParameters(int slot, float domainSize, int mipCount, engine::Material& material,
                                  const base::Ptr<engine::Texture>& displacement,
                                  const base::Ptr<engine::Texture>& normal, const base::Ptr<engine::Texture>& foam);
    void UnbindIdleSlots();
    void SetEffectKeywords(engine::Material& material);
    void InitFFTTexture(int level);
    void ClearFFTTexture(int level);
    void LoadTextures(int level, std::string_view typeName);
    int MipCount() const;
    int SimulationSize() const;

    std::vector<base::Ptr<engine::Material>> waterSharedMaterials;
    base::Ptr<engine::Material> m_WaterMaterial;
    base::Ptr<engine::Mesh> m_WaterMesh;
    /// Counts the mesh steps and releases, so that a river's mesh that comes after either is dropped.
    int m_MeshRequest = 0;
    base::Ref<engine::Node> m_TemporaryObject;
    base::Ref<engine::Node> m_WaterMeshObject;
    base::Ref<WaterMeshRenderer> m_MeshRenderer;
    base::Ref<engine::Camera> m_CurrentCamera;
    bool m_IsWaterVisible = false;
    bool m_PrevVisible = false;
    bool isWaterCommonResourcesInitialized = false;
    bool isWaterPlatformSpecificResourcesInitialized = false;
    float _lastInfiniteMeshSize = 0;
    base::Ptr<engine::RenderTexture> FoamComRT;
    base::Ptr<engine::Material> FoamComMat;
    bool IsFoamComMatInit = false;
    /// Whether the composition was cleared, for a water without a designer's mask.
    bool m_IsFoamComCleared = false;
    base::Ref<FFT_GPU> _fft_lod0;
    base::Ref<FFT_GPU> _fft_lod1;
    base::Ref<FFT_GPU> _fft_lod2;
    base::Ref<HVN_CameraReflection> reflection;
    base::Ref<HVN_SplineMesh> _splineMesh;
    base::Ref<HVN_FFT_ToHeightMap> _heightMap;
    std::string _waterGUID;
    base::CallbackList<> m_OnWaterRelease;
    base::CallbackId m_CameraBegins{};

    float totalTime = 0;
    float deltaTempTime = 0;
    float lastTime = 0;
    float currentTime = 0;
    int m_SimulationsLevel = 0;
    /// Which of the two detail slots a level filled at this tick.
    std::array<bool, 2> m_SlotBound{};
    /// How far the waves bound to each slot at the last tick may move a vertex along any axis.
    std::array<float, 2> m_SlotReach{};
    /// A live level of the last tick, whose waves the GPU makes only for a frame that is drawn: a frame that no one
    /// sees needs none, and a tick that the next overtakes before a draw needs none either.
    struct LiveLevel
    {
        int Level = 0;
        float Turbulence = 0;
        bool Foam = false;
    };
    std::vector<LiveLevel> m_LiveLevels;
    int _lod1Index = 0;
    int _lod2Index = 0;
    std::vector<FrameSet> m_Frames = std::vector<FrameSet>(4);
    std::optional<HVN_FFT_BakeHeightData> m_BakeHeightData;
    bool m_InitBakedData = false;
    bool m_InitBakedDataComplete = false;
};

} // namespace HVN
