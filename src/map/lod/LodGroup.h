#pragma once

#include "engine/scene/Component.h"
#include "map/Fwd.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace QEL::LOD {

using namespace engine;

/// Hears a detail-level group switch on or off: at once (`sync`) or by fading.
class LodActiveChangeHandler : public Component
{
public:
    virtual void OnLodActiveChange(bool /*active*/, bool /*sync*/) {}
};

/// Switches part of a template on and off with the map's detail level: one flag per level, the last flag for every
/// level beyond the list. The state set from outside holds as well: the part shows only when both agree. Main
/// thread.
class LodGroup final : public Component
{
public:
    static void RegisterType();

    void Enable();
    void Disable();
    /// Back to the state of the present level, at once.
    void Reset();
    void OnLodChange(int32_t lod, float cameraHeight, bool sync);
    /// The state from outside.
    void SetActive(bool active, bool sync);
    /// Sets the flag of every level, or of those that the filter picks.
    void ToggleActiveStates(bool active, const std::function<bool(int)>& filter = nullptr);

    /// Per level, non-zero for active.
    std::vector<std::uint8_t> activeState;
    /// Also switch the group's own node.
    bool activeSelf = true;
    std::vector<Ref<LodActiveChangeHandler>> handlers;

protected:
    void Start() override { Enable(); }
    void OnDestroy() override { Disable(); }

private:
    void SetActiveInternal(bool active, bool sync);
    void DoSetActive(bool active, bool sync);

    bool m_ActiveExternal = true;
    bool m_ActiveInternal = true;
};

} // namespace QEL::LOD
