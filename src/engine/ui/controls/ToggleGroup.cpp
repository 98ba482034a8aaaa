/*
 * Holds the registered toggles and, when one comes on, switches the others off through their own
 * setters.
 */
#include "engine/ui/controls/ToggleGroup.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/controls/Toggle.h"

#include <algorithm>

namespace engine {

void ToggleGroup::RegisterType()
{
    Reflect<ToggleGroup, UiComponent>("ToggleGroup").Field("AllowSwitchOff", &ToggleGroup::AllowSwitchOff);
}

void ToggleGroup::RegisterToggle(Toggle& toggle)
{
    if (std::ranges::count(m_Toggles, &toggle, &Ref<Toggle>::Get) == 0) {
        m_Toggles.emplace_back(&toggle);
    }
}

void ToggleGroup::UnregisterToggle(Toggle& toggle)
{
    // Entries whose reference has become empty are swept out along with the leaving toggle.
    std::erase_if(m_Toggles, [&toggle](const Ref<Toggle>& member) { return !member || member == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify)
{
    SwitchOffAllBut(&toggle, notify);
}

Ref<Toggle> ToggleGroup::ActiveToggle() const
{
    const auto found =
        std::ranges::find_if(m_Toggles, [](const Ref<Toggle>& member) { return member && member->IsOn(); });
    return found != m_Toggles.end() ? *found : nullptr;
}

void ToggleGroup::Start()
{
    UiComponent::Start();
    // This covers only toggles registered by now, and the first of them raises its event.
    if (!AllowSwitchOff && !AnyToggleOn() && !m_Toggles.empty()) {
        m_Toggles.front()->SetIsOn(true);
    }
}

void ToggleGroup::SwitchOffAllBut(const Toggle* kept, bool notify)
{
    // The loop runs over a copy, because listeners called by `SetIsOn` may enable, disable or
    // regroup toggles, which changes `m_Toggles` and would invalidate its iterators.
    for (const Ref<Toggle>& member : std::vector(m_Toggles)) {
        if (!member || member == kept) {
            continue;
        }
        if (notify) {
            member->SetIsOn(false);
        } else {
            member->SetIsOnWithoutNotify(false);
        }
    }
}

} // namespace engine
