/*
 * Turns drags into swipe directions. `Start` subscribes to the node's own listener and to the
 * further ones; the begin of a drag stores its position, and its end passes the difference to
 * `OnSwiped`, which measures it against this node's size and calls `OnSlide`. The listeners share
 * one start position.
 */
#include "ui/sliding/SlideEventTrigger.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/pointer/EventTriggerListener.h"

#include <cmath>

namespace QEL {

void SlideEventTrigger::RegisterType()
{
    Reflect<SlideEventTrigger, Component>("SlideEventTrigger")
        .Field("SlideRatioThreshold", &SlideEventTrigger::slideRatioThreshold)
        .Field("DragTriggers", &SlideEventTrigger::dragTriggers)
        .Requires<EventTriggerListener>();
}

void SlideEventTrigger::Start()
{
    ListenTo(GetNode()->GetComponent<EventTriggerListener>());
    for (const Ref<EventTriggerListener>& listener : dragTriggers) {
        ListenTo(listener);
    }
}

void SlideEventTrigger::ListenTo(const Ref<EventTriggerListener>& listener)
{
    // An empty entry in `dragTriggers` is skipped.
    if (!listener) {
        return;
    }
    listener->AddListener(EventTriggerType::BeginDrag, this,
                          [this](const PointerData& data) { m_StartPosition = data.Position; });
    listener->AddListener(EventTriggerType::EndDrag, this,
                          [this](const PointerData& data) { OnSwiped(data.Position - m_StartPosition); });
}

void SlideEventTrigger::OnSwiped(Vector2 swipe)
{
    // On a node of 400 by 200 with a ratio of 0.2, a swipe needs 80 across or 40 up or down: (-90,
    // 50) gives `RightToLeft`, (30, 50) gives `BottomToTop`.
    const Vector2 needed = RectTransform::GetOrAdd(*GetNode()).Size() * slideRatioThreshold;
    if (std::abs(swipe.x) >= needed.x) {
        OnSlide(swipe.x > 0 ? SlideDirection::LeftToRight : SlideDirection::RightToLeft);
    } else if (std::abs(swipe.y) >= needed.y) {
        OnSlide(swipe.y > 0 ? SlideDirection::BottomToTop : SlideDirection::TopToBottom);
    }
}

} // namespace QEL
