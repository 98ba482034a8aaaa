/*
 * Gathers the strings by which the water's code addresses its shaders, in two forms. Shader names
 * and keywords are compile-time string views that need no set-up, while properties are turned into
 * ids grouped in structs. Code reaches a group through its static I(), which builds all the ids of
 * that group on the first call and then hands out the same constant object. The groups are
 * independent, so touching one makes no ids for the others. In each case the quoted string is the
 * contract with the shader, and the C++ identifier is free to differ from it.
 */
#pragma once

#include "water/Fwd.h"

#include "engine/render/PropertyId.h"

#include <array>
#include <string_view>

namespace HVN {

/// The names that the water's code and its shaders share: shaders, properties and keywords. Property ids are made
/// once, on first use. Main thread only.
struct HVN_ShaderConstants
{
    using PropertyId = engine::PropertyId;

    // These must equal the names the shaders declare, letter for letter, since the compiler cannot
    // check them. The prefixes vary between entries, with and without "Hidden/" and "HVN/", so a
    // full name cannot be assembled from a common stem and a suffix.
    struct ShaderNames
    {
        static constexpr std::string_view WaterShaderName = "Ovalith/HVN/Water";
        static constexpr std::string_view ComputeFoamMaskShaderName = "Ovalith/Water/ComputeFoamMask";
        static constexpr std::string_view ComputeNormalShaderName = "Ovalith/Water/ComputeNormal";
        static constexpr std::string_view ComputeFoamShaderName = "Ovalith/Water/ComputeFoam";
        static constexpr std::string_view ReflectionFiltering = "Hidden/Ovalith/HVN/AnisotropicFiltering";
        static constexpr std::string_view CopyColorShaderName = "Hidden/Ovalith/HVN/CopyColorTexture";
        static constexpr std::string_view FlowMapShaderName = "Hidden/Ovalith/HVN/FlowMapEdit";
        static constexpr std::string_view ShorelineFoamParticles_shaderName = "Hidden/Ovalith/HVN/FoamParticles";
        static constexpr std::string_view ShorelineFoamParticlesShadow_shaderName =
            "Hidden/Ovalith/HVN/FoamParticlesShadow";
    };

    /// The flow map's texture on the water.
    struct FlowmapID
    {
        // Take ids through this accessor: a separately constructed FlowmapID would run the member
        // initializers again and make its ids anew.
        static const FlowmapID& I();
        PropertyId HV_FlowMapTex{"HV_FlowMapTex"};
    };

    /// What the shore's baked waves give the water and its foam.
    struct ShorelineID
    {
        static const ShorelineID& I();
        // The baked data comes as two numbered sets, each with a UV_Angle_Alpha and a
        // TimeOffset_Scale property, so the four names change together. The two global time
        // multipliers below carry no set number.
        PropertyId HV_BakedWaves1_UV_Angle_Alpha{"HV_BakedWaves1_UV_Angle_Alpha"};
        PropertyId HV_BakedWaves2_UV_Angle_Alpha{"HV_BakedWaves2_UV_Angle_Alpha"};
        PropertyId HV_BakedWaves1_TimeOffset_Scale{"HV_BakedWaves1_TimeOffset_Scale"};
        PropertyId HV_BakedWaves2_TimeOffset_Scale{"HV_BakedWaves2_TimeOffset_Scale"};
        PropertyId HV_GlobalTimeOffsetMultiplier{"HV_GlobalTimeOffsetMultiplier"};
        PropertyId HV_GlobalTimeSpeedMultiplier{"HV_GlobalTimeSpeedMultiplier"};
    };

    /// The properties of the water shader.
    struct WaterID
    {
        // The first call makes every id in this struct, so its cost falls on whichever caller
        // comes first. A new property needs only a member with its string here, because the
        // accessor default-constructs the struct from these initializers.
        static const WaterID& I();

        PropertyId HV_Time{"HV_Time"};
        PropertyId HV_GlobalTimeScale{"HV_GlobalTimeScale"};
        PropertyId HV_Transparent{"HV_Transparent"};
        // From here on, several members carry an HV_ prefix that their shader property lacks: this
        // one addresses "_TransPow", not "HV_TransPow". Search the shaders for the quoted string,
        // not for the member's name.
        PropertyId HV_TransPow{"_TransPow"};
        PropertyId HV_Turbidity{"HV_Turbidity"};
        PropertyId HV_TurbidityColor{"HV_TurbidityColor"};
        PropertyId HV_ShallowPow{"HV_ShallowPow"};
        PropertyId HV_ShallowArea{"HV_ShallowArea"};
        PropertyId HV_ShallowColor{"HV_ShallowColor"};
        PropertyId HV_FresnelNearColor{"_FresnelNearColor"};
        PropertyId HV_FresnelSSSPow{"_FresnelSSSPow"};
        // Here more than the prefix differs: the property is "_FoamTex", so a search for
        // "FoamDetail" finds nothing under that name.
        PropertyId HV_FoamDetail{"_FoamTex"};
        PropertyId HV_FoamRampTex{"_FoamRampTex"};
        PropertyId HV_MaskSize{"_MaskSize"};
        PropertyId HV_FoamMask{"_FoamMask"};
        PropertyId HV_FoamColor{"_FoamColor"};
        PropertyId HV_FakeSSSColor{"_FakeSSSColor"};
        PropertyId HV_FoamTilling{"_FoamTilling"};
        PropertyId HV_FoamDistance{"_FoamDistance"};
        PropertyId HV_FoamRGBStrength{"_FoamRGBStrength"};
        // The words are in another order in the string, "_FoamEdgeArea", whereas the strength
        // below keeps "_EdgeFoamStrength". Deriving one string from the other's pattern would
        // address a different property.
        PropertyId HV_EdgeFoamArea{"_FoamEdgeArea"};
        PropertyId HV_EdgeFoamStrength{"_EdgeFoamStrength"};
        PropertyId HV_VolumeShadowColor{"_VolumeShadowColor"};
        PropertyId HV_LayerColor{"_LayerColor"};
        PropertyId HV_NormalScattering_Lod{"HV_NormalScattering_Lod"};
        PropertyId HV_WaterPosition{"HV_WaterPosition"};
        PropertyId HV_ViewToWorld{"HV_ViewToWorld"};
        PropertyId HV_ProjToView{"HV_ProjToView"};
        PropertyId HV_CameraMatrix{"HV_CameraMatrix"};
        PropertyId HVN_CameraProjectionMatrix{"HVN_CameraProjectionMatrix"};
        PropertyId HV_WaveNormalMap{"_WaveNormalMap"};
        PropertyId HV_WaterFarDistance{"HV_WaterFarDistance"};
        PropertyId HV_FFT_Size_Normalized{"HV_FFT_Size_Normalized"};
        PropertyId HV_WindSpeed{"HV_WindSpeed"};
        // The member starts with HV_ but its property with HVN_. The two prefixes are distinct
        // names to a shader, so they cannot be swapped.
        PropertyId HV_ReflectionClipOffset{"HVN_ReflectionClipOffset"};
        PropertyId HV_ReflectionScale{"_ReflectionScale"};
        PropertyId HV_ReflectionExposure{"_ReflectionExposure"};
        PropertyId HV_ReflectionFresnel{"_ReflectionFresnel"};
        PropertyId HV_ReflectionDayColor{"_ReflectionDayColor"};
        PropertyId HVN_SunCloudiness{"HVN_SunCloudiness"};
        PropertyId HVN_SunStrength{"HVN_SunStrength"};
        PropertyId HVN_SunCustomDirection{"HVN_SunCustomDirection"};
        PropertyId HVN_SunDirectionSpecular{"HVN_SunDirectionSpecular"};
        PropertyId HVN_SunMaxValue{"HVN_SunMaxValue"};
        PropertyId HVN_RefractionSimpleStrength{"HVN_RefractionSimpleStrength"};
        PropertyId HVN_SpecularSSSArea{"HVN_SpecularSSSArea"};
        PropertyId HVN_SpecularColor{"HVN_SpecularColor"};
        PropertyId HVN_SpecularSSSColor{"HVN_SpecularSSSColor"};
        PropertyId HVN_SpecularSSSStrength{"HVN_SpecularSSSStrength"};
        PropertyId HVN_FogDistance{"HVN_FogDistance"};
        PropertyId HVN_FogEdgeArea{"HVN_FogEdgeArea"};
        PropertyId HVN_FogColor{"HVN_FogColor"};
        PropertyId HVN_AmbientColor{"HVN_AmbientColor"};
        PropertyId HVN_IsCustomMesh{"HVN_IsCustomMesh"};
    };

    /// The reflection's properties.
    struct ReflectionsID
    {
        // This group is separate from WaterID, which holds further reflection properties such as
        // the scale, exposure and Fresnel ones; code that needs both sets calls both accessors.
        static const ReflectionsID& I();

        PropertyId HVN_AnisoReflectionsScale{"HVN_AnisoReflectionsScale"};
        PropertyId HVN_NormalizedWind{"HVN_NormalizedWind"};
        PropertyId HVN_PlanarReflectionRT{"HVN_PlanarReflectionRT"};
        PropertyId HVN_CubemapReflectionRT{"HVN_CubemapReflectionRT"};
        PropertyId HVN_IsCubemapReflectionPlanar{"HVN_IsCubemapReflectionPlanar"};
        PropertyId HVN_IsCubemapSide{"HVN_IsCubemapSide"};
    };

    // Keywords stay plain strings and have no I(). A whole Fresnel power is spelled in binary over
    // the four FRESNEL_POWER_BITS, where entry i stands for 1 << i: a power of 5 is 4 + 1, so
    // entries 0 and 2, FRESNEL_POWER_1 and FRESNEL_POWER_4. Four bits reach from 0 to 15, and
    // reordering the array would break the link between index and value.
    struct WaterKeywords
    {
        static constexpr std::string_view USE_MULTIPLE_SIMULATIONS = "USE_MULTIPLE_SIMULATIONS";
        static constexpr std::string_view CUBEMAP_REFLECTION = "CUBEMAP_REFLECTION";
        static constexpr std::string_view PURE_COLOR_REFLECTION = "PURE_COLOR_REFLECTION";
        static constexpr std::string_view DETAIL_LEVEL_1 = "DETAIL_LEVEL_1";
        static constexpr std::string_view DETAIL_LEVEL_2 = "DETAIL_LEVEL_2";
        static constexpr std::string_view RECEIVE_SHAODW = "RECEIVE_SHADOW";
        static constexpr std::string_view REALTIME_WAVE = "REALTIME_WAVE";
        static constexpr std::string_view WHOLE_FRESNEL_POWER = "WHOLE_FRESNEL_POWER";
        static constexpr std::string_view BOX_HIDDEN = "BOX_HIDDEN";
        /// The bits of a whole Fresnel power, lowest first.
        static constexpr std::array<std::string_view, 4> FRESNEL_POWER_BITS{"FRESNEL_POWER_1", "FRESNEL_POWER_2",
                                                                            "FRESNEL_POWER_4", "FRESNEL_POWER_8"};
    };

    // The foam's shadow keyword is a different string from the water's RECEIVE_SHADOW, so the two
    // are switched separately.
    struct ShorelineKeywords
    {
        static constexpr std::string_view FOAM_RECEIVE_SHADOWS = "FOAM_RECEIVE_SHADOWS";
        static constexpr std::string_view FOAM_COMPUTE_WATER_OFFSET = "FOAM_COMPUTE_WATER_OFFSET";
    };
};

/// The names of the water's passes that depend on what the render pipeline gives: the copy of a camera's colour.
struct HVN_ShaderConstants_PlatformSpecific
{
    struct CopyColorID
    {
        static const CopyColorID& I();
        // The type is written in full because the PropertyId alias belongs to HVN_ShaderConstants
        // and is not visible in this struct.
        engine::PropertyId _CameraOpaqueTexture{"_CameraOpaqueTexture"};
        engine::PropertyId _CameraOpaqueTexture_RTHandleScale{"_CameraOpaqueTexture_RTHandleScale"};
    };

    /// On while a copy of a camera's colour is there for the water to see through.
    static constexpr std::string_view CAMERA_OPAQUE_TEXTURE = "CAMERA_OPAQUE_TEXTURE";
};

} // namespace HVN
