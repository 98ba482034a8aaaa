#pragma once

#include "base/text/EnumNames.h"

namespace QEL {

/// The events that a pointer listener offers. The values are stable.
enum class EventTriggerType
{
    Up = 0,
    Down = 1,
    Click = 2,
    BeginDrag = 3,
    Drag = 4,
    EndDrag = 5,
    Select = 6,
    Deselect = 7,
    LongPressBegin = 8,
    LongPressInProgress = 9,
    LongPressInterrupt = 10,
    LongPressEnd = 11,
    /// The count of the above; not an event.
    NumEventTrigger = 12,
};
ENUM_NAMES(EventTriggerType, Up, Down, Click, BeginDrag, Drag, EndDrag, Select, Deselect, LongPressBegin,
           LongPressInProgress, LongPressInterrupt, LongPressEnd, NumEventTrigger)

} // namespace QEL
