/*
 * Sounds a press on its node and, if told to, hands that press to a handler further up as a click.
 * The two steps are independent, so a silent component can still pass the press on.
 */
#include "ui/widgets/buttons/UIAudio.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/events/EventDispatch.h"
#include "engine/ui/events/PointerData.h"
#include "ui/widgets/images/QELImage.h"

namespace QEL::UI {

void UIAudio::RegisterType()
{
    Reflect<UIAudio, Component>("UIAudio")
        .Field("ClickAudioEvent", &UIAudio::clickAudioEvent)
        .Field("OpenAudioEvent", &UIAudio::OpenAudioEvent)
        .Field("GoalImage", &UIAudio::goalImage)
        .Field("DisHandler", &UIAudio::DisHandler);
}

void UIAudio::OnPointerDown(PointerData& data)
{
    if (OpenAudioEvent) {
        PlayClickSound(clickAudioEvent, goalImage, OnPlayGrayClickSound);
    }
    if (!DisHandler) {
        // The search starts at the parent, so this node's own click handlers are not called from
        // here.
        ExecuteUpward(GetNode()->Parent(), &IPointerClickHandler::OnPointerClick, data);
    }
}

void UIAudio::Awake()
{
    if (!goalImage) {
        goalImage = GetNode()->GetComponent<QELImage>();
    }
}

} // namespace QEL::UI
