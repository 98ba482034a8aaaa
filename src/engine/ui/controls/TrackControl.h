#pragma once

#include "base/math/Vector2.h"
#include "engine/ui/controls/ControlEvent.h"
#include "engine/ui/controls/Selectable.h"

#include <optional>

namespace engine {

/// The way in which the value of a slider or a scroll bar grows.
enum class TrackDirection
{
    LeftToRight,
    RightToLeft,
    BottomToTop,
    TopToBottom,
};

/// What a slider and a scroll bar share: a handle that is dragged along its parent, the track. Places on the track
/// are fractions of its length, counted in the control's direction.
class TrackControl : public Selectable, public IPotentialDragHandler, public IDragHandler
{
public:
    static void RegisterType();

    TrackDirection Direction() const { return m_Direction; }
    void SetDirection(TrackDirection direction);
    const Ref<RectTransform>& HandleRect() const { return m_Handle; }
    void SetHandleRect(Ref<RectTransform> handle);

    /// A press on the handle grabs it where it is; a press beside it brings it there.
    void OnPointerDown(PointerData& data) override;
    void OnPotentialDrag(PointerData& data) override;
    void OnDrag(PointerData& data) override;

    ControlEvent<float> OnValueChanged;

protected:
    void OnEnable() override;

    /// The rectangle along which the pointer is measured, or null.
    virtual RectTransform* Track() const;
    /// The place of the handle's middle.
    virtual float HandlePlace() const = 0;
    virtual void MoveHandleTo(float place) = 0;
    virtual void ShowValue() = 0;

    /// Anchors a part between two places, across the whole track.
    void Span(RectTransform& part, float from, float to) const;

private:
    int Axis() const;
    bool IsReversed() const;
    std::optional<float> PlaceOf(const PointerData& data) const;

    TrackDirection m_Direction = TrackDirection::LeftToRight;
    Ref<RectTransform> m_Handle;
    float m_GrabOffset = 0;
};

} // namespace engine
