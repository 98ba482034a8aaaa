/*
 * Adapts the base input field to scrolling lists. Selection only notes a wish and announces the
 * keyboard, while the press and the click reach the base unless a drag is under way. Drags go to
 * the base and to the scroll view, and `LateUpdate` carries out the wish once the field has focus.
 */
#include "ui/widgets/controls/QELInputField.h"

#include "base/text/Utf.h"
#include "core/events/EventMgr.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/events/PointerData.h"
#include "engine/ui/scroll/ScrollRect.h"

namespace QEL::UI {

void QELInputField::RegisterType()
{
    Reflect<QELInputField, InputField>("QELInputField")
        .Field("SelectAllFlag", &QELInputField::SelectAllFlag)
        .Field("ScrollRect", &QELInputField::scrollRect);
}

void QELInputField::SetOnValidateInput(Validator validate)
{
    // Wraps the text-based validator for the base, which works on single characters. Without a
    // validator, each character passes unchanged.
    OnValidateInput = [validate = std::move(validate)](const std::string& text, int index, char32_t typed) {
        if (!validate) {
            return typed;
        }
        const std::u32string answer = ToUtf32(validate(text, index, ToUtf8(std::u32string(1, typed))));
        // The zero character stands for a refusal. An answer of "ab" inserts only "a".
        return answer.empty() ? U'\0' : answer.front();
    };
}

void QELInputField::OnSelect(EventData& /*data*/)
{
    // The base would open the keyboard on the press, which may yet turn into a scroll. The click opens it.
    m_ShouldSelectAll = SelectAllFlag;
    EventMgr::I().FireEvent(this, TEventOnKeyboardPopup{});
}

void QELInputField::OnDeselect(EventData& data)
{
    // Drops a wish that was not carried out before the selection went away.
    m_ShouldSelectAll = false;
    InputField::OnDeselect(data);
}

void QELInputField::OnPointerDown(PointerData& data)
{
    if (!data.Dragging) {
        InputField::OnPointerDown(data);
    }
}

void QELInputField::OnPointerClick(PointerData& data)
{
    // Letting go after a scroll must not count as a click, which would open the keyboard.
    if (!data.Dragging) {
        InputField::OnPointerClick(data);
    }
}

void QELInputField::OnBeginDrag(PointerData& data)
{
    InputField::OnBeginDrag(data);
    // The scroll view gets the begin, the moves and the end alike, so it sees each drag whole.
    if (scrollRect) {
        scrollRect->OnBeginDrag(data);
    }
}

void QELInputField::OnDrag(PointerData& data)
{
    InputField::OnDrag(data);
    if (scrollRect) {
        scrollRect->OnDrag(data);
    }
}

void QELInputField::OnEndDrag(PointerData& data)
{
    InputField::OnEndDrag(data);
    if (scrollRect) {
        scrollRect->OnEndDrag(data);
    }
}

void QELInputField::LateUpdate()
{
    InputField::LateUpdate();
    // The wish waits for the keyboard, which opens some frames after the selection.
    if (IsFocused() && std::exchange(m_ShouldSelectAll, false)) {
        // The wish is cleared only once the field has focus, so it lasts until then and is used
        // once.
        SelectAll();
    }
    if (Keyboard() == KeyboardStatus::Done) {
        OnKeyboardDone();
    }
}

} // namespace QEL::UI
