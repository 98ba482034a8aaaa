#pragma once

#include "base/math/Vector2.h"
#include "base/object/Callback.h"
#include "core/Fwd.h"
#include "engine/scene/Component.h"
#include "ui/sliding/SlideDirection.h"

#include <vector>

namespace QEL {

class EventTriggerListener;

/// Reports the direction of a drag on its node that was long enough for a swipe. Main thread only.
class SlideEventTrigger final : public Component
{
public:
    static void RegisterType();

    /// A swipe that is long enough on both axes counts as horizontal.
    Action<SlideDirection> OnSlide;
    /// The share of the node's width or height that a swipe must cover.
    float slideRatioThreshold = 0.2f;
    /// Further listeners whose drags count.
    std::vector<Ref<EventTriggerListener>> dragTriggers;

protected:
    void Start() override;

private:
    void ListenTo(const Ref<EventTriggerListener>& listener);
    void OnSwiped(Vector2 swipe);

    Vector2 m_StartPosition;
};

} // namespace QEL
