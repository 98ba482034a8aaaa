/*
 * Wraps each action in a start clock, optional mask events and an end event, and leaves the work
 * itself to the derived class's hooks.
 */
#include "script/trees/CustomAction.h"

#include "core/events/EventMgr.h"
#include "engine/loop/Time.h"

namespace Q7::ScriptCore {

void CustomAction::OnStart()
{
    m_ActionStartTime = Time::RealTime();
    if (MaskOperate.HideAtStart) {
        EventMgr::I().FireEvent(this, TEventBahaviourOpenMask{.Active = false});
    }
    OnCustomStart();
}

void CustomAction::OnEnd()
{
    OnCustomEnd();
    if (MaskOperate.OpenAtEnd) {
        EventMgr::I().FireEvent(this, TEventBahaviourOpenMask{.Active = true});
    }
    // Sent last, after the hook and the mask event, so the status and time it carries include the
    // action's own closing work.
    EventMgr::I().FireEvent(this, TEventBahaviourActionEnd{
                                      .ActionId = ActionId.Value(),
                                      .Status = Status(),
                                      .ActionTime = ActionTime(),
                                      .Name = FriendlyName,
                                  });
}

float CustomAction::ActionTime() const
{
    return static_cast<float>(Time::RealTime() - m_ActionStartTime);
}

} // namespace Q7::ScriptCore
