/*
 * Moves the content by drag, wheel, scroll bar or velocity and reports the result. Drag events
 * place it relative to where pointer and content stood at the start; LateUpdate measures the
 * velocity meanwhile and lets Coast use it up afterwards. When the bounds differ from the
 * remembered ones, LateUpdate fires OnValueChanged and then calls RememberPlace, which also
 * updates the bars. Bounds mean little before the first layout, so m_IsLaidOut makes LateUpdate
 * and SetNormalizedPosition force one if none has run since enabling.
 */
#include "engine/ui/scroll/ScrollRect.h"

#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RebuildRegistry.h"
#include "engine/ui/controls/Scrollbar.h"
#include "engine/ui/events/PointerData.h"
#include "engine/ui/rect/RectTransform.h"

#include <cmath>

namespace engine {

namespace {

/// Slower than this, in units per second, the content stands still.
constexpr float kRestingSpeed = 1;
/// The spring only ever nears its goal, so it is put there from this close.
constexpr float kSettlingDistance = 0.1f;
/// How quickly, per second, the velocity follows the finger.
constexpr float kVelocityResponse = 10;

/// How far a pull beyond the end really moves the content: ever less, and never by more than the view's size.
float Resisted(float pull, float viewSize)
{
    constexpr float kStiffness = 0.55f;
    const float stretch = std::abs(pull) * kStiffness;
    // In a view of 200, a pull of 100 gives a stretch of 55 and a move of 55 x 200 / 255, about
    // 43. The test for zero avoids 0 / 0 when the view has no size either.
    return stretch > 0 ? std::copysign(stretch * viewSize / (stretch + viewSize), pull) : 0;
}

} // namespace

void ScrollRect::RegisterType()
{
    ReflectEnum<ScrollMovement>("ScrollMovement", {{"Unrestricted", ScrollMovement::Unrestricted},
                                                   {"Elastic", ScrollMovement::Elastic},
                                                   {"Clamped", ScrollMovement::Clamped}});
    ReflectEnum<ScrollbarVisibility>("ScrollbarVisibility",
                                     {{"Permanent", ScrollbarVisibility::Permanent},
                                      {"AutoHide", ScrollbarVisibility::AutoHide},
                                      {"AutoHideAndExpandViewport", ScrollbarVisibility::AutoHideAndExpandViewport}});
    auto type = Reflect<ScrollRect, UiComponent>("ScrollRect");
    type.Field("Content", &ScrollRect::Content)
        .Field("Viewport", &ScrollRect::Viewport)
        .Field("Horizontal", &ScrollRect::Horizontal)
        .Field("Vertical", &ScrollRect::Vertical)
        .Field("Movement", &ScrollRect::Movement)
        .Field("Elasticity", &ScrollRect::Elasticity)
        .Field("Inertia", &ScrollRect::Inertia)
        .Field("DecelerationRate", &ScrollRect::DecelerationRate)
        .Field("WheelStep", &ScrollRect::WheelStep)
        .Field("HorizontalScrollbar", &ScrollRect::m_HorizontalScrollbar)
        .Field("VerticalScrollbar", &ScrollRect::m_VerticalScrollbar)
        .Field("HorizontalScrollbarVisibility", &ScrollRect::HorizontalScrollbarVisibility)
        .Field("VerticalScrollbarVisibility", &ScrollRect::VerticalScrollbarVisibility);
    ReflectEvent(type, "OnValueChanged", &ScrollRect::OnValueChanged);
}

RectTransform& ScrollRect::ViewRect() const
{
    return Viewport ? *Viewport : GetRectTransform();
}

float ScrollRect::NormalizedPosition(int axis) const
{
    return Content ? CurrentBounds().NormalizedPosition(axis) : 0;
}

void ScrollRect::SetNormalizedPosition(int axis, float value)
{
    if (!Content || !std::isfinite(value)) {
        return;
    }
    if (!m_IsLaidOut) {
        Canvas::ForceUpdateAll();
    }
    const ScrollBounds bounds = CurrentBounds();
    // Inverts NormalizedPosition. With the view starting at 0 and 200 units hidden, a value of
    // 0.25 wants the content to start at -50; if it starts at -150, the move is 100.
    const float move = bounds.View.Min()[axis] - value * bounds.Hidden(axis) - bounds.Content.Min()[axis];
    if (std::abs(move) > 0.01f) {
        Vector2 position = Content->AnchoredPosition();
        position[axis] += move;
        // Written directly rather than through SetContentPosition, so this also works on an axis
        // that is switched off for scrolling.
        Content->SetAnchoredPosition(position);
        m_Velocity[axis] = 0;
    }
}

void ScrollRect::SetScrollbar(int axis, Ref<Scrollbar> scrollbar)
{
    // The old bar must be let go first, or it would go on moving this content.
    if (GetScrollbar(axis)) {
        GetScrollbar(axis)->OnValueChanged.RemoveAll(this);
    }
    (axis == 0 ? m_HorizontalScrollbar : m_VerticalScrollbar) = std::move(scrollbar);
    // While disabled, the bar is only stored. OnEnable starts listening, and doing so here as well
    // would add the listener twice.
    if (IsActiveAndEnabled()) {
        ListenToScrollbar(axis);
    }
}

void ScrollRect::OnPotentialDrag(PointerData& data)
{
    if (data.Button == PointerButton::Left) {
        // Stops coasting content at once, even if no drag follows.
        m_Velocity = {};
    }
}

void ScrollRect::OnBeginDrag(PointerData& data)
{
    if (data.Button != PointerButton::Left || !IsActiveAndEnabled() || !Content) {
        return;
    }
    // A pointer that misses the view's plane is taken to be at the view's pivot, which is the
    // local origin.
    m_PointerAtDragStart = ViewRect().ScreenToLocal(data.Position, data.PressCamera().Get()).value_or(Vector2::Zero);
    m_ContentAtDragStart = Content->AnchoredPosition();
    m_IsDragging = true;
}

void ScrollRect::OnDrag(PointerData& data)
{
    const std::optional<Vector2> pointer = ViewRect().ScreenToLocal(data.Position, data.PressCamera().Get());
    if (!m_IsDragging || data.Button != PointerButton::Left || !Content || !pointer) {
        return;
    }
    const ScrollBounds bounds = CurrentBounds();
    // Counted from the start of the drag and not from the last event, so that the resistance
    // applied in earlier events does not add up.
    Vector2 position = m_ContentAtDragStart + (*pointer - m_PointerAtDragStart);
    for (const int axis : {0, 1}) {
        // The bounds describe the content where it is now, so the move handed over is the one from
        // there, not the one since the start.
        const float correction = Correction(bounds, axis, position[axis] - Content->AnchoredPosition()[axis]);
        position[axis] += correction;
        if (Movement == ScrollMovement::Elastic) {
            // The correction has just put the content exactly at its end; this gives back the part
            // that the pull may keep. In a view of 200, a pull 100 too far has a correction of
            // -100, and subtracting about -43 leaves the content 43 beyond the end.
            position[axis] -= Resisted(correction, bounds.View.Size()[axis]);
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerData& data)
{
    if (data.Button == PointerButton::Left) {
        // The velocity is kept, so that the next LateUpdate goes on with it in Coast.
        m_IsDragging = false;
    }
}

void ScrollRect::OnScroll(PointerData& data)
{
    if (!Content || m_IsDragging) {
        return;
    }
    // With both axes on, the wheel moves only the vertical one.
    const int axis = Vertical ? 1 : 0;
    // The sign differs by axis: at a step of 120, a delta of 1 moves the content by -120
    // vertically but by +120 sideways.
    const float move = (Vertical ? -data.ScrollDelta.y : data.ScrollDelta.y) * WheelStep;
    Vector2 position = Content->AnchoredPosition();
    // The full correction is applied without resistance, for elastic movement too. It also brings
    // back a content that was already beyond its end.
    position[axis] += move + Correction(CurrentBounds(), axis, move);
    SetContentPosition(position);
    m_Velocity = {};
}

void ScrollRect::Rebuild(RebuildPhase phase)
{
    if (phase == RebuildPhase::PostLayout && Content) {
        m_IsLaidOut = true;
        RememberPlace();
    }
}

void ScrollRect::OnEnable()
{
    UiComponent::OnEnable();
    ListenToScrollbar(0);
    ListenToScrollbar(1);
    RebuildRegistry::QueueLayout(*this, *this);
}

void ScrollRect::OnDisable()
{
    for (const int axis : {0, 1}) {
        if (GetScrollbar(axis)) {
            GetScrollbar(axis)->OnValueChanged.RemoveAll(this);
        }
    }
    m_IsDragging = false;
    // Makes the next enabling wait for a fresh layout before anything is measured.
    m_IsLaidOut = false;
    m_Velocity = {};
    UiComponent::OnDisable();
}

void ScrollRect::LateUpdate()
{
    if (!Content) {
        return;
    }
    // The flag is raised before the forced update and whether or not that reaches Rebuild, so this
    // forces at most one update per enabling.
    if (!std::exchange(m_IsLaidOut, true)) {
        Canvas::ForceUpdateAll();
    }
    const float deltaTime = Time::UnscaledDeltaTime();
    // A frame without elapsed time does neither, as the measurement below divides by the time.
    if (deltaTime > 0 && !m_IsDragging) {
        Coast(deltaTime);
    } else if (deltaTime > 0 && Inertia) {
        const Vector2 measured = (Content->AnchoredPosition() - m_LastPosition) / deltaTime;
        // Blending evens out jerky pointer input. In a frame of 0.02 s the weight is 0.2, so from
        // rest a measured speed of 500 raises the velocity to 100.
        m_Velocity = Vector2::Lerp(m_Velocity, measured, deltaTime * kVelocityResponse);
    }
    if (CurrentBounds() != m_LastBounds) {
        // Fired before the place is remembered, so that a listener that moves the content does not
        // cause another event in the next frame.
        OnValueChanged(NormalizedPosition());
        RememberPlace();
    }
}

void ScrollRect::SetContentPosition(Vector2 position)
{
    const Vector2 current = Content->AnchoredPosition();
    Content->SetAnchoredPosition({Horizontal ? position.x : current.x, Vertical ? position.y : current.y});
}

ScrollBounds ScrollRect::CurrentBounds() const
{
    return ScrollBounds::Of(ViewRect(), *Content);
}

float ScrollRect::Correction(const ScrollBounds& bounds, int axis, float move) const
{
    // Returning 0 for unrestricted movement and for axes that do not scroll spares the callers
    // both checks.
    return Scrolls(axis) && Movement != ScrollMovement::Unrestricted ? bounds.Correction(axis, move) : 0;
}

void ScrollRect::Coast(float deltaTime)
{
    const ScrollBounds bounds = CurrentBounds();
    // Both axes are worked out before the single write, so the content is placed once per frame.
    const Vector2 move(CoastAlong(0, bounds, deltaTime), CoastAlong(1, bounds, deltaTime));
    if (move.x != 0 || move.y != 0) {
        SetContentPosition(Content->AnchoredPosition() + move);
    }
}

/// Returns this frame's move, and updates the velocity.
float ScrollRect::CoastAlong(int axis, const ScrollBounds& bounds, float deltaTime)
{
    float& speed = m_Velocity[axis];
    // Asked with no further move, the correction is the distance by which the content is beyond
    // its end now. While there is one, the spring replaces the usual slowing down.
    if (const float back = Correction(bounds, axis, 0); back != 0 && Movement == ScrollMovement::Elastic) {
        // The speed is passed by reference and updated, so the momentum of a fling carries over
        // into the spring.
        const float move = SmoothDamp(0, back, speed, Elasticity, kInfinity, deltaTime);
        if (std::abs(back - move) >= kSettlingDistance) {
            return move;
        }
        speed = 0;
        return back;
    }

    // The power makes the decay independent of the frame rate: at 0.135, two half seconds each
    // leave about 0.367 of the speed, together the same 0.135 as one whole second.
    speed *= std::pow(DecelerationRate, deltaTime);
    if (!Inertia || std::abs(speed) < kRestingSpeed) {
        speed = 0;
    }
    const float move = speed * deltaTime;
    // Only clamped content is stopped at the end within this frame. Elastic content may run past
    // it, and the spring takes over in the next frame.
    const float correction = Movement == ScrollMovement::Clamped ? Correction(bounds, axis, move) : 0;
    if (correction != 0) {
        speed = 0;
    }
    return move + correction;
}

void ScrollRect::RememberPlace()
{
    m_LastPosition = Content->AnchoredPosition();
    // Must be stored before the bars are updated, since UpdateScrollbar reads only these bounds.
    m_LastBounds = CurrentBounds();
    UpdateScrollbar(0);
    UpdateScrollbar(1);
}

void ScrollRect::ListenToScrollbar(int axis)
{
    if (GetScrollbar(axis)) {
        // Registered under this object, which is the key that RemoveAll is given in SetScrollbar
        // and OnDisable.
        GetScrollbar(axis)->OnValueChanged.Add(this, [this, axis](float value) { SetNormalizedPosition(axis, value); });
    }
}

void ScrollRect::UpdateScrollbar(int axis)
{
    const Ref<Scrollbar> bar = GetScrollbar(axis);
    if (!bar) {
        return;
    }
    const float contentSize = m_LastBounds.Content.Size()[axis];
    // Pulling beyond an end shrinks the handle: with a view of 100 and a content of 400 it is
    // 0.25, and 0.2 when pulled 20 too far.
    const float covered = m_LastBounds.View.Size()[axis] - std::abs(Correction(m_LastBounds, axis, 0));
    bar->SetHandleSize(contentSize > 0 ? covered / contentSize : 1);
    // A notifying write would come back through SetNormalizedPosition, which moves the content and
    // clears its velocity.
    bar->SetValueWithoutNotify(m_LastBounds.NormalizedPosition(axis));

    const ScrollbarVisibility visibility = axis == 0 ? HorizontalScrollbarVisibility : VerticalScrollbarVisibility;
    // A permanent bar follows the axis setting alone; the other two modes show it only while some
    // content is hidden.
    const bool isShown = visibility == ScrollbarVisibility::Permanent ? Scrolls(axis) : m_LastBounds.CanScroll(axis);
    bar->GetNode()->SetActive(isShown);
    if (visibility == ScrollbarVisibility::AutoHideAndExpandViewport && Viewport) {
        // The bar's thickness lies across its axis: the height of a horizontal bar, the width of a
        // vertical one. A hidden bar takes no room.
        const float room = isShown ? bar->GetRectTransform().Size()[1 - axis] : 0;
        if (axis == 0) {
            Viewport->SetOffsetMin({Viewport->OffsetMin().x, room});
        } else {
            // Offsets count to the right and upwards from the anchor, so making room on the right
            // takes a negative value, while the horizontal bar's room at the bottom is positive.
            Viewport->SetOffsetMax({-room, Viewport->OffsetMax().y});
        }
    }
}

} // namespace engine
