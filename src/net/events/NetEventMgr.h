#pragma once

#include "core/module/SingletonModule.h"
#include "net/events/NetEvents.h"

namespace QEL {

/// Keeps the state of the connection and publishes its changes. The state outlasts a log-out, which ends the modules:
/// the next start's entrance raises its own. Main thread only.
class NetEventMgr final : public SingletonModule<NetEventMgr>
{
public:
    void Init() override {}
    void DeInit() override {}

    /// Makes the type current and fires `TEventNetEvent`, unless it is current already.
    void Trigger(NetEventType type, std::vector<NetEventArg> args = {});

    NetEventType GetCurrentNetEventType() const { return m_CurrentEventType; }
    bool IsNormal() const { return m_CurrentEventType == NetEventType::Normal || IsLoginSuccess(); }
    bool IsLoginSuccess() const { return m_CurrentEventType == NetEventType::LoginSuccess; }
    bool IsReconnecting() const { return m_CurrentEventType == NetEventType::ReConnecting; }

private:
    NetEventType m_CurrentEventType = NetEventType::Normal;
};

} // namespace QEL
