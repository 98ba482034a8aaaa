#pragma once

#include "engine/ui/controls/Button.h"
#include "ui/widgets/buttons/ClickSound.h"

namespace QEL::UI {

/// A button with a click sound and a cool-down. Main thread only.
class QELButton : public Button
{
public:
    /// What all grey buttons do in place of their sound.
    static inline Action<> OnPlayGrayClickSound;

    static void RegisterType();

    void OnPointerDown(PointerData& data) override;
    void OnPointerClick(PointerData& data) override;

    /// The image that tells whether the button is grey: that of its node, unless another is given.
    Ref<QELImage> goalImage;
    /// The least game time between two clicks, in seconds; none unless positive.
    float ClickTriggerCD = -1;
    bool OpenAudioEvent = true;
    std::string ClickAudioEvent = kDefaultClickSound;

protected:
    void Awake() override;

private:
    double m_LastClickTriggerTime = 0;
};

} // namespace QEL::UI
