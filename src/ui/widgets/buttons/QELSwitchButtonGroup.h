#pragma once

#include "core/Fwd.h"
#include "engine/ui/rect/UiComponent.h"

#include <vector>

namespace QEL::UI {

class QELSwitchButton;

/// Keeps at most one of its enabled switches on. They register by themselves, in the order in which they are enabled.
/// Main thread only.
class QELSwitchButtonGroup : public UiComponent
{
public:
    void RegisterSwitch(const Ref<QELSwitchButton>& button);
    void UnregisterSwitch(const Ref<QELSwitchButton>& button);

    /// Tells whether the change was allowed. Turning one on sets, and notifies, every member.
    /// Throws std::invalid_argument for a switch that is no member.
    bool SetSwitches(const Ref<QELSwitchButton>& targetSwitch, bool targetValue, bool sendCallback);
    /// Turns the target on and the others off, and asks no questions.
    void TurnOn(const Ref<QELSwitchButton>& target) { SetOnly(target, true); }

    /// Leaves only the first switch on that is on, and turns the first one on where one must be.
    void EnsureValidState();
    bool AnySwitchOn() const;

    bool AllowAllSwitchOff = false;

private:
    bool Contains(const Ref<QELSwitchButton>& button) const;
    void SetOnly(const Ref<QELSwitchButton>& target, bool sendCallback);

    std::vector<Ref<QELSwitchButton>> m_SwitchBtns;
};

} // namespace QEL::UI
