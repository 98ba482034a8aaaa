#include "ui/widgets/buttons/ButtonScale.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/Tweens.h"
#include "map/view/IMapView.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/pointer/EventTriggerListenerWithoutDrag.h"
#include "ui/widgets/images/QELImage.h"

namespace QEL::UI {

void ButtonScale::RegisterType()
{
    Reflect<ButtonScale, Selectable>("ButtonScale")
        .Field("ControlTarget", &ButtonScale::controlTarget)
        .Field("Normal", &ButtonScale::normal)
        .Field("Pressed", &ButtonScale::pressed)
        .Field("DurationPress", &ButtonScale::durationPress)
        .Field("EnableBound", &ButtonScale::enableBound)
        .Field("BoundValue", &ButtonScale::boundValue)
        .Field("DurationBound", &ButtonScale::durationBound)
        .Field("UnscaleTime", &ButtonScale::unscaleTime)
        .Field("OpenAudioEvent", &ButtonScale::OpenAudioEvent)
        .Field("ClickAudioEvent", &ButtonScale::clickAudioEvent)
        .Field("GoalImage", &ButtonScale::goalImage);
}

void ButtonScale::SetInteractable(bool interactable)
{
    if (interactable != Interactable()) {
        buttonInteractiveChanged(interactable);
    }
    Selectable::SetInteractable(interactable);
    m_IsGrey = !interactable;
}

void ButtonScale::SetIsGrey(bool grey)
{
    if (Assign(m_IsGrey, grey)) {
        SetGrey(grey);
        buttonFacadedChanged(grey);
    }
}

void ButtonScale::SetGrey(bool grey)
{
    if (const Ref<QELImage> image = GetNode()->GetComponent<QELImage>()) {
        grey ? QELImage::SetSpriteGrey(image) : QELImage::SetSpriteNormal(image);
    }
}

void ButtonScale::OnPointerDown(PointerData& data)
{
    Selectable::OnPointerDown(data);
    if (!AcceptsInput()) {
        return;
    }
    m_CurState = ButtonState::Pressed;
    Tweens::Kill(ScaledNode());
    if (EnablePressScaleEffect) {
        ScaleTo(pressed, durationPress);
    }
    if (OpenAudioEvent) {
        const bool isHeardEverywhere = clickAudioEvent.starts_with("ui_");
        PlayClickSound(clickAudioEvent, goalImage, OnPlayGrayClickSound,
                       isHeardEverywhere ? nullptr : Map::IMapView::Current().MapCameraRoot());
    }
}

void ButtonScale::OnPointerUp(PointerData& data)
{
    Selectable::OnPointerUp(data);
    const ButtonState state = std::exchange(m_CurState, ButtonState::Normal);
    if (state == ButtonState::Normal) {
        return;
    }
    Tweens::Kill(ScaledNode());
    if (state == ButtonState::Pressed && enableBound) {
        Bounce();
    } else {
        ScaleTo(normal, durationPress);
    }
}

void ButtonScale::OnPointerExit(PointerData& data)
{
    Selectable::OnPointerExit(data);
    if (m_CurState == ButtonState::Pressed) {
        m_CurState = ButtonState::Cancel;
    }
}

void ButtonScale::Awake()
{
    // The selectable's own start-up is left out: it would take the node's image as the target of its colour tint, and
    // every button would darken while pressed and turn grey when it takes no taps, over its own shrink and grey look.
    UiComponent::Awake();
    if (!GetNode()->GetComponent<EventTriggerListenerWithoutDrag>()) {
        GetNode()->GetOrAddComponent<EventTriggerListener>();
    }
    if (!goalImage) {
        goalImage = GetNode()->GetComponent<QELImage>();
    }
}

void ButtonScale::OnEnable()
{
    Selectable::OnEnable();
    GetNode()->SetLocalScale(normal);
}

Ref<Tween> ButtonScale::ScaleTo(Vector3 scale, float seconds) const
{
    return Tweens::Scale(ScaledNode(), scale, seconds)->SetUnscaledTime(unscaleTime);
}

void ButtonScale::Bounce() const
{
    Tweens::Sequence()
        ->Append(ScaleTo(Vector3::One * (1 + std::abs(boundValue)), durationBound / 2))
        ->Append(ScaleTo(normal, durationBound / 2))
        ->SetUnscaledTime(unscaleTime);
}

} // namespace QEL::UI
