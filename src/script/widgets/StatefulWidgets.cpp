/*
 * Keeps a text's colour in step with the nearest button above it and switches an image between two
 * sprites. The text subscribes to that button while enabled: each change arrives at
 * OnAncestorButtonScaleInteractionChanged, which maps it to a state, and SetCurrentState picks the
 * colour. The button found on enabling is kept in m_Button until disabling.
 */
#include "script/widgets/StatefulWidgets.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/widgets/buttons/ButtonScale.h"

namespace Q7::ScriptCore {

void StatefulImage::RegisterType()
{
    Reflect<StatefulImage, QELImage>("StatefulImage")
        .Field("normalSprite", &StatefulImage::normalSprite)
        .Field("disableSprite", &StatefulImage::disableSprite);
}

void StatefulImage::ChangeSprite(bool useNormal)
{
    SetValidSprite(useNormal ? normalSprite : disableSprite);
}

void StatefulText::RegisterType()
{
    Reflect<StatefulText, QELText>("StatefulText")
        .Field("disableColor", &StatefulText::m_DisableColor)
        .Field("normalColor", &StatefulText::m_NormalColor);
}

// The colour is written only on a change of state. From Normal, a report of false stores Disabled
// and applies m_DisableColor; a second false returns early.
void StatefulText::SetCurrentState(TextState state)
{
    if (state == m_CurrentState) {
        return;
    }
    m_CurrentState = state;
    SetColor(state == TextState::Disabled ? m_DisableColor : m_NormalColor);
}

// A new colour shows at once only if its state is current; otherwise it waits for the next switch
// to Disabled.
void StatefulText::SetDisableColor(Color color)
{
    m_DisableColor = color;
    if (m_CurrentState == TextState::Disabled) {
        SetColor(color);
    }
}

void StatefulText::SetNormalColor(Color color)
{
    m_NormalColor = color;
    if (m_CurrentState == TextState::Normal) {
        SetColor(color);
    }
}

void StatefulText::OnAncestorButtonScaleInteractionChanged(bool isInteractive)
{
    SetCurrentState(isInteractive ? TextState::Normal : TextState::Disabled);
}

// The walk begins at the parent, so a button on the text's own node is not considered. Returns
// null when no ancestor has one.
Ref<ButtonScale> StatefulText::FindFirstAncestorButtonScale() const
{
    for (Ref<Node> parent = GetNode()->Parent(); parent; parent = parent->Parent()) {
        if (const Ref<ButtonScale> button = parent->GetComponent<ButtonScale>()) {
            return button;
        }
    }
    return nullptr;
}

void StatefulText::Start()
{
    QELText::Start();
    if (const Ref<ButtonScale> button = FindFirstAncestorButtonScale()) {
        OnAncestorButtonScaleInteractionChanged(button->Interactable());
    }
}

void StatefulText::OnEnable()
{
    QELText::OnEnable();
    // Searched again on each enable, so a text moved under another button follows the new one.
    m_Button = FindFirstAncestorButtonScale();
    if (m_Button) {
        m_Button->buttonInteractiveChanged.Add(this, &StatefulText::OnAncestorButtonScaleInteractionChanged);
        // The button may have changed while this was hidden, and heard by nobody: a window that made its button
        // unusable before it showed again kept the text white.
        OnAncestorButtonScaleInteractionChanged(m_Button->Interactable());
    }
}

void StatefulText::OnDisable()
{
    if (m_Button) {
        // Unsubscribes from the stored button rather than a newly found one, since the parents may
        // have changed since OnEnable.
        m_Button->buttonInteractiveChanged.RemoveAll(this);
        m_Button = nullptr;
    }
    QELText::OnDisable();
}

} // namespace Q7::ScriptCore
