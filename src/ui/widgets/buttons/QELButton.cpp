/*
 * Adds a sound at the press and a cool-down at the click to the engine's button. The sound is
 * chosen at pointer down, so a click that the cool-down then drops has already been heard. A grey
 * image does not stop a click: the base class gets it first, and the grey callback runs after it.
 */
#include "ui/widgets/buttons/QELButton.h"

#include "core/log/D.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/widgets/images/QELImage.h"

namespace QEL::UI {

void QELButton::RegisterType()
{
    Reflect<QELButton, Button>("QELButton")
        .Field("GoalImage", &QELButton::goalImage)
        .Field("ClickTriggerCD", &QELButton::ClickTriggerCD)
        .Field("OpenAudioEvent", &QELButton::OpenAudioEvent)
        .Field("ClickAudioEvent", &QELButton::ClickAudioEvent);
}

void QELButton::OnPointerDown(PointerData& data)
{
    Button::OnPointerDown(data);
    if (OpenAudioEvent) {
        PlayClickSound(ClickAudioEvent, goalImage, OnPlayGrayClickSound);
    }
}

void QELButton::OnPointerClick(PointerData& data)
{
    if (ClickTriggerCD > 0) {
        // With a cool-down of 0.5, a click at 10.0 is taken, one at 10.3 dropped and one at 10.6
        // taken, as a dropped click leaves the stored time alone.
        if (Time::ScaledTime() - m_LastClickTriggerTime < ClickTriggerCD) {
            D::I().Warning("QELButton:: {0} OnPointerClick canceled by ClickTriggerCD", GetNode()->Name);
            return;
        }
        m_LastClickTriggerTime = Time::ScaledTime();
    }
    Button::OnPointerClick(data);
    if (goalImage && goalImage->Grey()) {
        OnPlayGrayClickSound();
    }
}

void QELButton::Awake()
{
    Button::Awake();
    if (!goalImage) {
        goalImage = GetNode()->GetComponent<QELImage>();
    }
}

} // namespace QEL::UI
