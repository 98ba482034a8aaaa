#pragma once

#include "core/Fwd.h"
#include "engine/ui/controls/Slider.h"

namespace QEL::UI {

/// The slider of the game's windows. It tells how it is being touched, each time after it has reacted itself.
/// Main thread only.
class QELSlider : public Slider
{
public:
    /// The sounds of all sliders.
    static inline Action<> OnPlayClickAudio;
    static inline Action<> OnPlayDragAudio;

    void OnDrag(PointerData& data) override;
    void OnSelect(EventData& data) override;
    void OnPointerDown(PointerData& data) override;
    void OnPointerUp(PointerData& data) override;

    bool PlayAudio = true;
    CallbackList<> onDrag;
    CallbackList<> onSelect;
    CallbackList<> onPointerDown;
    CallbackList<> onPointerUp;
};

} // namespace QEL::UI
