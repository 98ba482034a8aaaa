/*
 * Drives one body of water from its component callbacks and from the render pipeline's signal that
 * a camera is about to draw. The first accepted camera makes Update build a temporary child node
 * that carries the mesh, the reflection and the wave components; later cameras test visibility,
 * and each Update refreshes the waves and shader values for the last camera that saw the water.
 * Disabling releases all of that and resets the flags, so the next accepted camera after enabling
 * builds it again. Static members hold what the waters share: the weather's values, the latest
 * instance and the list of visible ones.
 */
#include "water/system/WaterSystem.h"

#include "base/log/Log.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "water/heights/HVN_FFT_ToHeightMap.h"
#include "water/mesh/HV_MeshGenerator.h"
#include "water/mesh/WaterMeshRenderer.h"
#include "water/reflection/HVN_CameraReflection.h"
#include "water/render/HVN_CoreUtils.h"
#include "water/river/HVN_SplineMesh.h"
#include "water/settings/HVN_Settings.h"
#include "water/settings/HVN_ShaderConstants.h"

#include <algorithm>
#include <cmath>

namespace HVN {

using base::Ptr;
using base::Ref;
using base::Vector3;
using engine::Material;

base::Ref<WaterSystem> WaterSystem::Ins;
// The three weather values are shared: they override the own settings of each water that has
// UseWeatherControl set, and of no other.
float WaterSystem::WeatherWindSpeed = 1;
float WaterSystem::WaterTransparent = 5;
float WaterSystem::WaterTransparentPow = 1;
// Holds the waters found visible at their latest camera test. UpdateActiveWaterInstancesInfo adds
// and removes entries, and OnDisable takes a water out whatever its visibility.
std::vector<base::Ref<WaterSystem>> WaterSystem::ActiveWaterInstances;
// Static, so that the first water to be enabled sets up the render target handles once for all of
// them.
bool WaterSystem::IsRTHandleInitialized = false;

namespace {

// Serves both to name the node and to find a leftover one among the children, so the two uses
// cannot drift apart.
constexpr std::string_view kTemporaryObjectName = "TemporaryWaterResources";

} // namespace

WaterSystem::WaterSystem() = default;
WaterSystem::~WaterSystem() = default;

// Registers the enums and this component's fields under fixed strings. The strings are separate
// from the C++ identifiers, so renaming a member leaves its registered name unchanged until the
// string is edited too.
void WaterSystem::RegisterType()
{
    using engine::ReflectEnum;
    ReflectEnum<WaterProfileEnum>("WaterProfileEnum", {{"Custom", WaterProfileEnum::Custom},
                                                       {"Ultra", WaterProfileEnum::Ultra},
                                                       {"High", WaterProfileEnum::High},
                                                       {"Medium", WaterProfileEnum::Medium},
                                                       {"Low", WaterProfileEnum::Low},
                                                       {"PotatoPC", WaterProfileEnum::PotatoPC}});
    ReflectEnum<ReflectionModeEnum>("ReflectionModeEnum", {{"Off", ReflectionModeEnum::Off},
                                                           {"CubemapReflection", ReflectionModeEnum::CubemapReflection},
                                                           {"ColorOnly", ReflectionModeEnum::ColorOnly}});
    ReflectEnum<WaterMeshTypeEnum>("WaterMeshTypeEnum", {{"InfiniteOcean", WaterMeshTypeEnum::InfiniteOcean},
                                                         {"FiniteBox", WaterMeshTypeEnum::FiniteBox},
                                                         {"River", WaterMeshTypeEnum::River},
                                                         {"CustomMesh", WaterMeshTypeEnum::CustomMesh}});
    ReflectEnum<WaterInfiniteMeshQualityEnum>("WaterInfiniteMeshQualityEnum",
                                              {{"_250k", WaterInfiniteMeshQualityEnum::_250k},
                                               {"_100k", WaterInfiniteMeshQualityEnum::_100k},
                                               {"_25k", WaterInfiniteMeshQualityEnum::_25k},
                                               {"_10k", WaterInfiniteMeshQualityEnum::_10k}});
    ReflectEnum<WaterFiniteMeshQualityEnum>("WaterFiniteMeshQualityEnum", {{"_100k", WaterFiniteMeshQualityEnum::_100k},
                                                                           {"_50k", WaterFiniteMeshQualityEnum::_50k},
                                                                           {"_25k", WaterFiniteMeshQualityEnum::_25k},
                                                                           {"_10k", WaterFiniteMeshQualityEnum::_10k},
                                                                           {"_5k", WaterFiniteMeshQualityEnum::_5k},
                                                                           {"_1k", WaterFiniteMeshQualityEnum::_1k}});
    ReflectEnum<FFT_GPU::SizeSetting>("SizeSetting", {{"Size_32", FFT_GPU::SizeSetting::Size_32},
                                                      {"Size_64", FFT_GPU::SizeSetting::Size_64},
                                                      {"Size_128", FFT_GPU::SizeSetting::Size_128},
                                                      {"Size_256", FFT_GPU::SizeSetting::Size_256},
                                                      {"Size_512", FFT_GPU::SizeSetting::Size_512}});
    engine::Reflect<WaterSystem, engine::Component>("WaterSystem")
        .Field("UseWeatherControl", &WaterSystem::UseWeatherControl)
        .Field("Transparent", &WaterSystem::Transparent)
        .Field("TransPow", &WaterSystem::TransPow)
        .Field("TurbidityColor", &WaterSystem::TurbidityColor)
        .Field("Turbidity", &WaterSystem::Turbidity)
        .Field("ShallowPow", &WaterSystem::ShallowPow)
        .Field("ShallowArea", &WaterSystem::ShallowArea)
        .Field("ShallowColor", &WaterSystem::ShallowColor)
        .Field("FresnelNearColor", &WaterSystem::FresnelNearColor)
        .Field("FresnelSSSPow", &WaterSystem::FresnelSSSPow)
        .Field("FFT_SimulationSize", &WaterSystem::FFT_SimulationSize)
        .Field("StaticHeightMapPath", &WaterSystem::StaticHeightMapPath)
        .Field("DomainSizeLod0", &WaterSystem::DomainSizeLod0)
        .Field("DomainSizeLod1", &WaterSystem::DomainSizeLod1)
        .Field("DomainSizeLod2", &WaterSystem::DomainSizeLod2)
        .Field("WindSpeed", &WaterSystem::WindSpeed)
        .Field("WindRotation", &WaterSystem::WindRotation)
        .Field("WindTurbulence", &WaterSystem::WindTurbulence)
        .Field("TimeScale", &WaterSystem::TimeScale)
        .Field("isBakingFFT", &WaterSystem::isBakingFFT)
        .Field("isRealtime", &WaterSystem::isRealtime)
        .Field("FPS", &WaterSystem::FPS)
        .Field("LoopDuration", &WaterSystem::LoopDuration)
        .Field("FoamRGBStrength", &WaterSystem::FoamRGBStrength)
        .Field("FoamDetial", &WaterSystem::FoamDetial)
        .Field("FoamRampTex", &WaterSystem::FoamRampTex)
        .Field("MaskSize", &WaterSystem::MaskSize)
        .Field("FoamMask", &WaterSystem::FoamMask)
        .Field("FoamColor", &WaterSystem::FoamColor)
        .Field("FakeSSSColor", &WaterSystem::FakeSSSColor)
        .Field("FoamColorStrength", &WaterSystem::FoamColorStrength)
        .Field("FoamFade", &WaterSystem::FoamFade)
        .Field("FoamDistance", &WaterSystem::FoamDistance)
        .Field("FoamTilling", &WaterSystem::FoamTilling)
        .Field("UnderwaterFoamStrength", &WaterSystem::UnderwaterFoamStrength)
        .Field("EdgeFoamArea", &WaterSystem::EdgeFoamArea)
        .Field("EdgeFoamStrength", &WaterSystem::EdgeFoamStrength)
        .Field("WaveNormalMap", &WaterSystem::WaveNormalMap)
        .Field("VolumeShadowColor", &WaterSystem::VolumeShadowColor)
        .Field("LayerColor", &WaterSystem::LayerColor)
        .Field("UseFoamMask", &WaterSystem::UseFoamMask)
        .Field("ReflectionProfile", &WaterSystem::ReflectionProfile)
        .Field("ReflectionMode", &WaterSystem::ReflectionMode)
        .Field("CubemapUpdateInterval", &WaterSystem::CubemapUpdateInterval)
        .Field("CubemapCullingMask", &WaterSystem::CubemapCullingMask)
        .Field("ReflectionScale", &WaterSystem::ReflectionScale)
        .Field("ReflectionExposure", &WaterSystem::ReflectionExposure)
        .Field("ReflectionFresnel", &WaterSystem::ReflectionFresnel)
        .Field("ReflectionClipPlaneOffset", &WaterSystem::ReflectionClipPlaneOffset)
        .Field("UseAnisotropicReflections", &WaterSystem::UseAnisotropicReflections)
        .Field("AnisotropicReflectionsScale", &WaterSystem::AnisotropicReflectionsScale)
        .Field("ReflectedSunCloudinessStrength", &WaterSystem::ReflectedSunCloudinessStrength)
        .Field("ReflectedSunStrength", &WaterSystem::ReflectedSunStrength)
        .Field("ReflectedCustomSunDir", &WaterSystem::ReflectedCustomSunDir)
        .Field("ReflectedSunDir", &WaterSystem::ReflectedSunDir)
        .Field("ReflectedDayColor", &WaterSystem::ReflectedDayColor)
        .Field("SpecularSSSArea", &WaterSystem::SpecularSSSArea)
        .Field("SpecularColor", &WaterSystem::SpecularColor)
        .Field("SpecularSSSColor", &WaterSystem::SpecularSSSColor)
        .Field("SpecularSSSStrength", &WaterSystem::SpecularSSSStrength)
        .Field("FogDistance", &WaterSystem::FogDistance)
        .Field("FogEdgeArea", &WaterSystem::FogEdgeArea)
        .Field("FogColor", &WaterSystem::FogColor)
        .Field("RefractionProfile", &WaterSystem::RefractionProfile)
        .Field("RefractionSimpleStrength", &WaterSystem::RefractionSimpleStrength)
        .Field("MeshProfile", &WaterSystem::MeshProfile)
        .Field("WaterMeshType", &WaterSystem::WaterMeshType)
        .Field("CustomMesh", &WaterSystem::CustomMesh)
        .Field("InfiniteMeshQuality", &WaterSystem::InfiniteMeshQuality)
        .Field("FiniteMeshQuality", &WaterSystem::FiniteMeshQuality)
        .Field("MeshSize", &WaterSystem::MeshSize)
        .Field("ShadowOn", &WaterSystem::ShadowOn)
        .Field("_waterGUID", &WaterSystem::_waterGUID);
}

float WaterSystem::GetWindSpeed() const
{
    return UseWeatherControl ? WeatherWindSpeed : WindSpeed;
}

float WaterSystem::GetTranparent() const
{
    return UseWeatherControl ? WaterTransparent : Transparent;
}

float WaterSystem::GetWaterTransparentPow() const
{
    return UseWeatherControl ? WaterTransparentPow : TransPow;
}

// Grows linearly with the wind in force and stops at 10: a wind of 7.5 gives 5, a wind of 15 or
// more gives 10, and a negative one gives 0.
float WaterSystem::CurrentMaxWaveHeight() const
{
    return 10 * std::clamp(GetWindSpeed() / 15, 0.0f, 1.0f);
}

// Before the mesh renderer exists this is a unit box at the node. Afterwards the renderer's box
// keeps its centre and gains the wave height in its total size, so a wind of 7.5 adds 5 to the
// height, half above and half below.
base::Bounds WaterSystem::WorldSpaceBounds() const
{
    if (!m_MeshRenderer) {
        return {GetNode()->Position(), Vector3::One};
    }
    const base::Bounds bounds = m_MeshRenderer->WorldBounds();
    return {bounds.center, bounds.Size() + Vector3(0, CurrentMaxWaveHeight(), 1)};
}

// An empty GUID is logged but still returned, so a caller goes on with an empty string. The
// reference points into this component and must not outlive it.
const std::string& WaterSystem::WaterGUID() const
{
    if (_waterGUID.empty()) {
        LogError("Water GUID is empty ");
    }
    return _waterGUID;
}

// Null and already listed materials are ignored, so the list holds each one once and a single
// removal is enough.
void WaterSystem::AddMaterialToWaterRendering(const Ptr<Material>& material)
{
    if (material && std::ranges::find(waterSharedMaterials, material) == waterSharedMaterials.end()) {
        waterSharedMaterials.push_back(material);
    }
}

void WaterSystem::RemoveMaterialFromWaterRendering(const Ptr<Material>& material)
{
    std::erase(waterSharedMaterials, material);
}

// Differs from WaterWorldPosition for the endless ocean, whose mesh node follows the camera while
// the component's own node stays put. Without a mesh node both give the same point.
Vector3 WaterSystem::WaterMeshWorldPosition() const
{
    return m_WaterMeshObject ? m_WaterMeshObject->Position() : GetNode()->Position();
}

Vector3 WaterSystem::WaterWorldPosition() const
{
    return GetNode()->Position();
}

// Creates the component on first use and remembers it in the caller's slot, which is why the slot
// comes by reference. Before the temporary object is built and after it is released there is
// nothing to attach to, and the result is null: callers have to check.
Ref<FFT_GPU> WaterSystem::GetOrCreateFFT(Ref<FFT_GPU>& slot)
{
    if (!slot && m_TemporaryObject) {
        slot = m_TemporaryObject->AddComponent<FFT_GPU>();
        slot->waterSystem = this;
    }
    return slot;
}

// Created on first use like the FFT components, and null under the same condition.
Ref<HVN_FFT_ToHeightMap> WaterSystem::HeightMapReadback()
{
    if (!_heightMap && m_TemporaryObject) {
        _heightMap = m_TemporaryObject->AddComponent<HVN_FFT_ToHeightMap>();
        _heightMap->WaterInstance = this;
    }
    return _heightMap;
}

Ref<HVN_SplineMesh> WaterSystem::SplineMesh()
{
    if (!_splineMesh && m_TemporaryObject) {
        _splineMesh = m_TemporaryObject->AddComponent<HVN_SplineMesh>();
    }
    return _splineMesh;
}

Ref<FFT_GPU> WaterSystem::fft_lod0()
{
    return GetOrCreateFFT(_fft_lod0);
}

Ref<FFT_GPU> WaterSystem::fft_lod1()
{
    return GetOrCreateFFT(_fft_lod1);
}

Ref<FFT_GPU> WaterSystem::fft_lod2()
{
    return GetOrCreateFFT(_fft_lod2);
}

// With several waters, the one that woke last is the one that Ins names.
void WaterSystem::Awake()
{
    Ins = this;
}

// Clears Ins only while it still names this water, so destroying an older one does not unseat a
// newer one.
void WaterSystem::OnDestroy()
{
    // Whoever reads `Ins` after this water's scene has gone sees no water, not a destroyed one.
    if (Ins.Get() == this) {
        Ins = nullptr;
    }
}

void WaterSystem::OnEnable()
{
    if (!IsRTHandleInitialized) {
        IsRTHandleInitialized = true;
        const base::Vector2Int size = HVN_CoreUtils::GetScreenSizeLimited();
        RTHandles::Initialize(size.x, size.y);
    }
    // The callback captures this, so the returned handle is kept and OnDisable uses it to
    // unsubscribe.
    m_CameraBegins = engine::RenderPipeline::CameraBegins().Add(
        this, [this](engine::Camera& camera) { OnBeforeCameraRendering(camera); });
}

void WaterSystem::OnDisable()
{
    std::erase_if(ActiveWaterInstances, [this](const Ref<WaterSystem>& water) { return water.Get() == this; });
    // Left at true, this would make the first visible test after enabling look like no change, and
    // the water would stay out of ActiveWaterInstances.
    m_PrevVisible = false;
    engine::RenderPipeline::CameraBegins().Remove(m_CameraBegins);
    m_LiveLevels.clear();
    isWaterPlatformSpecificResourcesInitialized = false;
    ReleaseCommonResources();
    // Listeners run after the release, so they find the temporary object gone, and an accessor
    // such as fft_lod0 gives them null.
    m_OnWaterRelease.Invoke();
}

// An exception is logged and ends this frame's work for the water without reaching the caller. If
// it came from building the resources, their flag is still false and the next call builds again.
void WaterSystem::Update()
{
    try {
        RenderWater();
    } catch (const std::exception& error) {
        LogError(std::string("The water's frame failed: ") + error.what());
    }
}

void WaterSystem::RenderWater()
{
    // No camera has been accepted yet, so there is nothing to build or place the water for.
    // OnBeforeCameraRendering supplies the first one and calls Update itself.
    if (!m_CurrentCamera) {
        return;
    }
    engine::Node& self = *GetNode();
    // The mesh hangs below this node, so a scale here would stretch it. The finite box gets its
    // dimensions from MeshSize instead.
    self.SetLocalScale(Vector3::One);
    if (WaterMeshType == WaterMeshTypeEnum::InfiniteOcean) {
        self.SetLocalRotation(base::Quaternion::Identity);
    }
    if (!isWaterCommonResourcesInitialized) {
        InitializeWaterCommonResources();
    }
    if (!isWaterPlatformSpecificResourcesInitialized) {
        // The reflection lives on the temporary object, so this has to follow the common
        // initialisation that creates it.
        if (!reflection && m_TemporaryObject) {
            reflection = m_TemporaryObject->AddComponent<HVN_CameraReflection>();
            reflection->WaterInstance = this;
        }
        isWaterPlatformSpecificResourcesInitialized = true;
    }
    SetAmbientLightToShaders();
    // The ocean is moved before the waves and the shader parameters are updated, so both steps run
    // with the mesh at this frame's place.
    if (WaterMeshType == WaterMeshTypeEnum::InfiniteOcean && m_WaterMeshObject) {
        UpdateInfiniteWaterMeshPosition(*m_CurrentCamera, *m_WaterMeshObject);
    }
    RenderWaves();
    UpdateShaderParameters();
}

// Takes one of two paths for each accepted camera. Once the water is built, it tests visibility
// and prepares the box for this camera; until then it builds the water on the spot. Rejected
// cameras change nothing, so they cannot become the current camera.
void WaterSystem::OnBeforeCameraRendering(engine::Camera& camera)
{
    if (!HVN_CoreUtils::CanRenderWaterForCurrentCamera(camera)) {
        return;
    }
    if (isWaterCommonResourcesInitialized) {
        m_IsWaterVisible = IsVisibleTo(camera);
        UpdateActiveWaterInstancesInfo(m_IsWaterVisible);
        if (!m_IsWaterVisible) {
            return;
        }
        // A camera that does not see the water never gets here, so Update keeps working with the
        // last one that did.
        m_CurrentCamera = &camera;
        RunLiveLevels();
        ShowBoxTo(camera);
        return;
    }
    // The first camera to look at the water would otherwise draw the scene without it, its background where the sea
    // should be: on entering a scene, that is a frame of black. The water is built and its waves run before it draws.
    m_CurrentCamera = &camera;
    // Update logs its own failures instead of throwing, so the next line runs in any case. When
    // the build did not finish, the flag stays false and the next camera takes this path again.
    Update();
    RunLiveLevels();
}

void WaterSystem::ShowBoxTo(const engine::Camera& camera)
{
    // Seen from above, the endless sea's surface covers the box below it, which follows the camera with the surface and
    // reaches as far: its walls and floor would fill the screen once more only to fail the depth test, and a software
    // renderer spends on that nearly as much as on the surface. Waves never rise this high over the surface's level.
    constexpr float kHighestWave = 5;
    // With the surface at height 10, a camera at 15.5 hides the box and one at exactly 15 still
    // draws it. Other mesh types, or a missing material or mesh node, leave it drawn.
    const bool hidden = m_WaterMaterial && WaterMeshType == WaterMeshTypeEnum::InfiniteOcean && m_WaterMeshObject &&
                        camera.GetNode()->Position().y > m_WaterMeshObject->Position().y + kHighestWave;
    if (m_WaterMaterial) {
        // The material serves all cameras, so the keyword is set anew for each one. It comes from
        // the same value as DrawsBox below, so the shader and the renderer agree.
        HVN_CoreUtils::SetKeyword(*m_WaterMaterial, HVN_ShaderConstants::WaterKeywords::BOX_HIDDEN, hidden);
    }
    // The camera is given only the pieces of the mesh that it can see, wherever the waves move their vertices.
    if (m_MeshRenderer) {
        m_MeshRenderer->DrawsBox = !hidden;
        m_MeshRenderer->Reach = WaveReach();
    }
}

// Tests the box that includes the wave height, so water whose flat surface lies just outside the
// view can still count as visible.
bool WaterSystem::IsVisibleTo(const engine::Camera& camera) const
{
    return camera.ViewFrustum().Intersects(WorldSpaceBounds());
}

// Touches the shared list only when the visibility flips, which spares a search for each camera.
// The search guards against a second entry when appearing and a missing one when vanishing.
void WaterSystem::UpdateActiveWaterInstancesInfo(bool visible)
{
    if (visible == m_PrevVisible) {
        return;
    }
    m_PrevVisible = visible;
    const auto listed = std::ranges::find_if(ActiveWaterInstances,
                                             [this](const Ref<WaterSystem>& water) { return water.Get() == this; });
    if (visible && listed == ActiveWaterInstances.end()) {
        ActiveWaterInstances.emplace_back(this);
    } else if (!visible && listed != ActiveWaterInstances.end()) {
        ActiveWaterInstances.erase(listed);
    }
}

void WaterSystem::InitializeWaterCommonResources()
{
    engine::Node& self = *GetNode();
    if (!m_TemporaryObject) {
        // Only a temporary object that an earlier run left behind goes; a designer's child stays.
        for (const Ptr<engine::Node>& child : self.Children()) {
            if (child->Name == kTemporaryObjectName) {
                engine::DestroyImmediate(Ref<engine::Node>(child));
                // Destroying a child can change the list being walked, so the loop stops at once
                // and removes one leftover node per run.
                break;
            }
        }
        m_TemporaryObject = engine::Node::Create(std::string(kTemporaryObjectName), GetNode());
        m_TemporaryObject->SetLocalPosition(Vector3::Zero);
        m_TemporaryObject->SetLocalRotation(base::Quaternion::Identity);
    }
    // Emptied before InitializeWaterMaterial enters the new material, so entries from an earlier
    // run do not stay.
    waterSharedMaterials.clear();
    m_WaterMeshObject = engine::Node::Create("WaterMesh", m_TemporaryObject);
    m_WaterMeshObject->SetLayer(HVN_Settings::Water::WaterLayer);
    m_WaterMeshObject->SetLocalPosition(Vector3::Zero);
    m_WaterMeshObject->SetRotation(base::Quaternion::Identity);
    // The renderer must exist before the next two calls, since both hand it their result only if
    // it is there.
    m_MeshRenderer = m_WaterMeshObject->AddComponent<WaterMeshRenderer>();
    InitializeWaterMaterial();
    InitializeOrUpdateMesh();
    InitializeFoamComMask();
    // Set last: if a step above throws, the flag stays false and the resources do not pass for
    // ready.
    isWaterCommonResourcesInitialized = true;
}

void WaterSystem::InitializeWaterMaterial()
{
    // The old material leaves the list before the member is overwritten, because afterwards
    // nothing here could name it for removal. On a first run the member is null and this does
    // nothing.
    RemoveMaterialFromWaterRendering(m_WaterMaterial);
    m_WaterMaterial = HVN_CoreUtils::CreateMaterial(HVN_ShaderConstants::ShaderNames::WaterShaderName);
    AddMaterialToWaterRendering(m_WaterMaterial);
    if (m_MeshRenderer) {
        m_MeshRenderer->SetSharedMaterial(m_WaterMaterial);
    }
}

// Rebuilds the surface for the current mesh type and shows it. Three types have their mesh at
// once; a river's is loaded by a coroutine that shows it later by itself. Failures are logged
// here, so the caller carries on with its initialisation.
void WaterSystem::InitializeOrUpdateMesh()
{
    // Each rebuild takes a new number, by which a river load still under way can tell that it has
    // been superseded.
    const int request = ++m_MeshRequest;
    try {
        // Lets go of a generated mesh before the rebuild, so for a river ShowWaterMesh below has
        // none to show until the load is done. The designer's CustomMesh is not dropped here.
        if (m_WaterMesh && WaterMeshType != WaterMeshTypeEnum::CustomMesh && m_WaterMesh != CustomMesh) {
            m_WaterMesh = nullptr;
        }
        switch (WaterMeshType) {
        case WaterMeshTypeEnum::InfiniteOcean: {
            // The ocean reaches as far as the main camera sees; without a main camera, 2000 is
            // taken.
            const Ref<engine::Camera> main = engine::Camera::Main();
            InitializeInfiniteMesh(static_cast<int>(InfiniteMeshQuality), HVN_Settings::Water::MeshChunkSize,
                                   main ? main->FarClipPlane : 2000.0f);
            break;
        }
        case WaterMeshTypeEnum::FiniteBox:
            m_WaterMesh = InitializeFiniteMesh(static_cast<int>(FiniteMeshQuality), MeshSize);
            break;
        case WaterMeshTypeEnum::River:
            // The old surface is gone at once; the river's shows when its file is in.
            InitializeRiverMesh(request);
            break;
        case WaterMeshTypeEnum::CustomMesh:
            m_WaterMesh = CustomMesh;
            break;
        }
        ShowWaterMesh();
    } catch (const std::exception& error) {
        LogError(std::string("The water's mesh failed: ") + error.what());
    }
}

// Waits for the spline mesh and shows it if no newer request has come meanwhile. It needs the
// temporary object, since the builder is a component on it; without one it ends without a mesh.
engine::Task<> WaterSystem::InitializeRiverMesh(int request)
{
    const Ref<HVN_SplineMesh> builder = SplineMesh();
    if (!builder) {
        co_return;
    }
    try {
        Ptr<engine::Mesh> mesh = co_await builder->CreateMeshFromSpline(WaterGUID());
        // If request 3 is waiting and another rebuild makes the counter 4, the mesh of request 3
        // is dropped here. ReleaseCommonResources raises the counter too, so a late load cannot
        // put a mesh into water that was released.
        if (request != m_MeshRequest) {
            co_return;
        }
        m_WaterMesh = std::move(mesh);
        ShowWaterMesh();
    } catch (const base::Cancelled&) {
        // Cancelling is no failure: this handler stands before the general one so that it is
        // passed on and not logged.
        throw;
    } catch (const std::exception& error) {
        // Once the coroutine has been suspended, the try block of InitializeOrUpdateMesh is no
        // longer around it, so errors of the load have to be caught here.
        LogError(std::string("The water's mesh failed: ") + error.what());
    }
}

// Returns the mesh node to the water's origin and hands over the current mesh, which may be null.
// An ocean's node is moved back to the camera by the next RenderWater if it is far enough away.
void WaterSystem::ShowWaterMesh()
{
    if (m_WaterMeshObject) {
        m_WaterMeshObject->SetLocalPosition(Vector3::Zero);
    }
    if (m_MeshRenderer) {
        m_MeshRenderer->SetSharedMesh(m_WaterMesh);
    }
}

void WaterSystem::InitializeInfiniteMesh(int quality, float chunkSize, float size)
{
    // A near far plane must not shrink the sea too much: 50 becomes 100, while 2000 stays.
    size = std::max(size, 100.0f);
    // The quality is turned into 4 * quality + 4, so 10 becomes 44 and even 0 still gives 4.
    // InitializeFiniteMesh uses the same formula.
    m_WaterMesh = HV_MeshGenerator::GenerateOceanPlane(chunkSize * 2, 4 * quality + 4, size);
    // Remembers the size after the lower limit was applied, not the one asked for.
    _lastInfiniteMeshSize = size;
}

Ptr<engine::Mesh> WaterSystem::InitializeFiniteMesh(int quality, Vector3 size)
{
    return HV_MeshGenerator::GenerateFinitePlane(4 * quality + 4, size);
}

// Prepares the foam target once per start, either with the designer's mask or cleared. Two flags
// record which has been done, so a repeated call neither copies nor clears again, yet a mask
// assigned after the clearing is still copied in. With UseFoamMask off nothing is created.
void WaterSystem::InitializeFoamComMask()
{
    if (!UseFoamMask) {
        return;
    }
    if (!FoamComMat) {
        FoamComMat = HVN_CoreUtils::CreateMaterial(HVN_ShaderConstants::ShaderNames::ComputeFoamMaskShaderName);
    }
    // The target object outlives ReleaseCommonResources, which releases it but keeps the pointer,
    // so a restart fills the same one again.
    if (!FoamComRT) {
        FoamComRT = New<engine::RenderTexture>(
            engine::RenderTextureDescriptor{.Width = 256, .Height = 256, .RandomWrite = true});
        FoamComRT->Name = "WaterSystem";
    }
    if (FoamMask && !IsFoamComMatInit) {
        static const engine::PropertyId sourceTexture("_SourceTexture");
        FoamComMat->SetTexture(sourceTexture, FoamMask);
        engine::Graphics::Blit(FoamMask, FoamComRT, FoamComMat, 0);
        IsFoamComMatInit = true;
    } else if (!FoamMask && !m_IsFoamComCleared) {
        // Without a designer's mask the composition starts without foam, not with what its new memory held.
        HVN_CoreUtils::ClearRenderTexture(FoamComRT, ClearFlag::Color, base::Color::Clear);
        m_IsFoamComCleared = true;
    }
}

// Recentres the ocean under the camera in steps, not in each frame. Only the horizontal distance
// counts: offsets of 3 and 4 make 5, and the mesh moves once that reaches the setting. Its height
// is kept, so the water level does not follow the camera.
void WaterSystem::UpdateInfiniteWaterMeshPosition(const engine::Camera& camera, engine::Node& meshTransform)
{
    const Vector3 mesh = meshTransform.Position();
    const Vector3 eye = camera.GetNode()->Position();
    const float dx = mesh.x - eye.x;
    const float dz = mesh.z - eye.z;
    if (std::sqrt(dx * dx + dz * dz) >= HVN_Settings::Water::UpdatePositionEveryMeters) {
        meshTransform.SetPosition({eye.x, mesh.y, eye.z});
    }
}

void WaterSystem::SetAmbientLightToShaders()
{
    // The engine lights the scene with one ambient colour, which stands in for the probe's light at the water.
    const base::Color ambient = engine::RenderSettings::Current().AmbientLight;
    // Set globally, so it is not bound to this water's material. Negative channels become 0, while
    // values above 1 pass unchanged.
    engine::Shader::Globals().SetVector(
        HVN_ShaderConstants::WaterID::I().HVN_AmbientColor,
        {std::max(ambient.r, 0.0f), std::max(ambient.g, 0.0f), std::max(ambient.b, 0.0f), 0});
}

// Undoes the common initialisation and leaves the water ready to be built again. The wave and
// height components are released first, while the node that carries them still exists; then the
// nodes are destroyed and the references cleared.
void WaterSystem::ReleaseCommonResources()
{
    // Outdates a river load that is still waiting, so it ends without touching the released water.
    ++m_MeshRequest;
    for (Ref<FFT_GPU>* fft : {&_fft_lod0, &_fft_lod1, &_fft_lod2}) {
        if (*fft) {
            (*fft)->Release();
        }
    }
    if (_heightMap) {
        _heightMap->Release();
    }
    if (FoamComRT) {
        FoamComRT->Release();
    }
    // The released target lost the designer's mask, so the next start copies it in again.
    IsFoamComMatInit = false;
    m_IsFoamComCleared = false;
    m_WaterMaterial = nullptr;
    // A generated mesh is let go, but a custom one belongs to the designer's settings and stays
    // referenced.
    if (WaterMeshType != WaterMeshTypeEnum::CustomMesh) {
        m_WaterMesh = nullptr;
    }
    if (m_WaterMeshObject) {
        engine::Destroy(m_WaterMeshObject);
    }
    if (m_TemporaryObject) {
        engine::Destroy(m_TemporaryObject);
    }
    m_WaterMeshObject = nullptr;
    m_TemporaryObject = nullptr;
    m_MeshRenderer = nullptr;
    // The accessors create a component only when its slot is empty, so the slots are cleared for
    // the next temporary object to get new ones.
    _fft_lod0 = _fft_lod1 = _fft_lod2 = nullptr;
    _splineMesh = nullptr;
    reflection = nullptr;
    _heightMap = nullptr;
    waterSharedMaterials.clear();
    isWaterCommonResourcesInitialized = false;
    // Comes after the references above are dropped, so that this water no longer holds its
    // material or generated mesh in use when unused assets are collected.
    engine::Bundle::ReleaseUnusedAssets();
}

} // namespace HVN
