#pragma once

#include "base/object/Ptr.h"
#include "base/object/Ref.h"
#include "engine/assets/Asset.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

/// The settings of one full-screen effect inside a profile. Subclasses hold the effect's parameters.
class VolumeComponent : public Object
{
public:
    static void RegisterType();

    /// An inactive component leaves the effect as the volumes below it set it.
    bool Active = true;
};

/// Water running over the lens: drops that form, slide down and bend the picture, lit from above, with the edges of
/// the picture darkened.
class ScreenWater final : public VolumeComponent
{
public:
    static void RegisterType();

    /// The effect is drawn only while this is on.
    bool Enable = false;
    /// How far a drop bends the picture behind it, as a share of the screen's height.
    float Distortion = 0.05f;
    /// The exponent of the darkening towards the edges: higher keeps it nearer the corners.
    float VignettePow = 2.5f;
    /// How brightly the drops catch the light.
    float LightintInt = 0.6f;
};

/// The effects' settings that a volume applies.
class VolumeProfile : public Asset
{
public:
    static void RegisterType();

    /// A copy of the profile with copies of its components.
    Ptr<VolumeProfile> Copy() const;

    /// The first component of that class, or empty.
    template <class T>
    Ptr<T> TryGet() const
    {
        for (const Ptr<VolumeComponent>& component : Components) {
            if (auto* found = dynamic_cast<T*>(component.Get())) {
                return Ptr<T>(found);
            }
        }
        return {};
    }

    template <class T>
    bool Has() const
    {
        return static_cast<bool>(TryGet<T>());
    }

    std::vector<Ptr<VolumeComponent>> Components;
};

/// Applies a profile to every camera that draws post-processing, wherever it looks. Of several enabled volumes the one
/// with the highest priority sets each effect; among equals the one enabled last. Main thread only.
class Volume : public Component
{
public:
    static void RegisterType();

    /// The enabled volumes, by rising priority.
    static std::vector<Ref<Volume>> Enabled();

    /// The volume's own profile: a copy of the shared one made on first use, so that changes stay with this volume.
    /// Empty while there is no shared profile either.
    const Ptr<VolumeProfile>& Profile();
    /// What this volume applies: its own profile once it has one, else the shared one.
    const Ptr<VolumeProfile>& ProfileInUse() const { return m_Profile ? m_Profile : SharedProfile; }
    bool HasInstantiatedProfile() const { return static_cast<bool>(m_Profile); }

    /// The effective settings of an effect for the cameras: of the volume with the highest priority whose profile
    /// holds an active component of it; empty when none does.
    template <class T>
    static Ptr<T> Resolve()
    {
        const std::vector<Ref<Volume>> volumes = Enabled();
        for (auto volume = volumes.rbegin(); volume != volumes.rend(); ++volume) {
            if (const Ptr<VolumeProfile>& profile = (*volume)->ProfileInUse()) {
                if (Ptr<T> settings = profile->TryGet<T>(); settings && settings->Active) {
                    return settings;
                }
            }
        }
        return {};
    }

    Ptr<VolumeProfile> SharedProfile;
    float Priority = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ptr<VolumeProfile> m_Profile;
};

} // namespace engine
