/*
 * Keeps a number within two limits and shows it as the place of a handle, the extent of a fill, or
 * both. Changes to the value, the limits or the rounding all pass through `SetValueWithoutNotify`,
 * which corrects the value and redraws.
 */
#include "engine/ui/controls/Slider.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"

#include <cmath>

namespace engine {

void Slider::RegisterType()
{
    Reflect<Slider, TrackControl>("Slider")
        .Field("Value", &Slider::m_Value)
        .Field("MinValue", &Slider::m_MinValue)
        .Field("MaxValue", &Slider::m_MaxValue)
        .Field("WholeNumbers", &Slider::m_WholeNumbers)
        .Field("Fill", &Slider::m_Fill)
        .Method("SetValue", &Slider::SetValue);
}

void Slider::SetValue(float value)
{
    const float before = m_Value;
    SetValueWithoutNotify(value);
    // The corrected value is compared, not the requested one: asking for 5 on a slider already at
    // its upper limit of 1 raises nothing.
    if (m_Value != before) {
        OnValueChanged(m_Value);
    }
}

void Slider::SetValueWithoutNotify(float value)
{
    // A progress of 0 out of 0 comes here as NaN.
    const float clamped = std::isnan(value) ? m_MinValue : Clamp(value, m_MinValue, m_MaxValue);
    m_Value = m_WholeNumbers ? Round(clamped) : clamped;
    ShowValue();
}

void Slider::SetMinValue(float value)
{
    m_MinValue = value;
    // Setting the same value again moves it inside the new limit, with an event if it changed, and
    // redraws in any case, since an unchanged value now has another normalized place.
    SetValue(m_Value);
}

void Slider::SetMaxValue(float value)
{
    m_MaxValue = value;
    SetValue(m_Value);
}

void Slider::SetWholeNumbers(bool wholeNumbers)
{
    m_WholeNumbers = wholeNumbers;
    SetValue(m_Value);
}

void Slider::SetFillRect(Ref<RectTransform> fill)
{
    m_Fill = std::move(fill);
    ShowValue();
}

void Slider::OnEnable()
{
    TrackControl::OnEnable();
    // Reflected fields are bound directly to the members and bypass the setters, so the value is
    // brought within its limits here, without an event.
    SetValueWithoutNotify(m_Value);
}

RectTransform* Slider::Track() const
{
    // A slider with a fill but no handle measures the pointer along the fill's parent, so it can
    // still be dragged.
    return HandleRect() || !m_Fill ? TrackControl::Track() : m_Fill->ParentRect();
}

void Slider::ShowValue()
{
    const float place = NormalizedValue();
    if (HandleRect()) {
        Span(*HandleRect(), place, place);
    }
    if (!m_Fill) {
        return;
    }
    if (const Ref<Image> image = m_Fill->GetNode()->GetComponent<Image>();
        image && image->GetImageType() == ImageType::Filled) {
        image->SetFillAmount(place);
    } else {
        Span(*m_Fill, 0, place);
    }
}

} // namespace engine
