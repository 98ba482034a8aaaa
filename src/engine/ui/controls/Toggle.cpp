/*
 * Flips a state on a click or submit and settles it with the toggle's group before showing the
 * mark and raising the event. The group answers by switching its other members off through their
 * own `Set`, so the two classes call each other.
 */
#include "engine/ui/controls/Toggle.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/canvas/CanvasRenderer.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "engine/ui/graphics/Graphic.h"

namespace engine {

void Toggle::RegisterType()
{
    auto type = Reflect<Toggle, Selectable>("Toggle");
    type.Field("IsOn", &Toggle::m_IsOn)
        .Field("Mark", &Toggle::m_Mark)
        .Field("Group", &Toggle::m_Group)
        .Method("SetIsOn", &Toggle::SetIsOn);
    ReflectEvent(type, "OnValueChanged", &Toggle::OnValueChanged);
}

void Toggle::SetGroup(Ref<ToggleGroup> group)
{
    if (m_Group) {
        m_Group->UnregisterToggle(*this);
    }
    m_Group = std::move(group);
    JoinGroup();
}

void Toggle::OnPointerClick(PointerData& data)
{
    if (Accepts(data)) {
        SetIsOn(!m_IsOn);
    }
}

void Toggle::OnSubmit(EventData& /*data*/)
{
    if (AcceptsInput()) {
        SetIsOn(!m_IsOn);
    }
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    JoinGroup();
    ShowMark();
}

void Toggle::OnDisable()
{
    if (m_Group) {
        // Only the membership ends here. `m_IsOn` is kept, so a toggle that was on claims the
        // group again in `JoinGroup` when enabled.
        m_Group->UnregisterToggle(*this);
    }
    Selectable::OnDisable();
}

void Toggle::Set(bool isOn, bool notify)
{
    if (!Assign(m_IsOn, isOn)) {
        return;
    }
    // The new state is already stored when the group is asked. If A comes on, B is switched off
    // and `AnyToggleOn` finds A, so B may go off. If A alone is tapped again, none is on and A is
    // put back on.
    if (IsGroupInCharge() && (m_IsOn || !(m_Group->AllowSwitchOff || m_Group->AnyToggleOn()))) {
        m_IsOn = true;
        m_Group->NotifyToggleOn(*this, notify);
    }
    ShowMark();
    // Also when the group kept it on: a tab hears that it was tapped again.
    if (notify) {
        OnValueChanged(m_IsOn);
    }
}

bool Toggle::IsGroupInCharge() const
{
    return m_Group && m_Group->IsActiveAndEnabled() && IsActiveAndEnabled();
}

void Toggle::JoinGroup()
{
    if (!m_Group || !IsActiveAndEnabled()) {
        return;
    }
    m_Group->RegisterToggle(*this);
    if (m_IsOn) {
        // The toggles switched off here raise their events, as `notify` defaults to true, while
        // the joining one raises none.
        m_Group->NotifyToggleOn(*this);
    }
}

void Toggle::ShowMark()
{
    if (m_Mark) {
        m_Mark->GetCanvasRenderer().SetTint(Color::White.WithAlpha(m_IsOn ? 1 : 0));
    }
}

} // namespace engine
