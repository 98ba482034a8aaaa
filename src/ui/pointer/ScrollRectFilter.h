#pragma once

#include "base/object/Ref.h"
#include "core/Fwd.h"
#include "engine/scene/Component.h"
#include "engine/ui/events/PointerData.h"

namespace engine {
class ScrollRect;
class Slider;
} // namespace engine

namespace QEL {

class EventTriggerListener;
class IDragTarget;

/// Shared by the listeners inside one scroll view. It decides whether a drag that begins on an item scrolls the view
/// or belongs to the item, and drops the click of a press that dragged or lasted too long. Main thread only.
class ScrollRectFilter final : public Component
{
public:
    enum class Step
    {
        Press,
        Click,
        PotentialDrag,
        BeginDrag,
        Drag,
        EndDrag,
    };

    static void RegisterType();

    /// Called by listeners only. `interactable` matters to a click alone.
    void FilterEvent(Step step, EventTriggerListener& listener, PointerData& data, bool interactable = true);
    /// Ends the drag of a listener that is switched off under the finger, and so would never report its end.
    void AbandonDrag(EventTriggerListener& listener);

    // Those of these that are set receive the drags along the scroll direction.
    Ref<ScrollRect> m_kScrollRect;
    /// The node of a carousel, or of any other `IDragTarget`.
    Ref<Node> m_kScrollViewPro;
    /// Moves only with a drag that began on it.
    Ref<Slider> m_Slider;
    /// The node of a recycling list; by default the filter's own.
    Ref<Node> mLoopListView;

    /// The longest press that still clicks, in seconds.
    float m_fClickableTime = 1;
    bool m_bVertical = false;

protected:
    void Awake() override;

private:
    void Click(EventTriggerListener& listener, PointerData& data);
    void BeginDrag(EventTriggerListener& listener, PointerData& data);
    void Drag(EventTriggerListener& listener, PointerData& data);
    void EndDrag(EventTriggerListener& listener, PointerData& data);
    void Forward(void (ScrollRect::*toScrollRect)(PointerData&), void (IDragTarget::*toTarget)(PointerData&),
                 PointerData& data) const;

    /// A drag has begun since the last press.
    bool m_bLocked = false;
    /// The present drag goes to the scroll view.
    bool m_bPost = false;
    double m_fPointDownTime = 0;
    bool m_bDraggingSlider = false;
    /// The listener whose drag is being passed on, and its finger as last seen.
    Ref<EventTriggerListener> m_Dragged;
    PointerData m_LastDrag;
    // Set during their steps, which ignore a call from inside themselves.
    bool m_bDragBeginFlag = false;
    bool m_bDragFlag = false;
    bool m_bDragEndFlag = false;
};

} // namespace QEL
