#pragma once

#include "core/Fwd.h"
#include "engine/ui/scroll/ScrollRect.h"

namespace QEL::UI {

/// The scroll view of the game's windows. It can be frozen, can share its drags with an enclosing view, and reports
/// them to its owner. Main thread only.
class QELScrollRect : public ScrollRect
{
public:
    static void RegisterType();

    void SetHorizontalValue(float value) { SetNormalizedPosition(0, value); }
    void SetVerticalValue(float value) { SetNormalizedPosition(1, value); }

    void OnPotentialDrag(PointerData& data) override;
    void OnBeginDrag(PointerData& data) override;
    void OnDrag(PointerData& data) override;
    void OnEndDrag(PointerData& data) override;
    void OnScroll(PointerData& data) override;

    /// Whether it keeps its drags to itself. If not, the nearest handler above gets them too.
    bool handleDrag = true;
    /// While this is off it ignores the player.
    bool scrollable = true;
    Action<PointerData&> onBeginDrag;
    Action<PointerData&> onDrag;
    Action<PointerData&> onEndDrag;

private:
    template <class Handler>
    void Share(void (Handler::*event)(PointerData&), PointerData& data);
};

} // namespace QEL::UI
