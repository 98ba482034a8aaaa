/*
 * Polls the input field's focus every LateUpdate and moves the panel only when editing begins or
 * ends, with m_IsRaised telling which has happened last. Start records where the panel rests.
 * Raise and Lower both work from that record and not from the current place, so repeated editing
 * cannot make the panel drift.
 */
#include "ui/widgets/controls/QELTouchKeyBoard.h"

#include "engine/host/Screen.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/widgets/controls/KeyboardHeight.h"

namespace QEL::UI {

void QELTouchKeyBoard::RegisterType()
{
    Reflect<QELTouchKeyBoard, Component>("QELTouchKeyBoard")
        .Field("MovePanel", &QELTouchKeyBoard::m_MovePanel)
        .Field("ChangRectSize", &QELTouchKeyBoard::m_ChangRectSize);
}

void QELTouchKeyBoard::Start()
{
    m_InputField = GetNode()->GetComponent<InputField>();
    m_PanelOffsetMinOriginal = m_MovePanel->OffsetMin();
    m_PanelPositionMinOriginal = m_MovePanel->AnchoredPosition();
}

void QELTouchKeyBoard::LateUpdate()
{
    const bool isEditing = m_InputField->IsFocused();
    if (isEditing && !m_IsRaised) {
        // The keyboard takes some frames to come up, during which it measures 0.
        if (const float ratio = GetKeyboardHeightRatio(); ratio > 0) {
            Raise(ratio);
        }
    } else if (!isEditing && m_IsRaised) {
        Lower();
    }
}

void QELTouchKeyBoard::Raise(float keyboardHeightRatio)
{
    // From here on LateUpdate no longer asks for the height until editing ends. A field left
    // before the keyboard had a height was never raised, so there is nothing to lower.
    m_IsRaised = true;
    if (m_ChangRectSize) {
        m_MovePanel->SetOffsetMin({m_PanelOffsetMinOriginal.x, keyboardHeightRatio * m_PanelOffsetMinOriginal.y});
    } else {
        // The ratio is a share of the screen height: 0.4 of 1000 gives a lift of 400.
        const float height = keyboardHeightRatio * static_cast<float>(Screen::Height());
        m_MovePanel->SetAnchoredPosition(m_PanelPositionMinOriginal + Vector2(0, height));
    }
}

void QELTouchKeyBoard::Lower()
{
    m_IsRaised = false;
    if (m_ChangRectSize) {
        m_MovePanel->SetOffsetMin(m_PanelOffsetMinOriginal);
    } else {
        m_MovePanel->SetAnchoredPosition(m_PanelPositionMinOriginal);
    }
}

} // namespace QEL::UI
