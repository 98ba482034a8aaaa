#include "engine/ui/controls/EditBuffer.h"

namespace engine {

void EditBuffer::Assign(std::u16string units)
{
    m_Units = std::move(units);
    Select(m_Anchor, m_Caret);
}

std::u16string EditBuffer::Selection() const
{
    return {m_Units.begin() + SelectionStart(), m_Units.begin() + SelectionEnd()};
}

void EditBuffer::Select(int anchor, int caret)
{
    m_Anchor = Snap(anchor);
    m_Caret = Snap(caret);
}

int EditBuffer::BesideCaret(int direction) const
{
    const int index = Snap(m_Caret + direction);
    return index != m_Caret ? index : Snap(m_Caret + 2 * direction);
}

int EditBuffer::Snap(int index) const
{
    const int within = std::clamp(index, 0, Length());
    const bool isSecondHalf = (m_Units[static_cast<std::size_t>(within)] & 0xFC00) == 0xDC00;
    return isSecondHalf && within > 0 ? within - 1 : within;
}

void EditBuffer::ReplaceSelection(std::u16string_view units)
{
    const int start = SelectionStart();
    m_Units.replace(m_Units.begin() + start, m_Units.begin() + SelectionEnd(), units);
    m_Caret = m_Anchor = start + static_cast<int>(units.size());
}

void EditBuffer::Erase(int direction)
{
    if (!HasSelection()) {
        MoveCaret(BesideCaret(direction), true);
    }
    ReplaceSelection({});
}

} // namespace engine
