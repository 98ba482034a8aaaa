/*
 * Maps a quality profile to fixed rows of preset values and moves them into or checks them against
 * a WaterSystem. Three stateless strategy objects, one per settings group, share one interface;
 * the profile itself lives in the water, so a single object serves any number of waters. After
 * SetProfile a caller needs ReadDataFromProfile to copy the values. Running the check in between
 * would compare the old values with the new presets and could turn the group to Custom.
 */
#include "water/editor/HVN_EditorProfiles.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace HVN {

namespace {

using Profile = HVN_EditorProfiles::Profile;
using Planar = WaterSystem::PlanarReflectionResolutionQualityEnum;
using ScreenSpace = WaterSystem::ScreenSpaceReflectionResolutionQualityEnum;
using Cubemap = WaterSystem::CubemapReflectionResolutionQualityEnum;
using Mode = WaterSystem::ReflectionModeEnum;

/// Ultra, High, Medium, Low and PotatoPC, in that order.
const std::array<HVN_EditorProfiles::ReflectionPreset, 5> kReflectionPresets{{
    {Mode::CubemapReflection, Planar::Ultra, ScreenSpace::Ultra, Cubemap::High, 6, true, 0.85f, 0.01f},
    {Mode::CubemapReflection, Planar::High, ScreenSpace::High, Cubemap::High, 6, true, 0.55f, 0.0085f},
    {Mode::CubemapReflection, Planar::Medium, ScreenSpace::Medium, Cubemap::Medium, 6, true, 0.4f, 0.0065f},
    {Mode::CubemapReflection, Planar::Low, ScreenSpace::Low, Cubemap::Low, 6, false, 0.4f, 0.0065f},
    {Mode::CubemapReflection, Planar::VeryLow, ScreenSpace::VeryLow, Cubemap::Low, 60, false, 0.4f, 0.0065f},
}};

// Rows follow the same profile order as the reflection table, because IndexOf serves both. Columns
// are the tessellation switch, its factor, and the greatest distance for the infinite mesh and for
// other meshes.
const std::array<HVN_EditorProfiles::MeshPreset, 5> kMeshPresets{{
    {true, 1, 2000, 150},
    {true, 0.75f, 1000, 100},
    {true, 0.5f, 500, 50},
    {true, 0.25f, 200, 25},
    {true, 0.15f, 100, 10},
}};

// Turns a profile into a table row by subtracting one: value 1 gives row 0 (Ultra), value 5 gives
// row 4 (PotatoPC).
std::size_t IndexOf(Profile profile)
{
    const int index = static_cast<int>(profile) - 1;
    // The 5 must match the row count of both tables; a new profile needs a row in each and a new
    // limit here.
    if (index < 0 || index >= 5) {
        throw std::out_of_range("the profile Custom has no presets");
    }
    return static_cast<std::size_t>(index);
}

// Compares by distance, so rounding in an edited number does not count as a change. With a
// tolerance of 0.001, 0.0085 against 0.0065 differs, while 0.0095 against 0.01 still counts as the
// preset.
bool Differs(float value, float preset)
{
    return std::abs(value - preset) > HVN_EditorProfiles::tolerance;
}

class ReflectionProfile final : public HVN_EditorProfiles::IWaterPerfomanceProfile
{
public:
    Profile GetProfile(const WaterSystem& water) const override { return water.ReflectionProfile; }
    // Changes the label only; the settings keep their values until ReadDataFromProfile runs.
    void SetProfile(Profile profile, WaterSystem& water) const override { water.ReflectionProfile = profile; }

    void ReadDataFromProfile(WaterSystem& water) const override
    {
        // Custom has no row, so the lookup below would throw; leaving here also keeps the user's
        // own values.
        if (water.ReflectionProfile == Profile::Custom) {
            return;
        }
        const HVN_EditorProfiles::ReflectionPreset& preset = HVN_EditorProfiles::Reflection(water.ReflectionProfile);
        water.ReflectionMode = preset.ReflectionMode;
        water.PlanarReflectionResolutionQuality = preset.PlanarReflectionResolutionQuality;
        water.ScreenSpaceReflectionResolutionQuality = preset.ScreenSpaceReflectionResolutionQuality;
        water.CubemapReflectionResolutionQuality = preset.CubemapReflectionResolutionQuality;
        water.CubemapUpdateInterval = preset.CubemapUpdateInterval;
        water.UseAnisotropicReflections = preset.UseAnisotropicReflections;
        water.AnisotropicReflectionsScale = preset.AnisotropicReflectionsScale;
        water.ReflectionClipPlaneOffset = preset.ReflectionClipPlaneOffset;
    }

    // Works in one direction: values edited back to a preset do not bring the profile back, since
    // Custom returns at once.
    void CheckDataChangesAnsSetCustomProfile(WaterSystem& water) const override
    {
        if (water.ReflectionProfile == Profile::Custom) {
            return;
        }
        const HVN_EditorProfiles::ReflectionPreset& preset = HVN_EditorProfiles::Reflection(water.ReflectionProfile);
        // Enums and switches compare exactly, numbers through Differs. A field added to the preset
        // must be added both here and in ReadDataFromProfile, or its edits go unnoticed.
        if (water.ReflectionMode != preset.ReflectionMode ||
            water.PlanarReflectionResolutionQuality != preset.PlanarReflectionResolutionQuality ||
            water.ScreenSpaceReflectionResolutionQuality != preset.ScreenSpaceReflectionResolutionQuality ||
            water.CubemapReflectionResolutionQuality != preset.CubemapReflectionResolutionQuality ||
            Differs(water.CubemapUpdateInterval, preset.CubemapUpdateInterval) ||
            water.UseAnisotropicReflections != preset.UseAnisotropicReflections ||
            Differs(water.AnisotropicReflectionsScale, preset.AnisotropicReflectionsScale) ||
            Differs(water.ReflectionClipPlaneOffset, preset.ReflectionClipPlaneOffset)) {
            water.ReflectionProfile = Profile::Custom;
        }
    }
};

/// Refraction has one mode, which every profile keeps.
class ColorRefractionProfile final : public HVN_EditorProfiles::IWaterPerfomanceProfile
{
public:
    Profile GetProfile(const WaterSystem& water) const override { return water.RefractionProfile; }
    void SetProfile(Profile profile, WaterSystem& water) const override { water.RefractionProfile = profile; }

    void ReadDataFromProfile(WaterSystem& water) const override
    {
        if (water.RefractionProfile != Profile::Custom) {
            water.RefractionMode = WaterSystem::RefractionModeEnum::Simple;
        }
    }

    void CheckDataChangesAnsSetCustomProfile(WaterSystem& water) const override
    {
        // With a single preset value no table is needed; choosing another mode under a named
        // profile is what makes the group Custom.
        if (water.RefractionProfile != Profile::Custom &&
            water.RefractionMode != WaterSystem::RefractionModeEnum::Simple) {
            water.RefractionProfile = Profile::Custom;
        }
    }
};

/// The mesh's profile is kept, and its presets touch no setting.
class MeshProfile final : public HVN_EditorProfiles::IWaterPerfomanceProfile
{
public:
    Profile GetProfile(const WaterSystem& water) const override { return water.MeshProfile; }
    void SetProfile(Profile profile, WaterSystem& water) const override { water.MeshProfile = profile; }
    void ReadDataFromProfile(WaterSystem&) const override {}
    void CheckDataChangesAnsSetCustomProfile(WaterSystem&) const override {}
};

} // namespace

const HVN_EditorProfiles::ReflectionPreset& HVN_EditorProfiles::Reflection(Profile profile)
{
    // The row lives as long as the program, so callers may keep the reference.
    return kReflectionPresets.at(IndexOf(profile));
}

const HVN_EditorProfiles::MeshPreset& HVN_EditorProfiles::Mesh(Profile profile)
{
    return kMeshPresets.at(IndexOf(profile));
}

const HVN_EditorProfiles::IWaterPerfomanceProfile& HVN_EditorProfiles::PerfomanceProfiles::Reflection()
{
    // Built on the first call and then shared; each later call returns the same object.
    static const ReflectionProfile profile;
    return profile;
}

const HVN_EditorProfiles::IWaterPerfomanceProfile& HVN_EditorProfiles::PerfomanceProfiles::ColorRerfraction()
{
    static const ColorRefractionProfile profile;
    return profile;
}

const HVN_EditorProfiles::IWaterPerfomanceProfile& HVN_EditorProfiles::PerfomanceProfiles::Mesh()
{
    static const MeshProfile profile;
    return profile;
}

} // namespace HVN
