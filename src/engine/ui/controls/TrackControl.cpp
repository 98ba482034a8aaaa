/*
 * Converts pointer positions to places along a track and places back to anchors, leaving the
 * meaning of a place to the derived class. A press or drag is measured by `PlaceOf` and handed to
 * `MoveHandleTo`; the derived `ShowValue` then positions its parts with `Span`. The press also
 * stores the grab offset that the drags after it rely on.
 */
#include "engine/ui/controls/TrackControl.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/events/PointerData.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

void TrackControl::RegisterType()
{
    ReflectEnum<TrackDirection>("TrackDirection", {{"LeftToRight", TrackDirection::LeftToRight},
                                                   {"RightToLeft", TrackDirection::RightToLeft},
                                                   {"BottomToTop", TrackDirection::BottomToTop},
                                                   {"TopToBottom", TrackDirection::TopToBottom}});
    auto type = Reflect<TrackControl, Selectable>("TrackControl");
    type.Field("Direction", &TrackControl::m_Direction).Field("Handle", &TrackControl::m_Handle);
    ReflectEvent(type, "OnValueChanged", &TrackControl::OnValueChanged);
}

void TrackControl::SetDirection(TrackDirection direction)
{
    m_Direction = direction;
    ShowValue();
}

void TrackControl::SetHandleRect(Ref<RectTransform> handle)
{
    m_Handle = std::move(handle);
    ShowValue();
}

void TrackControl::OnPointerDown(PointerData& data)
{
    if (!Accepts(data)) {
        return;
    }
    Selectable::OnPointerDown(data);
    const std::optional<float> place = PlaceOf(data);
    if (!place) {
        return;
    }
    const bool isOnHandle = m_Handle && m_Handle->ContainsScreenPoint(data.Position, data.PressCamera().Get());
    // The offset keeps a grabbed handle from jumping to the pointer. Grabbed at 0.55 with its
    // middle at 0.5, it stores 0.05, and a drag to 0.75 then brings the middle to 0.7.
    m_GrabOffset = isOnHandle ? *place - HandlePlace() : 0;
    if (!isOnHandle) {
        MoveHandleTo(*place);
    }
}

void TrackControl::OnPotentialDrag(PointerData& data)
{
    // Without a threshold the handle follows from the first movement instead of lagging behind the
    // pointer.
    data.UseDragThreshold = false;
}

void TrackControl::OnDrag(PointerData& data)
{
    // Checked on each drag event, so a control that is disabled in mid-drag stops following.
    if (const std::optional<float> place = PlaceOf(data); place && Accepts(data)) {
        MoveHandleTo(*place - m_GrabOffset);
    }
}

void TrackControl::OnEnable()
{
    Selectable::OnEnable();
    ShowValue();
}

RectTransform* TrackControl::Track() const
{
    return m_Handle ? m_Handle->ParentRect() : nullptr;
}

void TrackControl::Span(RectTransform& part, float from, float to) const
{
    Vector2 min = Vector2::Zero;
    Vector2 max = Vector2::One;
    // In a reversed direction the ends swap as they are mirrored, which keeps the minimum below
    // the maximum: 0 to 0.3 becomes 0.7 to 1. The other axis keeps its full 0 to 1.
    min[Axis()] = IsReversed() ? 1 - to : from;
    max[Axis()] = IsReversed() ? 1 - from : to;
    part.SetAnchors(min, max);
}

int TrackControl::Axis() const
{
    return m_Direction == TrackDirection::LeftToRight || m_Direction == TrackDirection::RightToLeft ? 0 : 1;
}

bool TrackControl::IsReversed() const
{
    return m_Direction == TrackDirection::RightToLeft || m_Direction == TrackDirection::TopToBottom;
}

std::optional<float> TrackControl::PlaceOf(const PointerData& data) const
{
    const RectTransform* track = Track();
    // A track without length would make the division below meaningless.
    if (track == nullptr || track->Size()[Axis()] <= 0) {
        return std::nullopt;
    }
    const std::optional<Vector2> point = track->ScreenToLocal(data.Position, data.PressCamera().Get());
    if (!point) {
        return std::nullopt;
    }
    // The rectangle's minimum need not be 0. With a minimum of -50 and a length of 200, a local
    // 100 gives 150 / 200 = 0.75, or 0.25 when reversed. A pointer beyond the track gives a place
    // outside 0 to 1, which the derived classes clamp.
    const float fraction = (*point - track->LocalRect().Min())[Axis()] / track->Size()[Axis()];
    return IsReversed() ? 1 - fraction : fraction;
}

} // namespace engine
