#pragma once

#include "engine/ui/canvas/IRebuildable.h"
#include "engine/ui/controls/ControlEvent.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/rect/UiComponent.h"
#include "engine/ui/scroll/ScrollBounds.h"

namespace engine {

class Scrollbar;

enum class ScrollMovement
{
    Unrestricted,
    /// Can be pulled beyond its ends, and springs back.
    Elastic,
    Clamped,
};

enum class ScrollbarVisibility
{
    Permanent,
    AutoHide,
    /// Also gives the hidden bar's room to the viewport.
    AutoHideAndExpandViewport,
};

/// Moves a content rectangle behind a viewport, by dragging, momentum, scroll bars and the mouse wheel. It moves in
/// the late update, on unscaled time; code may also write the content's position itself. Main thread only.
class ScrollRect : public UiComponent,
                   public IRebuildable,
                   public IPotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler
{
public:
    static void RegisterType();

    /// The viewport, else the scroll rect's own rectangle.
    RectTransform& ViewRect() const;

    /// Of the content, in units per second: a positive y scrolls down a list. Setting it moves the content.
    Vector2 Velocity() const { return m_Velocity; }
    void SetVelocity(Vector2 velocity) { m_Velocity = velocity; }
    virtual void StopMovement() { m_Velocity = {}; }
    bool IsDragging() const { return m_IsDragging; }

    /// From 0 at the left or the bottom to 1 at the right or the top, and beyond while pulled too far.
    float NormalizedPosition(int axis) const;
    Vector2 NormalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }
    virtual void SetNormalizedPosition(int axis, float value);

    const Ref<Scrollbar>& GetScrollbar(int axis) const
    {
        return axis == 0 ? m_HorizontalScrollbar : m_VerticalScrollbar;
    }
    void SetScrollbar(int axis, Ref<Scrollbar> scrollbar);

    void OnPotentialDrag(PointerData& data) override;
    /// May be called again during a drag, which then goes on from where content and pointer are now.
    void OnBeginDrag(PointerData& data) override;
    void OnDrag(PointerData& data) override;
    void OnEndDrag(PointerData& data) override;
    /// The wheel never pulls beyond the ends. It also moves a view that scrolls only sideways.
    void OnScroll(PointerData& data) override;
    /// After layout, takes the content's place as the one that it rests at: a jump before it counts as no movement.
    void Rebuild(RebuildPhase phase) override;

    Ref<RectTransform> Content;
    Ref<RectTransform> Viewport;
    bool Horizontal = true;
    bool Vertical = true;
    ScrollMovement Movement = ScrollMovement::Elastic;
    /// The time of the spring, in seconds.
    float Elasticity = 0.1f;
    bool Inertia = true;
    /// The share of the speed that is left after a second.
    float DecelerationRate = 0.135f;
    /// Units per notch of the wheel.
    float WheelStep = 120;
    ScrollbarVisibility HorizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
    ScrollbarVisibility VerticalScrollbarVisibility = ScrollbarVisibility::Permanent;

    /// Fires with the normalised position in every frame in which the content moved or changed its size.
    ControlEvent<Vector2> OnValueChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    /// Leaves the axes that do not scroll alone.
    virtual void SetContentPosition(Vector2 position);

private:
    bool Scrolls(int axis) const { return axis == 0 ? Horizontal : Vertical; }
    ScrollBounds CurrentBounds() const;
    float Correction(const ScrollBounds& bounds, int axis, float move) const;
    void Coast(float deltaTime);
    float CoastAlong(int axis, const ScrollBounds& bounds, float deltaTime);
    void RememberPlace();
    void ListenToScrollbar(int axis);
    void UpdateScrollbar(int axis);

    Ref<Scrollbar> m_HorizontalScrollbar;
    Ref<Scrollbar> m_VerticalScrollbar;
    Vector2 m_Velocity;
    bool m_IsDragging = false;
    bool m_IsLaidOut = false;
    Vector2 m_PointerAtDragStart;
    Vector2 m_ContentAtDragStart;
    Vector2 m_LastPosition;
    ScrollBounds m_LastBounds;
};

} // namespace engine
