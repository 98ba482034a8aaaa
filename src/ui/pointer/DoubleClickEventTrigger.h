#pragma once

#include "core/Fwd.h"
#include "engine/ui/controls/ControlEvent.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/rect/UiComponent.h"

#include <optional>

namespace QEL::UI {

/// Tells single from double clicks, so a single one is reported only when no second can follow. Main thread only.
class DoubleClickEventTrigger final : public UiComponent,
                                      public IPointerDownHandler,
                                      public IPointerUpHandler,
                                      public IPointerClickHandler
{
public:
    static void RegisterType();

    void OnPointerDown(PointerData& /*data*/) override { m_IsDown = true; }
    void OnPointerUp(PointerData& /*data*/) override { m_IsDown = false; }
    void OnPointerClick(PointerData& data) override;

    /// The longest time between the two clicks of a double click, in seconds.
    float durationThreshold = 0.2f;
    ControlEvent<> onDoubleClick;
    ControlEvent<> onClick;

private:
    void Update() override;
    bool WasLongPress() const;

    /// Of a click that has not been reported yet.
    std::optional<double> lastClickTime;
    bool m_IsDown = false;
};

} // namespace QEL::UI
