/*
 * Each handler lets the base slider react first, so a listener to onDrag already reads the new
 * value; the shared sound action comes last and depends on PlayAudio.
 */
#include "ui/widgets/controls/QELSlider.h"

namespace QEL::UI {

void QELSlider::OnDrag(PointerData& data)
{
    Slider::OnDrag(data);
    onDrag();
    if (PlayAudio) {
        OnPlayDragAudio();
    }
}

void QELSlider::OnSelect(EventData& data)
{
    Slider::OnSelect(data);
    onSelect();
}

void QELSlider::OnPointerDown(PointerData& data)
{
    Slider::OnPointerDown(data);
    onPointerDown();
    if (PlayAudio) {
        OnPlayClickAudio();
    }
}

void QELSlider::OnPointerUp(PointerData& data)
{
    Slider::OnPointerUp(data);
    onPointerUp();
}

} // namespace QEL::UI
