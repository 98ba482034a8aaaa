#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/events/EventHandlers.h"
#include "ui/widgets/buttons/ClickSound.h"

namespace QEL::UI {

/// Gives any node a click sound. The node keeps the click of a press that it sounded, as every node that takes a
/// press does: the handlers above it get one only when `DisHandler` is off, and then at the press. Main thread only.
class UIAudio : public Component, public IPointerDownHandler
{
public:
    /// What all grey controls do in place of their sound.
    static inline Action<> OnPlayGrayClickSound;

    static void RegisterType();

    void OnPointerDown(PointerData& data) override;

    bool OpenAudioEvent = true;
    std::string clickAudioEvent = kDefaultClickSound;
    /// The image that tells whether the control is grey: that of its node, unless another is given.
    Ref<QELImage> goalImage;
    /// Whether it keeps the press to itself. If not, the nearest click handler above gets it as a click.
    bool DisHandler = true;

protected:
    void Awake() override;
};

} // namespace QEL::UI
