/*
 * Gathers the registrations of the pointer, sliding, chat and safe-area components behind one
 * function, which keeps no state and mostly forwards to the types' own RegisterType.
 */
#include "ui/input/InputTypes.h"

#include "engine/reflect/Reflect.h"
#include "ui/input/ChatViewAdaptMobileKeyBoard.h"
#include "ui/pointer/DoubleClickEventTrigger.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/pointer/EventTriggerListenerWithoutDrag.h"
#include "ui/pointer/EventTriggerUpdater.h"
#include "ui/pointer/ScrollRectFilter.h"
#include "ui/safearea/UISafeArea.h"
#include "ui/safearea/UISafeAreaChooseHorde.h"
#include "ui/sliding/ContentSlider.h"
#include "ui/sliding/RollPlate.h"
#include "ui/sliding/SlideEventTrigger.h"

namespace QEL::UI {

void RegisterInputTypes()
{
    EventTriggerListener::RegisterType();
    EventTriggerListenerWithoutDrag::RegisterType();
    // Described in place and not through a RegisterType: its reflected name, its Component base
    // and its need of an EventTriggerListener, which has been registered two lines earlier.
    Reflect<EventTriggerUpdater, Component>("EventTriggerUpdater").Requires<EventTriggerListener>();
    DoubleClickEventTrigger::RegisterType();
    ScrollRectFilter::RegisterType();

    ContentSlider::RegisterType();
    SlideEventTrigger::RegisterType();
    RollPlate::RegisterType();

    ChatViewAdaptMobileKeyBoard::RegisterType();
    UISafeArea::RegisterType();
    UISafeAreaChooseHorde::RegisterType();
}

} // namespace QEL::UI
