#pragma once

#include "engine/ui/controls/ControlEvent.h"
#include "ui/pointer/PointerHandler.h"

namespace QEL {

/// One event of a pointer listener: its handlers, and the prediction that may hold it back.
struct UIEvent : ControlEvent<const Ref<Node>&, PointerData&>
{
    TriggerPredictor TriggerPrediction;
    /// Whether a prediction other than `Success` keeps the event from its handlers.
    bool BlockEventHandler = false;
};

/// An event that no pointer need have caused.
using BaseEvent = ControlEvent<const Ref<Node>&, EventData&>;

} // namespace QEL
