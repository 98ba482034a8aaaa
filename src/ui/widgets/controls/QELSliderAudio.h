#pragma once

#include "core/Fwd.h"
#include "engine/scene/Component.h"

#include <string>

namespace QEL::UI {

class QELSlider;

/// Ticks while the slider on its node is dragged: at each whole step of a small range, and at each jump of more than
/// `interval` in a large one. Main thread only.
class QELSliderAudio : public Component
{
public:
    static void RegisterType();

    float interval = 1;
    /// The maximum value from which a range counts as large.
    int threshold = 20;
    std::string slideBeepAudioEvent = "Play_ui_slider_beep";

protected:
    void Start() override;

private:
    void OnSliderDragged();

    Ref<QELSlider> m_Slider;
    float m_OldValue = 0;
};

} // namespace QEL::UI
