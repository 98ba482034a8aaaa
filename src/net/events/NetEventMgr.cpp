#include "net/events/NetEventMgr.h"

#include "core/events/EventMgr.h"
#include "net/messages/MessageMgr.h"

namespace QEL {

void NetEventMgr::Trigger(NetEventType type, std::vector<NetEventArg> args)
{
    if (type == m_CurrentEventType) {
        return;
    }
    m_CurrentEventType = type;
    // What was asked of an earlier connection will never be answered. Until now, the marks kept it from being repeated.
    if (type == NetEventType::LoginSuccess) {
        MessageMgr::ClearAwaitedMarks();
        // What was asked while the connection came back goes out now, before anything that the log-in sets off.
        MessageMgr::SendHeld();
    }
    EventMgr::I().FireEvent(this, TEventNetEvent{.Type = type, .Args = std::move(args)});
}

} // namespace QEL
