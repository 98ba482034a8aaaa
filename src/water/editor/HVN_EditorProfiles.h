#pragma once

#include "water/Fwd.h"

#include "water/system/WaterSystem.h"

namespace HVN {

/// The quality profiles of the water's settings groups. A group whose profile is not `Custom` takes that profile's
/// preset values; a value edited away from its preset turns the group back to `Custom`. The settings editor uses these;
/// the running game does not. Main thread only.
class HVN_EditorProfiles
{
public:
    using Profile = WaterSystem::WaterProfileEnum;

    /// The largest difference at which a number still counts as its preset.
    static constexpr float tolerance = 0.001f;

    /// One settings group's profile and presets, in the order in which the editor applies them.
    class IWaterPerfomanceProfile
    {
    public:
        virtual ~IWaterPerfomanceProfile() = default;
        virtual Profile GetProfile(const WaterSystem& water) const = 0;
        virtual void SetProfile(Profile profile, WaterSystem& water) const = 0;
        /// Copies the presets into the water, unless the group's profile is `Custom`.
        virtual void ReadDataFromProfile(WaterSystem& water) const = 0;
        /// Turns the group to `Custom` when one of its values differs from the profile's preset.
        virtual void CheckDataChangesAnsSetCustomProfile(WaterSystem& water) const = 0;
    };

    /// The reflection group's presets for one profile.
    struct ReflectionPreset
    {
        WaterSystem::ReflectionModeEnum ReflectionMode = WaterSystem::ReflectionModeEnum::CubemapReflection;
        WaterSystem::PlanarReflectionResolutionQualityEnum PlanarReflectionResolutionQuality{};
        WaterSystem::ScreenSpaceReflectionResolutionQualityEnum ScreenSpaceReflectionResolutionQuality{};
        WaterSystem::CubemapReflectionResolutionQualityEnum CubemapReflectionResolutionQuality{};
        float CubemapUpdateInterval = 6;
        bool UseAnisotropicReflections = true;
        float AnisotropicReflectionsScale = 0;
        float ReflectionClipPlaneOffset = 0;
    };

    /// The mesh group's presets for one profile; recorded, but applied by nothing.
    struct MeshPreset
    {
        bool UseTesselation = true;
        float TesselationFactor = 1;
        float TesselationInfiniteMeshMaxDistance = 0;
        float TesselationOtherMeshMaxDistance = 0;
    };

    /// The presets of a profile other than `Custom`; throws std::out_of_range for `Custom`.
    static const ReflectionPreset& Reflection(Profile profile);
    static const MeshPreset& Mesh(Profile profile);

    struct PerfomanceProfiles
    {
        static const IWaterPerfomanceProfile& Reflection();
        static const IWaterPerfomanceProfile& ColorRerfraction();
        static const IWaterPerfomanceProfile& Mesh();
    };
};

} // namespace HVN
