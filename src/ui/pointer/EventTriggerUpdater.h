#pragma once

#include "core/Fwd.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace QEL::UI {
struct TEventOnWindowShow;
} // namespace QEL::UI

namespace QEL {

class EventTriggerListener;

/// Drives the long press of its node's listener. It is a component of its own, added with the first long-press handler,
/// so that the many listeners without one cost nothing per frame. Main thread only.
class EventTriggerUpdater final : public Component
{
protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Update() override;
    void OnWindowShow(const UI::TEventOnWindowShow& event);
    void Interrupt(std::string_view reason);

    Ref<EventTriggerListener> m_Listener;
};

} // namespace QEL
