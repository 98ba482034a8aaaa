/*
 * Tests how quality profiles fill a WaterSystem's settings and how a later edit turns a group's
 * profile to Custom. For a group such as Reflection, SetProfile chooses the profile,
 * ReadDataFromProfile copies its presets into the water, and CheckDataChangesAnsSetCustomProfile
 * compares the two. The order matters: a check made before the presets are copied sees the old
 * values as edits.
 */
#include "engine/RegisterTypes.h"
#include "water/editor/HVN_EditorProfiles.h"
#include "water/editor/HVN_EditorTextDescription.h"

#include <gtest/gtest.h>

namespace HVN {
namespace {

using Profile = WaterSystem::WaterProfileEnum;
using Profiles = HVN_EditorProfiles::PerfomanceProfiles;

TEST(ProfilesTest, AProfileCopiesItsReflectionPresetsAndAnEditBeyondTheToleranceMakesItCustom)
{
    WaterSystem water;
    const auto& reflection = Profiles::Reflection();
    reflection.SetProfile(Profile::PotatoPC, water);
    reflection.ReadDataFromProfile(water);
    EXPECT_EQ(water.PlanarReflectionResolutionQuality, WaterSystem::PlanarReflectionResolutionQualityEnum::VeryLow);
    EXPECT_EQ(water.CubemapReflectionResolutionQuality, WaterSystem::CubemapReflectionResolutionQualityEnum::Low);
    EXPECT_FLOAT_EQ(water.CubemapUpdateInterval, 60);
    EXPECT_FALSE(water.UseAnisotropicReflections);

    // Choosing another profile and reading it again replaces the values that the first one left in
    // the same water.
    reflection.SetProfile(Profile::Ultra, water);
    reflection.ReadDataFromProfile(water);
    EXPECT_EQ(water.ScreenSpaceReflectionResolutionQuality,
              WaterSystem::ScreenSpaceReflectionResolutionQualityEnum::Ultra);
    EXPECT_FLOAT_EQ(water.AnisotropicReflectionsScale, 0.85f);
    EXPECT_FLOAT_EQ(water.ReflectionClipPlaneOffset, 0.01f);

    // Within the tolerance the profile holds; beyond it, and for a switch, the group turns Custom.
    water.AnisotropicReflectionsScale = 0.85f + 0.0009f;
    reflection.CheckDataChangesAnsSetCustomProfile(water);
    EXPECT_EQ(reflection.GetProfile(water), Profile::Ultra);
    water.AnisotropicReflectionsScale = 0.85f + 0.0011f;
    reflection.CheckDataChangesAnsSetCustomProfile(water);
    EXPECT_EQ(reflection.GetProfile(water), Profile::Custom);

    reflection.SetProfile(Profile::High, water);
    reflection.ReadDataFromProfile(water);
    // A switch has no tolerance, so one flip is enough to leave the High profile.
    water.UseAnisotropicReflections = false;
    reflection.CheckDataChangesAnsSetCustomProfile(water);
    EXPECT_EQ(water.ReflectionProfile, Profile::Custom);
}

TEST(ProfilesTest, CustomTouchesNothingAndTheMeshProfileIsOnlyRecorded)
{
    WaterSystem water;
    // With Custom there are no presets to copy or compare, so the odd interval of 17 and the mode
    // Off must survive both calls.
    water.ReflectionProfile = Profile::Custom;
    water.CubemapUpdateInterval = 17;
    water.ReflectionMode = WaterSystem::ReflectionModeEnum::Off;
    Profiles::Reflection().ReadDataFromProfile(water);
    Profiles::Reflection().CheckDataChangesAnsSetCustomProfile(water);
    EXPECT_FLOAT_EQ(water.CubemapUpdateInterval, 17);
    EXPECT_EQ(water.ReflectionMode, WaterSystem::ReflectionModeEnum::Off);

    // A changed mode is a change too.
    water.ReflectionProfile = Profile::Low;
    // The profile was set without reading its presets, so the water still holds the values from
    // above, and the check finds that they differ from Low.
    Profiles::Reflection().CheckDataChangesAnsSetCustomProfile(water);
    EXPECT_EQ(water.ReflectionProfile, Profile::Custom);

    // The quality is remembered because the mesh group records the profile's name without copying
    // any value to the water; its presets are looked up in the table instead.
    const auto quality = water.InfiniteMeshQuality;
    Profiles::Mesh().SetProfile(Profile::PotatoPC, water);
    Profiles::Mesh().ReadDataFromProfile(water);
    Profiles::Mesh().CheckDataChangesAnsSetCustomProfile(water);
    EXPECT_EQ(water.MeshProfile, Profile::PotatoPC);
    EXPECT_EQ(water.InfiniteMeshQuality, quality);
    EXPECT_FLOAT_EQ(HVN_EditorProfiles::Mesh(Profile::PotatoPC).TesselationOtherMeshMaxDistance, 10);
    // Custom has no entry in the table, so a lookup throws and callers must rule it out first.
    EXPECT_THROW(HVN_EditorProfiles::Reflection(Profile::Custom), std::out_of_range);

    // Reading the presets back leaves the profile at Medium; only an edit found by the check would
    // change it.
    Profiles::ColorRerfraction().SetProfile(Profile::Medium, water);
    Profiles::ColorRerfraction().ReadDataFromProfile(water);
    EXPECT_EQ(water.RefractionMode, WaterSystem::RefractionModeEnum::Simple);
    EXPECT_EQ(water.RefractionProfile, Profile::Medium);
    EXPECT_EQ(HVN_EditorTextDescription::Waves::WindRotation, "Wind rotation in degrees");
}

} // namespace
} // namespace HVN
