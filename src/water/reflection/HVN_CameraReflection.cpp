/*
 * Keeps a cube map of the surroundings for each camera that draws water and hands it to the
 * water's shader. The pipeline's camera event leads through OnBeginCameraRendering to
 * RenderCubemap, which redraws all six faces after a relevant change and otherwise one face at a
 * time. A face is drawn by a single hidden camera into a shared target, filtered if anisotropic
 * reflections are on, and copied into the viewer's cube map. The hidden camera, face targets,
 * timer and face counter are shared by all viewers; only the cube maps are kept per camera.
 */
#include "water/reflection/HVN_CameraReflection.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Cubemap.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "water/data/HV_Extensions.h"
#include "water/render/HVN_CoreUtils.h"
#include "water/settings/HVN_ShaderConstants.h"
#include "water/system/WaterSystem.h"

#include <algorithm>
#include <array>

namespace HVN {

using base::Ptr;
using base::Ref;
using engine::Cubemap;
using engine::RenderTexture;

namespace {

constexpr int kPositiveY = 2;
constexpr int kNegativeY = 3;

/// The turn of the reflection camera for each face, in Euler degrees.
constexpr std::array<base::Vector3, 6> kFaceRotations = {{
    {0, 90, 0},
    {0, -90, 0},
    {90, 0, 0},
    {-90, 0, 0},
    {0, 0, 0},
    {0, -180, 0},
}};

/// The order of a full refresh.
constexpr std::array<int, 6> kAllFaces = {1, 3, 5, 0, 2, 4};

int Resolution(const WaterSystem& water)
{
    // The setting's numeric value is used directly as the width and height of a face.
    return static_cast<int>(water.CubemapReflectionResolutionQuality);
}

Ptr<RenderTexture> FaceTarget(int size)
{
    // Half-float channels keep brightness above 1, which an 8-bit target would clip.
    return New<RenderTexture>(engine::RenderTextureDescriptor{
        .Width = size, .Height = size, .Format = engine::RenderTextureFormat::ARGBHalf, .HasDepth = true});
}

} // namespace

void HVN_CameraReflection::RegisterType()
{
    engine::Reflect<HVN_CameraReflection, engine::Component>("HVN_CameraReflection");
}

HVN_CameraReflection::HVN_CameraReflection() = default;
HVN_CameraReflection::~HVN_CameraReflection() = default;

void HVN_CameraReflection::OnEnable()
{
    _isCanUpdate = true;
    requiredUpdateAllFaces = true;
    // The callback captures this, so the handle is kept for OnDisable to remove it.
    m_CameraBegins = engine::RenderPipeline::CameraBegins().Add(
        this, [this](engine::Camera& camera) { OnBeginCameraRendering(camera); });
}

void HVN_CameraReflection::OnDisable()
{
    _isCanUpdate = false;
    // Unsubscribing comes before Release, so that no later camera event can recreate what is being
    // freed.
    engine::RenderPipeline::CameraBegins().Remove(m_CameraBegins);
    Release();
}

Ptr<Cubemap> HVN_CameraReflection::CubemapOf(const engine::Camera& camera) const
{
    // Compares identity through the stored reference; an entry whose camera is gone cannot match a
    // live one.
    const auto found =
        std::ranges::find_if(_cubemapRTBuffers, [&](const auto& entry) { return entry.first.Get() == &camera; });
    return found == _cubemapRTBuffers.end() ? nullptr : found->second;
}

void HVN_CameraReflection::OnBeginCameraRendering(engine::Camera& camera)
{
    // The reflection camera's own picture never asks for another reflection. Nor does a camera whose picture a later
    // one covers: its faces would take the turns of the refresh from the camera that the player sees.
    if (m_Rendering || !engine::RenderPipeline::IsPictureDrawn() ||
        !HVN_CoreUtils::CanRenderWaterForCurrentCamera(camera) || !_isCanUpdate || !WaterInstance ||
        WaterInstance->ReflectionMode != WaterSystem::ReflectionModeEnum::CubemapReflection) {
        return;
    }
    RenderCubemap(camera, WaterInstance->CubemapUpdateInterval, WaterInstance->CubemapCullingMask);
}

// Compares the settings with those of the last drawing and checks that the targets exist.
// RenderCubemap must ask this before GetCubemap, which creates whatever is missing and would hide
// the reason for a full refresh.
bool HVN_CameraReflection::NeedsFullRefresh(const engine::Camera& camera) const
{
    const WaterSystem& water = *WaterInstance;
    return !_cubemapRT_Side || !CubemapOf(camera) || Resolution(water) != _lastCubemapQuality ||
           water.UseAnisotropicReflections != _lastUseAnisotropicReflections ||
           water.CubemapCullingMask != _lastCubemapLayers;
}

void HVN_CameraReflection::RenderCubemap(engine::Camera& currentCamera, float interval, int cullingMask)
{
    // Time adds up on each call, including those that draw nothing, and starts again from zero
    // whenever faces are drawn.
    currentInterval += HV_Extensions::DeltaTime();
    if (NeedsFullRefresh(currentCamera)) {
        requiredUpdateAllFaces = true;
    }
    const Ptr<Cubemap> cubemap = GetCubemap(currentCamera);
    // The rotation visits five faces, so a fifth of the interval per step brings each round once
    // per interval: with an interval of 1 second, one face every 0.2 seconds. A full refresh does
    // not wait for the timer.
    if (requiredUpdateAllFaces || currentInterval >= interval / 5) {
        currentInterval = 0;
        if (!_reflectionCamera) {
            CreateReflectionCamera();
        }
        CopyCameraParameters(currentCamera, cullingMask);
        m_LastFaces.clear();
        if (requiredUpdateAllFaces) {
            for (const int face : kAllFaces) {
                RenderFace(currentCamera, *cubemap, face);
            }
        } else {
            // The rotating refresh leaves the upward view of the -Y face to the full ones: the sky changes slowly.
            int face = sideIdx;
            // The counter may stand at 6 after face 5, so it wraps here. The visited order is 0,
            // 1, 2, 4, 5 and then 0 again.
            if (face > 5) {
                face = 0;
            } else if (face == kNegativeY) {
                face = 4;
            }
            RenderFace(currentCamera, *cubemap, face);
            sideIdx = face + 1;
        }
        requiredUpdateAllFaces = false;
        // Recorded only after drawing, so that NeedsFullRefresh compares against the settings that
        // the faces were made with.
        _lastCubemapQuality = Resolution(*WaterInstance);
        _lastUseAnisotropicReflections = WaterInstance->UseAnisotropicReflections;
        _lastCubemapLayers = WaterInstance->CubemapCullingMask;
    }
    // Set on every call, even when no face was drawn: each viewer has its own cube map, and the
    // water must sample that of the camera about to draw.
    const auto& id = HVN_ShaderConstants::ReflectionsID::I();
    const std::pair<engine::PropertyId, float> planar[] = {{id.HVN_IsCubemapReflectionPlanar, 0.0f}};
    HVN_CoreUtils::SetFloats(*WaterInstance, planar);
    const std::pair<engine::PropertyId, Ptr<engine::Texture>> textures[] = {{id.HVN_CubemapReflectionRT, cubemap}};
    HVN_CoreUtils::SetTextures(*WaterInstance, textures);
}

// Returns the viewer's cube map at the current resolution, making or replacing it as needed, and
// makes sure that the shared face targets match. A new cube map has no picture yet; for a new
// viewer, NeedsFullRefresh has already asked for all the faces.
Ptr<Cubemap> HVN_CameraReflection::GetCubemap(engine::Camera& camera)
{
    const int size = Resolution(*WaterInstance);
    // A camera that has gone takes its cube map with it.
    std::erase_if(_cubemapRTBuffers, [](const auto& entry) {
        if (!entry.first) {
            entry.second->Release();
            return true;
        }
        return false;
    });
    auto found =
        std::ranges::find_if(_cubemapRTBuffers, [&](const auto& entry) { return entry.first.Get() == &camera; });
    if (found == _cubemapRTBuffers.end()) {
        _cubemapRTBuffers.emplace_back(&camera, New<Cubemap>(size));
        // Adding an entry may move the storage, so the iterator is taken anew.
        found = std::prev(_cubemapRTBuffers.end());
    } else if (found->second->Width() != size) {
        found->second->Release();
        found->second = New<Cubemap>(size);
    }
    // The filtered target is required only while anisotropic reflections are on; turning them off
    // does not by itself force new targets.
    const bool anisotropic = WaterInstance->UseAnisotropicReflections;
    if (!_cubemapRT_Side || _cubemapRT_Side->Width() != size ||
        (anisotropic && (!_cubemapRT_SideFiltered || _cubemapRT_SideFiltered->Width() != size))) {
        RecreateFaceTargets(size);
    }
    return found->second;
}

// Frees both targets before making new ones, so the old and new sizes do not occupy memory
// together.
void HVN_CameraReflection::RecreateFaceTargets(int size)
{
    for (Ptr<RenderTexture>* target : {&_cubemapRT_Side, &_cubemapRT_SideFiltered}) {
        if (*target) {
            (*target)->Release();
        }
        *target = nullptr;
    }
    if (WaterInstance->UseAnisotropicReflections) {
        _cubemapRT_SideFiltered = FaceTarget(size);
        _cubemapRT_SideFiltered->Name = "_cubemapRT_Side";
    }
    _cubemapRT_Side = FaceTarget(size);
    _cubemapRT_Side->Name = "_cubemapRT_Side";
}

void HVN_CameraReflection::CreateReflectionCamera()
{
    _reflCameraGo = engine::Node::Create("WaterReflectionCamera", GetNode());
    _reflectionCamera = _reflCameraGo->AddComponent<engine::Camera>();
    _reflectionCamera->RenderType = engine::CameraRenderType::Reflection;
    // It draws only when a face asks for it.
    _reflectionCamera->SetEnabled(false);
}

// Called once before a batch of faces; RenderFace then changes only position, rotation and target.
void HVN_CameraReflection::CopyCameraParameters(const engine::Camera& from, int cullingMask)
{
    engine::Camera& to = *_reflectionCamera;
    to.Orthographic = from.Orthographic;
    to.NearClipPlane = from.NearClipPlane;
    to.FarClipPlane = from.FarClipPlane;
    to.CullingMask = cullingMask;
    to.Clear = from.Clear;
    // Where the faces show nothing, the water shader mirrors as much of its own sky as the background's alpha leaves.
    to.BackgroundColor = from.BackgroundColor;
    to.Depth = from.Depth - 100;
    // Six square views of 90 degrees meet edge to edge and cover every direction once.
    to.FieldOfView = 90;
    to.SetAspect(1.0f);
    to.SetProjection(std::nullopt);
}

// Draws from the viewer's own position, without mirroring it at the water. The face number selects
// both the rotation and the cube map side, so kFaceRotations must keep the order of Cubemap::Face;
// a number outside 0 to 5 makes at() throw.
void HVN_CameraReflection::RenderFace(const engine::Camera& viewer, Cubemap& cubemap, int face)
{
    engine::Node& node = *_reflCameraGo;
    node.SetPosition(viewer.GetNode()->Position());
    node.SetRotation(base::Quaternion::Euler(kFaceRotations.at(static_cast<std::size_t>(face))));
    _reflectionCamera->TargetTexture = _cubemapRT_Side;
    // Rendering raises the camera event again; this flag makes OnBeginCameraRendering return at
    // once instead of recursing.
    m_Rendering = true;
    _reflectionCamera->Render();
    m_Rendering = false;
    const bool anisotropic = WaterInstance->UseAnisotropicReflections && _cubemapRT_SideFiltered;
    if (anisotropic) {
        FilterFace(face);
    }
    // The targets are reused for the next face, so the copy has to happen before RenderFace is
    // called again.
    cubemap.CopyFace(anisotropic ? *_cubemapRT_SideFiltered : *_cubemapRT_Side, static_cast<Cubemap::Face>(face));
    m_LastFaces.push_back(face);
}

// Reads the raw face and writes the result to a second target, since a pass cannot reliably sample
// the texture it draws into. The material and command buffer are made on first use.
void HVN_CameraReflection::FilterFace(int face)
{
    if (!_filteringMaterial) {
        _filteringMaterial = HVN_CoreUtils::CreateMaterial(HVN_ShaderConstants::ShaderNames::ReflectionFiltering);
    }
    const auto& id = HVN_ShaderConstants::ReflectionsID::I();
    // Wind strengthens the effect up to a speed of 2: a speed of 1 gives 0.5, and anything from 2
    // upwards gives 1.
    _filteringMaterial->SetFloat(id.HVN_NormalizedWind, std::clamp(WaterInstance->GetWindSpeed() * 0.5f, 0.0f, 1.0f));
    // The +Y face gets a scale of zero, while the -Y face keeps 1 although neither counts as a
    // side face below.
    _filteringMaterial->SetFloat(id.HVN_AnisoReflectionsScale, face == kPositiveY ? 0.0f : 1.0f);
    _filteringMaterial->SetFloat(id.HVN_IsCubemapSide, face == kPositiveY || face == kNegativeY ? 0.0f : 1.0f);
    if (!cmd) {
        cmd.emplace("HVN.CameraReflection.AnisotropicFiltering_Pass");
    }
    // The buffer is kept between faces; without clearing, earlier blits would run again.
    cmd->Clear();
    HVN_Blit::BlitTriangle(*cmd, _cubemapRT_Side, {1, 1, 1, 1}, _cubemapRT_SideFiltered, _filteringMaterial, 2);
    cmd->Execute();
}

void HVN_CameraReflection::Release()
{
    // The camera lets go of its target before that texture is released below.
    if (_reflectionCamera) {
        _reflectionCamera->TargetTexture = nullptr;
    }
    if (_reflCameraGo) {
        engine::Destroy(_reflCameraGo);
    }
    // Null pointers make RenderCubemap and FilterFace build these objects again after the
    // component is re-enabled.
    _reflCameraGo = nullptr;
    _reflectionCamera = nullptr;
    _filteringMaterial = nullptr;
    for (Ptr<RenderTexture>* target : {&_cubemapRT_Side, &_cubemapRT_SideFiltered}) {
        if (*target) {
            (*target)->Release();
        }
        *target = nullptr;
    }
    for (const auto& [camera, cubemap] : _cubemapRTBuffers) {
        cubemap->Release();
    }
    _cubemapRTBuffers.clear();
    currentInterval = 0;
    // The cube maps are gone, so the next drawing has to fill every face.
    requiredUpdateAllFaces = true;
}

} // namespace HVN
