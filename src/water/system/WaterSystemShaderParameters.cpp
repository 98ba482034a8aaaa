/*
 * Hands the water's settings and the current camera's matrices to the shaders. Camera and time
 * values go to the global shader values, which all materials share, and the water's own settings
 * go to every material in waterSharedMaterials. Under weather control the weather's colours and
 * numbers are kept off the materials, and ProvideWeatherDefaults fills the globals that are still
 * unset. The upload also reads state that other steps leave behind: totalTime and
 * m_SimulationsLevel from the wave step, _lastInfiniteMeshSize from the mesh, and FoamComRT. The
 * keywords therefore describe the last wave tick that ran before the upload.
 */
#include "water/system/WaterSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "script/camera/CameraMgr.h"
#include "water/render/HVN_CoreUtils.h"
#include "water/settings/HVN_Settings.h"
#include "water/settings/HVN_ShaderConstants.h"

#include <algorithm>
#include <cmath>

namespace HVN {

using base::Color;
using base::Matrix4x4;
using base::Vector4;
using Keywords = HVN_ShaderConstants::WaterKeywords;

namespace {

Color Weighted(const Color& color, float weight)
{
    return Color::Lerp({0, 0, 0, 1}, color, std::clamp(weight, 0.0f, 1.0f));
}

/// The projection as it draws into a texture: GL draws textures as it draws the screen, so it is the same.
Matrix4x4 DeviceProjection(const Matrix4x4& projection)
{
    return projection;
}

/// Whether the water's shader may take the Fresnel power as a product of squarings, which it does for the whole
/// numbers of four bits; any other power goes through the general one.
bool IsWholeFresnelPower(float power)
{
    // Not a number fails the first comparison and so counts as not whole. 5 passes, while 5.5
    // fails because its floor is 5.
    return power >= 0 && power <= 15 && std::floor(power) == power;
}

} // namespace

// HasProperty guards every write, so a value that the weather has already written is left alone.
// The same test holds for values written here: once a global exists, later calls leave it,
// whatever the settings or the wind have become since, and with several waters the first to arrive
// supplies it.
void WaterSystem::ProvideWeatherDefaults() const
{
    // A water under the weather's control shows the weather's global values; until the weather has written one, the
    // water's own setting stands in for it.
    const auto& id = HVN_ShaderConstants::WaterID::I();
    engine::ShaderValues& globals = engine::Shader::Globals();
    const float wind = GetWindSpeed();
    // Foam and fake SSS are weighted by the wind exactly as UpdateShaderParameters weights them
    // for the materials; the two lists have to stay in step, or a water would change its look when
    // weather control is switched.
    const std::pair<engine::PropertyId, Color> colours[] = {
        {id.HV_TurbidityColor, TurbidityColor},
        {id.HV_ShallowColor, ShallowColor},
        {id.HV_FoamColor, Weighted(FoamColor, FoamColorStrength.Evaluate(wind))},
        {id.HV_FakeSSSColor, Weighted(FakeSSSColor, UnderwaterFoamStrength.Evaluate(wind))},
        {id.HV_ReflectionDayColor, ReflectedDayColor},
        {id.HVN_SpecularColor, SpecularColor},
        {id.HVN_SpecularSSSColor, SpecularSSSColor},
        {id.HVN_FogColor, FogColor},
    };
    for (const auto& [name, colour] : colours) {
        if (!globals.HasProperty(name)) {
            globals.SetColor(name, colour);
        }
    }
    const std::pair<engine::PropertyId, float> numbers[] = {
        {id.HV_ShallowPow, ShallowPow},
        {id.HV_ShallowArea, ShallowArea},
        {id.HVN_SunCloudiness, ReflectedSunCloudinessStrength},
        {id.HVN_SunStrength, ReflectedSunStrength},
    };
    for (const auto& [name, number] : numbers) {
        if (!globals.HasProperty(name)) {
            globals.SetFloat(name, number);
        }
    }
}

// Called for each material at the end of its upload. Every keyword is written on or off each time,
// so an effect that goes away also leaves the shader variant.
void WaterSystem::SetEffectKeywords(engine::Material& material)
{
    // The software renderer runs both sides of every branch: the water shader leaves an effect out of the variant that
    // it draws with unless the effect has given this water its area, globally or on the material.
    static const engine::PropertyId flowArea("HV_FlowMapArea");
    static const engine::PropertyId ripplesArea("HV_DynamicWavesAreaSize");
    static const engine::PropertyId fluidArea("HV_FluidsMapAreaSize_lod0");
    static const engine::PropertyId shoreArea("HV_WavesMapSize");
    const engine::ShaderValues& globals = engine::Shader::Globals();
    // A property on the material takes precedence over the global one, even when its value is
    // zero, so one water can switch an effect off for itself. The explicit reference return type
    // keeps the lambda from returning a copy cut down to ShaderValues.
    const auto reaching = [&](engine::PropertyId name) -> const engine::ShaderValues& {
        return material.HasProperty(name) ? material : globals;
    };
    // The flow map's area is a vector whose z has to be positive; the other three effects give a
    // plain number.
    HVN_CoreUtils::SetKeyword(material, "FLOW_MAP", reaching(flowArea).GetVector(flowArea).z > 0);
    HVN_CoreUtils::SetKeyword(material, "WATER_RIPPLES", reaching(ripplesArea).GetFloat(ripplesArea) > 0);
    HVN_CoreUtils::SetKeyword(material, "FLUID_FOAM", reaching(fluidArea).GetFloat(fluidArea) > 0);
    HVN_CoreUtils::SetKeyword(material, "SHORE_WAVES", reaching(shoreArea).GetFloat(shoreArea) > 0);
    // The foam that objects stamp, once the composition of the mask exists.
    static const engine::PropertyId foamComposition("HV_FoamCompositionMask");
    // Both conditions are needed: with the setting on but no composition texture yet, the keyword
    // stays off and the shader does not sample an unset mask.
    const bool foamMask = UseFoamMask && FoamComRT;
    HVN_CoreUtils::SetKeyword(material, "FOAM_MASK", foamMask);
    if (foamMask) {
        material.SetTexture(foamComposition, FoamComRT);
    }
}

void WaterSystem::UpdateShaderParameters()
{
    // Without a camera there are no matrices to give, and nothing at all is uploaded; the
    // materials and globals keep their earlier values.
    if (!m_CurrentCamera) {
        return;
    }
    const engine::Camera& camera = *m_CurrentCamera;
    const auto& id = HVN_ShaderConstants::WaterID::I();
    engine::ShaderValues& globals = engine::Shader::Globals();
    const float wind = GetWindSpeed();

    static const engine::PropertyId cameraRotation("HV_CameraRotation");
    // The yaw as a fraction of a full turn: 90 degrees gives 0.25.
    globals.SetFloat(cameraRotation, camera.GetNode()->EulerAngles().y / 360);
    globals.SetFloat(id.HV_Time, totalTime);
    globals.SetFloat(id.HV_GlobalTimeScale, TimeScale);
    globals.SetFloat(id.HVN_SunMaxValue, HVN_Settings::Reflection::MaxSunStrength);

    // The exponent of the simulation size, rounded because the logarithm may be off by a small
    // fraction. For a size of 256, k is 8: normalizedSize is 0.75 and normalScattering is 2.5,
    // plus up to 1 for the wind, which reaches its full share at a speed of 3.
    const float k = std::nearbyint(std::log2(static_cast<float>(static_cast<int>(FFT_SimulationSize))));
    const float normalScattering = (k - 4) * 0.5f + 0.5f + std::clamp(wind / 3, 0.0f, 1.0f);
    const float normalizedSize = (k - 5) * 0.25f;

    const Matrix4x4 projection = camera.Projection();
    const Matrix4x4 device = DeviceProjection(projection);
    Matrix4x4 projToView = device.Inverse();
    // The y scale is negated in this inverse alone. The camera matrix and the view-projection
    // below are built from the projection as it is, so a shader has to use each with its own
    // convention.
    projToView(1, 1) = -projToView(1, 1);
    const Matrix4x4 worldToCamera = camera.WorldToCamera();
    // This takes the inverse of the node's transform, whereas the matrices below take
    // WorldToCamera. The two need not agree on the direction of the view axis, so one should not
    // be replaced by the other.
    const Matrix4x4 cameraMatrix = projection * camera.GetNode()->LocalToWorld().Inverse();
    const Matrix4x4 viewToWorld = worldToCamera.Inverse();
    globals.SetMatrix(id.HV_ViewToWorld, viewToWorld);
    globals.SetMatrix(id.HV_ProjToView, projToView);
    globals.SetMatrix(id.HV_CameraMatrix, cameraMatrix);
    globals.SetMatrix(id.HVN_CameraProjectionMatrix, projection);
    static const engine::PropertyId matrixVp("HVN_MATRIX_VP");
    static const engine::PropertyId matrixInverseVp("HVN_MATRIX_I_VP");
    // The view transform applies first, then the projection; the inverse below leads from clip
    // space back to the world.
    const Matrix4x4 viewProjection = DeviceProjection(projection) * worldToCamera;
    globals.SetMatrix(matrixVp, viewProjection);
    globals.SetMatrix(matrixInverseVp, viewProjection.Inverse());

    if (UseWeatherControl) {
        ProvideWeatherDefaults();
    }

    const Q7::ScriptCore::CameraMgr& cameras = Q7::ScriptCore::CameraMgr::I();
    // The validity test comes first, so the bound camera is asked for only when it passes. The
    // height comes from this game camera, while the matrices above come from m_CurrentCamera,
    // which may be another one. The 0 is a placeholder that no curve sees, because the curves are
    // evaluated under the same condition.
    const bool gameCamera = cameras.IsCameraValid() && cameras.BindCamera();
    const float height = gameCamera ? cameras.BindCamera()->GetNode()->Position().y : 0;

    for (const base::Ptr<engine::Material>& pointer : waterSharedMaterials) {
        if (!pointer) {
            continue;
        }
        engine::Material& material = *pointer;
        // A value on the material would hide the global of the same name, so under weather control
        // these are not written here and the globals show through.
        if (!UseWeatherControl) {
            material.SetFloat(id.HV_ShallowPow, ShallowPow);
            material.SetFloat(id.HV_ShallowArea, ShallowArea);
            material.SetColor(id.HV_TurbidityColor, TurbidityColor);
            // With the default curve from 8 to 13, a wind of 10.5 gives half the colour and a wind
            // of 8 or less gives black.
            material.SetColor(id.HV_FakeSSSColor, Weighted(FakeSSSColor, UnderwaterFoamStrength.Evaluate(wind)));
            material.SetColor(id.HVN_SpecularColor, SpecularColor);
            material.SetColor(id.HVN_SpecularSSSColor, SpecularSSSColor);
            material.SetColor(id.HVN_FogColor, FogColor);
            material.SetColor(id.HV_FoamColor, Weighted(FoamColor, FoamColorStrength.Evaluate(wind)));
            material.SetFloat(id.HVN_SunCloudiness, ReflectedSunCloudinessStrength);
            material.SetFloat(id.HVN_SunStrength, ReflectedSunStrength);
            material.SetColor(id.HV_ShallowColor, ShallowColor);
        }
        // These three depend on how high the game camera stands. Without such a camera the
        // materials keep what they had.
        if (gameCamera) {
            material.SetFloat(id.HVN_SpecularSSSStrength, SpecularSSSStrength.Evaluate(height));
            material.SetFloat(id.HVN_FogDistance, FogDistance.Evaluate(height));
            material.SetFloat(id.HVN_SpecularSSSArea, SpecularSSSArea.Evaluate(height));
        }
        material.SetMatrix(id.HV_ViewToWorld, viewToWorld);
        material.SetMatrix(id.HV_ProjToView, projToView);
        material.SetMatrix(id.HV_CameraMatrix, cameraMatrix);

        const base::Vector3 position = GetNode()->Position();
        material.SetVector(id.HV_WaterPosition, {position.x, position.y, position.z, 0});
        material.SetFloat(id.HV_Transparent, GetTranparent());
        material.SetFloat(id.HV_TransPow, GetWaterTransparentPow());
        material.SetFloat(id.HV_WindSpeed, wind);
        material.SetVector(id.HVN_FogEdgeArea, {FogEdgeArea.x, FogEdgeArea.y, 0, 0});
        material.SetColor(id.HV_FresnelNearColor, FresnelNearColor);
        material.SetFloat(id.HV_FresnelSSSPow, FresnelSSSPow);
        material.SetTexture(id.HV_FoamDetail, FoamDetial);
        material.SetTexture(id.HV_FoamRampTex, FoamRampTex);
        material.SetFloat(id.HV_MaskSize, MaskSize);
        material.SetTexture(id.HV_FoamMask, FoamMask);
        material.SetFloat(id.HV_FoamTilling, FoamTilling);
        material.SetFloat(id.HV_FoamDistance, FoamDistance);
        material.SetVector(id.HV_FoamRGBStrength, FoamRGBStrength);
        material.SetFloat(id.HV_EdgeFoamArea, EdgeFoamArea);
        material.SetFloat(id.HV_EdgeFoamStrength, EdgeFoamStrength);
        material.SetColor(id.HV_VolumeShadowColor, VolumeShadowColor);
        material.SetColor(id.HV_LayerColor, LayerColor);
        material.SetTexture(id.HV_WaveNormalMap, WaveNormalMap);
        material.SetFloat(id.HV_FFT_Size_Normalized, normalizedSize);
        material.SetFloat(id.HV_NormalScattering_Lod, normalScattering);
        // The size that the mesh step last recorded; it is 0 until one has been recorded.
        material.SetFloat(id.HV_WaterFarDistance, _lastInfiniteMeshSize);
        material.SetFloat(id.HV_Turbidity, Turbidity);

        // Each case sets both reflection keywords, so that changing the mode at run time cannot
        // leave the previous mode's keyword on beside the new one.
        switch (ReflectionMode) {
        case ReflectionModeEnum::CubemapReflection:
            material.SetFloat(id.HV_ReflectionExposure, ReflectionExposure);
            material.SetFloat(id.HV_ReflectionFresnel, ReflectionFresnel);
            material.SetFloat(id.HV_ReflectionScale, ReflectionScale);
            HVN_CoreUtils::SetKeyword(material, Keywords::CUBEMAP_REFLECTION, true);
            HVN_CoreUtils::SetKeyword(material, Keywords::PURE_COLOR_REFLECTION, false);
            break;
        case ReflectionModeEnum::ColorOnly:
            material.SetFloat(id.HV_ReflectionFresnel, ReflectionFresnel);
            material.SetFloat(id.HV_ReflectionScale, ReflectionScale);
            // The day colour is among the values that the weather may own, hence the same
            // condition as at the top of the loop.
            if (!UseWeatherControl) {
                material.SetColor(id.HV_ReflectionDayColor, ReflectedDayColor);
            }
            HVN_CoreUtils::SetKeyword(material, Keywords::PURE_COLOR_REFLECTION, true);
            HVN_CoreUtils::SetKeyword(material, Keywords::CUBEMAP_REFLECTION, false);
            break;
        case ReflectionModeEnum::Off:
            HVN_CoreUtils::SetKeyword(material, Keywords::CUBEMAP_REFLECTION, false);
            HVN_CoreUtils::SetKeyword(material, Keywords::PURE_COLOR_REFLECTION, false);
            break;
        }
        // With reflection off the power counts as not whole, so the keyword and all the bits below
        // are cleared and no needless shader variants are asked for.
        const bool wholePower = ReflectionMode != ReflectionModeEnum::Off && IsWholeFresnelPower(ReflectionFresnel);
        HVN_CoreUtils::SetKeyword(material, Keywords::WHOLE_FRESNEL_POWER, wholePower);
        const int power = wholePower ? static_cast<int>(ReflectionFresnel) : 0;
        for (std::size_t bit = 0; bit < Keywords::FRESNEL_POWER_BITS.size(); ++bit) {
            // Spells the power in binary, lowest bit first: 5 is 0101, so bits 0 and 2 are on. The
            // shift binds tighter than the mask, so this reads (power >> bit) & 1.
            HVN_CoreUtils::SetKeyword(material, Keywords::FRESNEL_POWER_BITS.at(bit), (power >> bit & 1) != 0);
        }
        material.SetFloat(id.HVN_SunCustomDirection, ReflectedCustomSunDir ? 1.0f : 0.0f);
        material.SetVector(id.HVN_SunDirectionSpecular, {ReflectedSunDir.x, ReflectedSunDir.y, ReflectedSunDir.z, 0});
        material.SetFloat(id.HVN_RefractionSimpleStrength, RefractionSimpleStrength);
        material.SetFloat(id.HV_ReflectionClipOffset, ReflectionClipPlaneOffset);

        // The levels are cumulative: two levels turn on all three keywords, one level leaves
        // DETAIL_LEVEL_2 off. After its first tick RenderWaves leaves the count at 1 or 2.
        HVN_CoreUtils::SetKeyword(material, Keywords::USE_MULTIPLE_SIMULATIONS, m_SimulationsLevel > 0);
        HVN_CoreUtils::SetKeyword(material, Keywords::DETAIL_LEVEL_1, m_SimulationsLevel >= 1);
        HVN_CoreUtils::SetKeyword(material, Keywords::DETAIL_LEVEL_2, m_SimulationsLevel >= 2);
        material.SetInt(id.HVN_IsCustomMesh, WaterMeshType == WaterMeshTypeEnum::CustomMesh ? 1 : 0);
        HVN_CoreUtils::SetKeyword(material, Keywords::RECEIVE_SHAODW, ShadowOn);
        HVN_CoreUtils::SetKeyword(material, Keywords::REALTIME_WAVE, isRealtime);
        SetEffectKeywords(material);
    }
}

} // namespace HVN
