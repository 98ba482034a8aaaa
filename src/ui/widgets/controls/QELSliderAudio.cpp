/*
 * Compares the slider's value at each drag event with the value at the event before, beginning
 * with the one read in Start, and plays the sound when the change is big enough.
 */
#include "ui/widgets/controls/QELSliderAudio.h"

#include "core/audio/SDKAudioMgr.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/widgets/controls/QELSlider.h"

namespace QEL::UI {

void QELSliderAudio::RegisterType()
{
    Reflect<QELSliderAudio, Component>("QELSliderAudio")
        .Field("Interval", &QELSliderAudio::interval)
        .Field("Threshold", &QELSliderAudio::threshold)
        .Field("SlideBeepAudioEvent", &QELSliderAudio::slideBeepAudioEvent);
}

void QELSliderAudio::Start()
{
    m_Slider = GetNode()->GetComponent<QELSlider>();
    // Without a slider nothing is subscribed, so OnSliderDragged can use m_Slider unchecked.
    if (m_Slider) {
        m_Slider->onDrag.Add(this, &QELSliderAudio::OnSliderDragged);
        m_OldValue = m_Slider->Value();
    }
}

void QELSliderAudio::OnSliderDragged()
{
    const float value = m_Slider->Value();
    const bool isLargeRange = m_Slider->MaxValue() >= static_cast<float>(threshold);
    if (isLargeRange ? std::abs(value - m_OldValue) > interval : ToInt(value) != ToInt(m_OldValue)) {
        SDKAudioMgr::PlayEvent(slideBeepAudioEvent);
    }
    // Stored after silent events too, so the distance is that of one drag event, not the sum since
    // the last tick.
    m_OldValue = value;
}

} // namespace QEL::UI
