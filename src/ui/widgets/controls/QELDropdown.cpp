#include "ui/widgets/controls/QELDropdown.h"

#include <utility>

namespace QEL::UI {

void QELDropdown::OnPointerClick(PointerData& data)
{
    // Opening the list hands the selection to one of its items, which deselects the dropdown. The first opening tells
    // nothing: its press has already taken the state past `Null`, so a flag keeps that.
    const bool hadOpened = std::exchange(m_HasOpened, true);
    Dropdown::OnPointerClick(data);
    if (LastEvent == EventType::Deselect && hadOpened) {
        OnShowEvent();
    }
    LastEvent = EventType::Point;
}

void QELDropdown::OnSelect(EventData& data)
{
    Dropdown::OnSelect(data);
    if (LastEvent == EventType::Point) {
        OnHideEvent();
    }
    LastEvent = EventType::Select;
}

void QELDropdown::OnDeselect(EventData& data)
{
    Dropdown::OnDeselect(data);
    LastEvent = EventType::Deselect;
}

} // namespace QEL::UI
