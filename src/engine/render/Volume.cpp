/*
 * Keeps a list of the enabled volumes, from which the settings of each screen effect are resolved.
 * Volumes enter the list when enabled and leave it when disabled, and sorting happens on a copy,
 * so the list itself stays in the order of enabling.
 */
#include "engine/render/Volume.h"

#include "engine/reflect/Clone.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<Volume*>& EnabledVolumes()
{
    // Never destroyed, so a volume disabled while the program's statics are torn down still finds
    // the list.
    static auto& volumes = *new std::vector<Volume*>;
    return volumes;
}

} // namespace

void VolumeComponent::RegisterType()
{
    Reflect<VolumeComponent>("VolumeComponent").Field("Active", &VolumeComponent::Active);
}

void ScreenWater::RegisterType()
{
    Reflect<ScreenWater, VolumeComponent>("ScreenWater")
        .Field("Enable", &ScreenWater::Enable)
        .Field("Distortion", &ScreenWater::Distortion)
        .Field("VignettePow", &ScreenWater::VignettePow)
        .Field("LightintInt", &ScreenWater::LightintInt);
}

void VolumeProfile::RegisterType()
{
    Reflect<VolumeProfile, Asset>("VolumeProfile").Field("Components", &VolumeProfile::Components);
}

Ptr<VolumeProfile> VolumeProfile::Copy() const
{
    Ptr<VolumeProfile> copy = Clone(*this);
    copy->Name = Name;
    return copy;
}

void Volume::RegisterType()
{
    Reflect<Volume, Component>("Volume")
        .Field("SharedProfile", &Volume::SharedProfile)
        .Field("Priority", &Volume::Priority);
}

std::vector<Ref<Volume>> Volume::Enabled()
{
    std::vector<Ref<Volume>> volumes(EnabledVolumes().begin(), EnabledVolumes().end());
    // Stability keeps equals in the order of enabling: priorities A 1, B 0, C 1 give B, A, C, and
    // Resolve, going backwards, asks C first.
    std::ranges::stable_sort(volumes, {}, [](const Ref<Volume>& volume) { return volume->Priority; });
    return volumes;
}

const Ptr<VolumeProfile>& Volume::Profile()
{
    // Once copied, a later change of SharedProfile no longer affects this volume.
    if (!m_Profile && SharedProfile) {
        m_Profile = SharedProfile->Copy();
    }
    return m_Profile;
}

void Volume::OnEnable()
{
    EnabledVolumes().push_back(this);
}

void Volume::OnDisable()
{
    std::erase(EnabledVolumes(), this);
}

} // namespace engine
