/*
 * Keeps the list of enabled switches and decides which may be on. A switch asks through
 * `SetSwitches`, and the group answers with `SetWithoutGroup`, which does not ask back and so
 * cannot loop. `EnsureValidState` repairs the set without any request.
 */
#include "ui/widgets/buttons/QELSwitchButtonGroup.h"

#include "base/text/Format.h"
#include "engine/scene/Node.h"
#include "ui/widgets/buttons/QELSwitchButton.h"

#include <algorithm>
#include <stdexcept>

namespace QEL::UI {

void QELSwitchButtonGroup::RegisterSwitch(const Ref<QELSwitchButton>& button)
{
    if (button->IsActiveAndEnabled() && !Contains(button)) {
        m_SwitchBtns.push_back(button);
    }
}

void QELSwitchButtonGroup::UnregisterSwitch(const Ref<QELSwitchButton>& button)
{
    std::erase(m_SwitchBtns, button);
}

bool QELSwitchButtonGroup::SetSwitches(const Ref<QELSwitchButton>& targetSwitch, bool targetValue, bool sendCallback)
{
    // Tested before membership, so a disabled group refuses a stranger rather than throw.
    if (!IsActiveAndEnabled()) {
        return false;
    }
    if (!Contains(targetSwitch)) {
        throw std::invalid_argument(
            Format("Toggle {0} is not part of ToggleGroup {1}", targetSwitch->GetNode()->Name, GetNode()->Name));
    }
    // With `AllowAllSwitchOff` unset and A on, a request to turn A off returns false and changes
    // nothing, while one to turn B on also turns A off.
    if (targetValue) {
        SetOnly(targetSwitch, sendCallback);
    } else if (AllowAllSwitchOff) {
        targetSwitch->SetWithoutGroup(false, sendCallback);
    }
    return targetValue || AllowAllSwitchOff;
}

void QELSwitchButtonGroup::EnsureValidState()
{
    bool isOneOn = false;
    for (const Ref<QELSwitchButton>& member : std::vector(m_SwitchBtns)) {
        // The exchange must stay last, so that only switches that are on count. For off, on, on it
        // yields false at the second, which stays, and true at the third, which is turned off.
        if (member && member->IsOn() && std::exchange(isOneOn, true)) {
            member->SetWithoutGroup(false, true);
        }
    }
    // Reads the live list, not the copy, as listeners called above may have changed it.
    if (!isOneOn && !AllowAllSwitchOff && !m_SwitchBtns.empty()) {
        m_SwitchBtns.front()->SetWithoutGroup(true, true);
    }
}

bool QELSwitchButtonGroup::AnySwitchOn() const
{
    return std::ranges::any_of(m_SwitchBtns, [](const Ref<QELSwitchButton>& member) { return member->IsOn(); });
}

bool QELSwitchButtonGroup::Contains(const Ref<QELSwitchButton>& button) const
{
    return std::ranges::find(m_SwitchBtns, button) != m_SwitchBtns.end();
}

void QELSwitchButtonGroup::SetOnly(const Ref<QELSwitchButton>& target, bool sendCallback)
{
    // A copy, as a listener may enable or disable members.
    for (const Ref<QELSwitchButton>& member : std::vector(m_SwitchBtns)) {
        if (member) {
            // Goes in list order, so going from B back to an earlier A notifies A while B is still
            // on.
            member->SetWithoutGroup(member == target, sendCallback);
        }
    }
}

} // namespace QEL::UI
