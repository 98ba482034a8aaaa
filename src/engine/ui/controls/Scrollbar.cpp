/*
 * Maps places on the track to scroll values and back, and anchors the handle between its two ends.
 */
#include "engine/ui/controls/Scrollbar.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

void Scrollbar::RegisterType()
{
    Reflect<Scrollbar, TrackControl>("Scrollbar")
        .Field("Value", &Scrollbar::m_Value)
        .Field("HandleSize", &Scrollbar::m_HandleSize);
}

void Scrollbar::SetValue(float value)
{
    if (value != m_Value) {
        SetValueWithoutNotify(value);
        OnValueChanged(value);
    }
}

void Scrollbar::SetValueWithoutNotify(float value)
{
    m_Value = value;
    ShowValue();
}

void Scrollbar::SetHandleSize(float size)
{
    m_HandleSize = Clamp01(size);
    ShowValue();
}

void Scrollbar::MoveHandleTo(float place)
{
    if (m_HandleSize < 1) {
        // The handle's middle can travel only from half its size to 1 minus that half, and this
        // stretch is spread over 0 to 1: at size 0.2, place 0.9 gives 0.8 / 0.8 = 1. A full-size
        // handle would divide by zero.
        SetValue(Clamp01((place - m_HandleSize / 2) / (1 - m_HandleSize)));
    }
}

void Scrollbar::ShowValue()
{
    if (HandleRect()) {
        Span(*HandleRect(), HandleStart(), HandleStart() + m_HandleSize);
    }
}

} // namespace engine
