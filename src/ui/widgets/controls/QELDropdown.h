#pragma once

#include "core/Fwd.h"
#include "engine/ui/controls/Dropdown.h"

namespace QEL::UI {

/// A dropdown that tells when its list opens and closes, which it reads from how the selection comes and goes.
/// Main thread only.
class QELDropdown : public Dropdown
{
public:
    enum class EventType
    {
        Null,
        Point,
        Select,
        Deselect,
    };

    void OnPointerClick(PointerData& data) override;
    void OnSelect(EventData& data) override;
    void OnDeselect(EventData& data) override;

    CallbackList<> OnShowEvent;
    CallbackList<> OnHideEvent;
    EventType LastEvent = EventType::Null;

private:
    bool m_HasOpened = false;
};

} // namespace QEL::UI
