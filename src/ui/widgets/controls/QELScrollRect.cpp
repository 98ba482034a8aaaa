#include "ui/widgets/controls/QELScrollRect.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/events/EventDispatch.h"
#include "engine/ui/events/PointerData.h"

namespace QEL::UI {

void QELScrollRect::RegisterType()
{
    Reflect<QELScrollRect, ScrollRect>("QELScrollRect")
        .Field("HandleDrag", &QELScrollRect::handleDrag)
        .Field("Scrollable", &QELScrollRect::scrollable);
}

template <class Handler>
void QELScrollRect::Share(void (Handler::*event)(PointerData&), PointerData& data)
{
    if (!handleDrag) {
        ExecuteUpward(GetNode()->Parent(), event, data);
    }
}

void QELScrollRect::OnPotentialDrag(PointerData& data)
{
    if (scrollable) {
        ScrollRect::OnPotentialDrag(data);
    }
}

void QELScrollRect::OnBeginDrag(PointerData& data)
{
    if (scrollable) {
        ScrollRect::OnBeginDrag(data);
        Share(&IBeginDragHandler::OnBeginDrag, data);
        onBeginDrag(data);
    }
}

void QELScrollRect::OnDrag(PointerData& data)
{
    if (scrollable) {
        ScrollRect::OnDrag(data);
        Share(&IDragHandler::OnDrag, data);
        onDrag(data);
    }
}

void QELScrollRect::OnEndDrag(PointerData& data)
{
    // A view that was frozen during a drag must still let go of it.
    if (scrollable || IsDragging()) {
        ScrollRect::OnEndDrag(data);
        Share(&IEndDragHandler::OnEndDrag, data);
        onEndDrag(data);
    }
}

// The wheel is the desktop's drag: a frozen view stays where it is, whichever of the two moves it.
void QELScrollRect::OnScroll(PointerData& data)
{
    if (scrollable) {
        ScrollRect::OnScroll(data);
    }
}

} // namespace QEL::UI
