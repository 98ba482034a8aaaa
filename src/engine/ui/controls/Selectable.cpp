/*
 * Turns pointer, selection and interactability changes into one visible look. The event handlers
 * keep three flags for hovered, pressed and selected, and each change ends in `ShowState`, which
 * picks the look and puts it on the target graphic as a tint or an override sprite. A press does
 * not set the selected flag itself: it asks the event system for the selection, and the flag
 * changes in `OnSelect` and `OnDeselect`.
 */
#include "engine/ui/controls/Selectable.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasRenderer.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/PointerData.h"
#include "engine/ui/graphics/Image.h"

namespace engine {

namespace {

template <class Look>
void ReflectLooks(std::string_view name)
{
    using Looks = StateLooks<Look>;
    Reflect<Looks>(name)
        .Field("Normal", &Looks::Normal)
        .Field("Highlighted", &Looks::Highlighted)
        .Field("Pressed", &Looks::Pressed)
        .Field("Selected", &Looks::Selected)
        .Field("Disabled", &Looks::Disabled);
}

} // namespace

void Selectable::RegisterType()
{
    ReflectEnum<Transition>(
        "Transition",
        {{"None", Transition::None}, {"ColorTint", Transition::ColorTint}, {"SpriteSwap", Transition::SpriteSwap}});
    ReflectLooks<Color>("StateColors");
    ReflectLooks<Ptr<Sprite>>("StateSprites");
    Reflect<Selectable, UiComponent>("Selectable")
        .Field("Interactable", &Selectable::m_Interactable)
        .Field("Transition", &Selectable::m_Transition)
        .Field("TargetGraphic", &Selectable::m_TargetGraphic)
        .Field("Colors", &Selectable::Colors)
        .Field("Sprites", &Selectable::Sprites)
        .Method("SetInteractable", &Selectable::SetInteractable);
}

void Selectable::SetInteractable(bool interactable)
{
    if (!Assign(m_Interactable, interactable)) {
        return;
    }
    if (const Ref<EventSystem> system = EventSystem::Current(); system && system->Selected() == GetNode()) {
        system->SetSelected(nullptr);
    }
    ShowState();
}

bool Selectable::IsInteractable() const
{
    return m_Interactable && CanvasGroup::AllowsInteraction(*GetNode());
}

void Selectable::Select()
{
    if (const Ref<EventSystem> system = EventSystem::Current()) {
        system->SetSelected(GetNode());
    }
}

void Selectable::OnPointerEnter(PointerData& /*data*/)
{
    m_IsHovered = true;
    ShowState();
}

void Selectable::OnPointerExit(PointerData& /*data*/)
{
    m_IsHovered = false;
    ShowState();
}

void Selectable::OnPointerDown(PointerData& data)
{
    if (data.Button != PointerButton::Left) {
        return;
    }
    if (const Ref<EventSystem> system = EventSystem::Current(); system && IsInteractable()) {
        system->SetSelected(GetNode(), data);
    }
    // The flag is set even when the control is not interactable. `LookOfState` tests
    // interactability first, so the disabled look still wins, but the pressed look appears if the
    // control becomes usable while the button is held.
    m_IsPressed = true;
    ShowState();
}

void Selectable::OnPointerUp(PointerData& data)
{
    if (data.Button == PointerButton::Left) {
        m_IsPressed = false;
        ShowState();
    }
}

void Selectable::OnSelect(EventData& /*data*/)
{
    m_IsSelected = true;
    ShowState();
}

void Selectable::OnDeselect(EventData& /*data*/)
{
    m_IsSelected = false;
    ShowState();
}

void Selectable::OnCanvasGroupChanged()
{
    // The groups above take part in `IsInteractable`, so the look can change although none of the
    // three flags did.
    ShowState();
}

void Selectable::OnHierarchyChanged()
{
    // A new parent can bring other canvas groups, and with them another answer from
    // `IsInteractable`.
    ShowState();
}

void Selectable::Awake()
{
    UiComponent::Awake();
    if (!m_TargetGraphic) {
        m_TargetGraphic = GetNode()->GetComponent<Graphic>();
    }
}

void Selectable::OnEnable()
{
    UiComponent::OnEnable();
    ShowState();
}

void Selectable::OnDisable()
{
    // Without this, a control disabled in mid-press would come back with its pressed look.
    m_IsHovered = m_IsPressed = m_IsSelected = false;
    // This goes straight to `ShowLook` with a neutral look, because `ShowState` would choose one
    // from the state colours and does nothing for an inactive control.
    ShowLook(Color::White, nullptr);
    UiComponent::OnDisable();
}

bool Selectable::AcceptsInput() const
{
    return IsActiveAndEnabled() && IsInteractable();
}

bool Selectable::Accepts(const PointerData& data) const
{
    return data.Button == PointerButton::Left && AcceptsInput();
}

template <class Look>
const Look& Selectable::LookOfState(const StateLooks<Look>& looks) const
{
    // The order of the tests is the precedence: disabled, pressed, selected, hovered. A control
    // that is both selected and hovered shows `Selected`, so the highlight does not return after a
    // press until the selection moves on.
    if (!IsInteractable()) {
        return looks.Disabled;
    }
    if (m_IsPressed) {
        return looks.Pressed;
    }
    if (m_IsSelected) {
        return looks.Selected;
    }
    return m_IsHovered ? looks.Highlighted : looks.Normal;
}

void Selectable::ShowState()
{
    // Handlers may run while the control is disabled. They still update the flags, but the neutral
    // look left by `OnDisable` stays until `OnEnable` shows the state again.
    if (IsActiveAndEnabled()) {
        ShowLook(LookOfState(Colors), LookOfState(Sprites));
    }
}

void Selectable::ShowLook(Color tint, const Ptr<Sprite>& sprite)
{
    if (m_Transition == Transition::ColorTint && m_TargetGraphic) {
        m_TargetGraphic->GetCanvasRenderer().SetTint(tint);
    } else if (const Ref<Image> image = m_TargetGraphic.As<Image>(); m_Transition == Transition::SpriteSwap && image) {
        // A target graphic that is not an image has no sprite to swap and is left alone.
        image->SetOverrideSprite(sprite);
    }
}

} // namespace engine
