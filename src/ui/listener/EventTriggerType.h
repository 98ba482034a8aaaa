#pragma once

#include "base/text/EnumNames.h"

namespace QEL::UI {

/// What a pointer did on a node.
enum class EventTriggerType
{
    Up,
    Down,
    Click,
    BeginDrag,
    Drag,
    EndDrag,
    Select,
    Deselect,
    LongPressBegin,
    LongPressInProgress,
    LongPressInterrupt,
    LongPressEnd,
    /// The count of the others; not an event.
    NumEventTrigger,
};
ENUM_NAMES(EventTriggerType, Up, Down, Click, BeginDrag, Drag, EndDrag, Select, Deselect, LongPressBegin,
           LongPressInProgress, LongPressInterrupt, LongPressEnd, NumEventTrigger)

} // namespace QEL::UI
