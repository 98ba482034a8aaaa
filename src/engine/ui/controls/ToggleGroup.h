#pragma once

#include "engine/ui/rect/UiComponent.h"

#include <vector>

namespace engine {

class Toggle;

/// Keeps at most one of its enabled toggles on. Toggles name their group and register by themselves.
class ToggleGroup : public UiComponent
{
public:
    static void RegisterType();

    /// Registering twice is harmless.
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    /// Switches all the others off.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);

    /// The toggle that is on, or none.
    Ref<Toggle> ActiveToggle() const;
    bool AnyToggleOn() const { return !!ActiveToggle(); }

    /// Whether the toggle that is on may be switched off, leaving none.
    bool AllowSwitchOff = false;

protected:
    /// Switches the first toggle on where one must be and none is.
    void Start() override;

private:
    void SwitchOffAllBut(const Toggle* kept, bool notify);

    std::vector<Ref<Toggle>> m_Toggles;
};

} // namespace engine
