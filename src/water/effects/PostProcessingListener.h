#pragma once

#include "water/Fwd.h"

#include "engine/scene/Component.h"

namespace engine {
class Volume;
} // namespace engine

namespace HVN {

struct TEventScreenWater;

/// Switches the water running over the lens of its object's post-processing volume when the weather says so. It
/// listens while it is enabled; an object without a volume is switched off. Main thread only.
class PostProcessingListener : public engine::Component
{
public:
    static void RegisterType();

    /// The volume whose profile it changes, found when it is first enabled.
    const base::Ref<engine::Volume>& FoundVolume() const { return m_Volume; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnScreenWater(const TEventScreenWater& event);

    base::Ref<engine::Volume> m_Volume;
    bool m_HasLooked = false;
};

} // namespace HVN
