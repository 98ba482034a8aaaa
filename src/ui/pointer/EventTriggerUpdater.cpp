/*
 * Steps the long press of the listener on the same node once per frame, or breaks it off when a
 * second finger lands, a pop-up window is shown or the component is disabled. The first two count
 * only if the listener's flags name them, while disabling needs no flag. All three paths end in
 * `Interrupt`, which logs only if the listener reports that it did break a press off.
 */
#include "ui/pointer/EventTriggerUpdater.h"

#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/window/UIWnd.h"
#include "ui/window/WndEvents.h"

namespace QEL {

void EventTriggerUpdater::Awake()
{
    m_Listener = GetNode()->GetComponent<EventTriggerListener>();
}

void EventTriggerUpdater::OnEnable()
{
    EventMgr::I().RegisterEvent(this, &EventTriggerUpdater::OnWindowShow);
}

void EventTriggerUpdater::OnDisable()
{
    EventMgr::I().UnregisterEvent<UI::TEventOnWindowShow>(this);
    Interrupt("OnDisable");
}

void EventTriggerUpdater::Update()
{
    if (!m_Listener) {
        return;
    }
    if (m_Listener->IsInterruptedBy(LongPressInterruptExFlag::MultiTouch) && Input::TouchCount() > 1) {
        Interrupt("MultiTouch");
    } else {
        m_Listener->StepLongPress();
    }
}

void EventTriggerUpdater::OnWindowShow(const UI::TEventOnWindowShow& event)
{
    const bool isPopUp = event.ui && event.ui->GetWndType() == UI::WndType::PopUp;
    if (isPopUp && m_Listener && m_Listener->IsInterruptedBy(LongPressInterruptExFlag::PopupWindowShow)) {
        Interrupt("LongPressInterruptExFlag.PopupWindowShow");
    }
}

void EventTriggerUpdater::Interrupt(std::string_view reason)
{
    // Read before the listener is called, so that the log line needs nothing from the node
    // afterwards.
    const std::string name = GetNode()->Name;
    if (m_Listener && m_Listener->ForceInterruptLongPress()) {
        D::I().Log("longPress interrupted. listener:{0} msg:[{1}]", name, reason);
    }
}

} // namespace QEL
