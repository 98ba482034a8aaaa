/*
 * Holds each click back until it is clear whether a second one follows. `OnPointerClick` stores
 * the time of a first click or reports a double one, and `Update` reports the stored click as
 * single once the threshold has passed.
 */
#include "ui/pointer/DoubleClickEventTrigger.h"

#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/pointer/EventTriggerListener.h"

namespace QEL::UI {

void DoubleClickEventTrigger::RegisterType()
{
    auto type = Reflect<DoubleClickEventTrigger, UiComponent>("DoubleClickEventTrigger");
    type.Field("DurationThreshold", &DoubleClickEventTrigger::durationThreshold);
    ReflectEvent(type, "OnDoubleClick", &DoubleClickEventTrigger::onDoubleClick);
    ReflectEvent(type, "OnClick", &DoubleClickEventTrigger::onClick);
}

void DoubleClickEventTrigger::OnPointerClick(PointerData& /*data*/)
{
    if (WasLongPress()) {
        return;
    }
    if (lastClickTime && Time::ScaledTime() - *lastClickTime < durationThreshold) {
        // Cleared so that a third quick click starts a new pair.
        lastClickTime.reset();
        onDoubleClick();
    } else {
        lastClickTime = Time::ScaledTime();
    }
}

void DoubleClickEventTrigger::Update()
{
    // With a threshold of 0.2, a click at 1.0 is reported from 1.2 on, but not while a second
    // press is held down.
    if (lastClickTime && !m_IsDown && Time::ScaledTime() - *lastClickTime > durationThreshold && !WasLongPress()) {
        lastClickTime.reset();
        onClick();
    }
}

bool DoubleClickEventTrigger::WasLongPress() const
{
    const Ref<EventTriggerListener> listener = GetNode()->GetComponent<EventTriggerListener>();
    return listener && listener->IsLongPressTriggered();
}

} // namespace QEL::UI
