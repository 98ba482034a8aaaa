#include "ui/widgets/controls/QELDropdown.h"

namespace QEL::UI {

void QELDropdown::OnPointerClick(PointerData& data)
{
    // Opening the list hands the selection to one of its items.
    Dropdown::OnPointerClick(data);
    if (LastEvent == EventType::Deselect) {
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
