#pragma once

#include "base/math/Color.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/rect/UiComponent.h"

namespace engine {

class Graphic;
class Sprite;

enum class Transition
{
    None,
    ColorTint,
    SpriteSwap,
};

/// A look for each state of a control.
template <class Look>
struct StateLooks
{
    Look Normal;
    Look Highlighted;
    Look Pressed;
    Look Selected;
    Look Disabled;
};

/// Base of the controls. It takes the selection when pressed, and shows its state on a target graphic.
/// Main thread only.
class Selectable : public UiComponent,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler
{
public:
    static void RegisterType();

    /// The control's own switch.
    bool Interactable() const { return m_Interactable; }
    virtual void SetInteractable(bool interactable);
    /// Whether its own switch and every canvas group above allow it to be used.
    virtual bool IsInteractable() const;

    /// The graphic of the same node, unless another was set.
    const Ref<Graphic>& TargetGraphic() const { return m_TargetGraphic; }

    /// Makes this node the event system's selected one.
    void Select();

    void OnPointerEnter(PointerData& data) override;
    void OnPointerExit(PointerData& data) override;
    void OnPointerDown(PointerData& data) override;
    void OnPointerUp(PointerData& data) override;
    void OnSelect(EventData& data) override;
    void OnDeselect(EventData& data) override;
    void OnCanvasGroupChanged() override;
    void OnHierarchyChanged() override;

    StateLooks<Color> Colors{
        Color::White, {0.96f, 0.96f, 0.96f}, {0.8f, 0.8f, 0.8f}, Color::White, {0.7f, 0.7f, 0.7f, 0.6f}};
    /// An empty one shows the image's own sprite.
    StateLooks<Ptr<Sprite>> Sprites;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool AcceptsInput() const;
    /// The same, for the primary button alone.
    bool Accepts(const PointerData& data) const;

private:
    template <class Look>
    const Look& LookOfState(const StateLooks<Look>& looks) const;
    void ShowState();
    void ShowLook(Color tint, const Ptr<Sprite>& sprite);

    bool m_Interactable = true;
    Transition m_Transition = Transition::ColorTint;
    Ref<Graphic> m_TargetGraphic;
    bool m_IsHovered = false;
    bool m_IsPressed = false;
    bool m_IsSelected = false;
};

} // namespace engine
