/*
 * Holds an on/off state and paints it on a target image and on linked nodes, images and texts.
 * Pointer and submit input asks for the opposite state through `Set`, which passes the request to
 * the group if there is one. Either way the state is stored, shown and announced in
 * `SetWithoutGroup`. Enabling joins the group and disabling leaves it, so a disabled switch is not
 * governed by it.
 */
#include "ui/widgets/buttons/QELSwitchButton.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/events/PointerData.h"
#include "engine/ui/text/Text.h"
#include "ui/widgets/NodeLists.h"
#include "ui/widgets/buttons/QELSwitchButtonGroup.h"
#include "ui/widgets/images/QELImage.h"

namespace QEL::UI {

void QELSwitchButton::RegisterType()
{
    auto type = Reflect<QELSwitchButton, UiComponent>("QELSwitchButton");
    type.Field("IsOn", &QELSwitchButton::m_IsOn)
        .Field("Group", &QELSwitchButton::m_Group)
        .Field("AutoSwitchByClick", &QELSwitchButton::m_AutoSwitchByClick)
        .Field("PointReactType", &QELSwitchButton::m_PointReactType)
        .Field("TargetGraphic", &QELSwitchButton::m_TargetGraphic)
        .Field("Transition", &QELSwitchButton::m_Transition)
        .Field("BtnSpriteON", &QELSwitchButton::m_BtnSpriteON)
        .Field("BtnSpriteOFF", &QELSwitchButton::m_BtnSpriteOFF)
        .Field("BtnColorON", &QELSwitchButton::m_BtnColorON)
        .Field("BtnColorOFF", &QELSwitchButton::m_BtnColorOFF)
        .Field("LinkTurnOn", &QELSwitchButton::m_LinkTurnOn)
        .Field("LinkTurnOff", &QELSwitchButton::m_LinkTurnOff)
        .Field("LinkImageGray", &QELSwitchButton::m_LinkImageGray)
        .Field("LinkTextColor", &QELSwitchButton::m_LinkTextColor)
        .Field("TextColorON", &QELSwitchButton::m_TextColorON)
        .Field("TextColorOFF", &QELSwitchButton::m_TextColorOFF);
    ReflectEvent(type, "OnValueChanged", &QELSwitchButton::OnValueChanged);
}

void QELSwitchButton::Set(bool value, bool sendCallback)
{
    // An equal value ends here, so the group is not asked and no event is raised. The activity
    // test also keeps a disabled switch, which has left its group, from making the group throw.
    if (value == m_IsOn || !IsActiveAndEnabled()) {
        return;
    }
    if (m_Group) {
        m_Group->SetSwitches(this, value, sendCallback);
    } else {
        SetWithoutGroup(value, sendCallback);
    }
}

void QELSwitchButton::SetWithoutGroup(bool value, bool sendCallback)
{
    // Stored before anything is shown or announced, so that listeners already read the new state
    // from `IsOn`.
    const bool previous = std::exchange(m_IsOn, value);
    ShowOnTarget();
    ShowOnLinks();
    if (sendCallback) {
        OnValueChanged(previous, value);
    }
}

void QELSwitchButton::SetGroup(Ref<QELSwitchButtonGroup> group)
{
    // The old group has to be left while `m_Group` still points to it. The new one takes the
    // switch in only if it is active; otherwise `OnEnable` joins later. An empty group makes the
    // switch independent.
    LeaveGroup();
    m_Group = std::move(group);
    JoinGroup();
    ShowOnTarget();
}

void QELSwitchButton::OnPointerDown(PointerData& data)
{
    OnPointer(EventTriggerType::Down, data);
}

void QELSwitchButton::OnPointerClick(PointerData& data)
{
    OnPointer(EventTriggerType::Click, data);
}

void QELSwitchButton::OnSubmit(EventData& /*data*/)
{
    if (m_AutoSwitchByClick) {
        Set(!m_IsOn);
    }
}

void QELSwitchButton::OnEnable()
{
    UiComponent::OnEnable();
    JoinGroup();
    ShowOnTarget();
}

void QELSwitchButton::OnDisable()
{
    LeaveGroup();
    UiComponent::OnDisable();
}

void QELSwitchButton::Start()
{
    ShowOnTarget();
}

void QELSwitchButton::OnDestroy()
{
    // Where one switch must be on, this lets the first remaining member take over once this one is
    // off the list.
    if (m_Group) {
        m_Group->EnsureValidState();
    }
}

// Both pointer events arrive here and only the one named by `m_PointReactType` acts, so that a
// press and its click flip the switch once, not twice.
void QELSwitchButton::OnPointer(EventTriggerType event, const PointerData& data)
{
    // A group that allows no switching off refuses by itself.
    if (m_AutoSwitchByClick && event == m_PointReactType && data.Button == PointerButton::Left) {
        Set(!m_IsOn);
    }
}

void QELSwitchButton::JoinGroup()
{
    if (m_Group) {
        m_Group->RegisterSwitch(this);
    }
}

void QELSwitchButton::LeaveGroup()
{
    if (m_Group) {
        m_Group->UnregisterSwitch(this);
    }
}

void QELSwitchButton::ShowOnTarget()
{
    // A target that is no `QELImage` is treated like `Transition::None`, whatever transition is
    // set.
    const Ref<QELImage> image = m_TargetGraphic.As<QELImage>();
    switch (image ? m_Transition : Transition::None) {
    case Transition::SpriteSwap:
        return image->SetOverrideSprite(m_IsOn ? m_BtnSpriteON : m_BtnSpriteOFF);
    case Transition::SetGray:
        return image->SetGrey(!m_IsOn);
    case Transition::ColorSwap:
        return image->SetColor(m_IsOn ? m_BtnColorON : m_BtnColorOFF);
    case Transition::None:
        return;
    }
}

// Called only when a state is set, not on enable or start, so the linked objects keep the look
// they were given until then.
void QELSwitchButton::ShowOnLinks()
{
    SetAllActive(m_LinkTurnOn, m_IsOn);
    SetAllActive(m_LinkTurnOff, !m_IsOn);
    for (const Ref<QELImage>& image : m_LinkImageGray) {
        if (image) {
            image->SetGrey(!m_IsOn);
        }
    }
    for (const Ref<Text>& text : m_LinkTextColor) {
        if (text) {
            text->SetColor(m_IsOn ? m_TextColorON : m_TextColorOFF);
        }
    }
}

} // namespace QEL::UI
