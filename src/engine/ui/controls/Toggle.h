#pragma once

#include "engine/ui/controls/ControlEvent.h"
#include "engine/ui/controls/Selectable.h"

namespace engine {

class ToggleGroup;

/// Switches between on and off when it is tapped, and shows its mark while on.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler
{
public:
    static void RegisterType();

    bool IsOn() const { return m_IsOn; }
    /// Raises `OnValueChanged` on a change. A group that allows no switching off keeps its last toggle on.
    void SetIsOn(bool isOn) { Set(isOn, true); }
    void SetIsOnWithoutNotify(bool isOn) { Set(isOn, false); }

    const Ref<ToggleGroup>& GetGroup() const { return m_Group; }
    void SetGroup(Ref<ToggleGroup> group);
    const Ref<Graphic>& Mark() const { return m_Mark; }

    void OnPointerClick(PointerData& data) override;
    void OnSubmit(EventData& data) override;

    ControlEvent<bool> OnValueChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool isOn, bool notify);
    bool IsGroupInCharge() const;
    void JoinGroup();
    void ShowMark();

    bool m_IsOn = false;
    Ref<Graphic> m_Mark;
    Ref<ToggleGroup> m_Group;
};

} // namespace engine
